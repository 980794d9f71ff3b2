#include "ProofFiles.h"

#include "standin/Platform.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QtQml>

using brivel::standin::Request;
using brivel::standin::Response;

namespace {

QByteArray png(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 8));
    painter.drawLine(0, 0, width, height);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void registerType()
{
    qmlRegisterSingletonType<ProofFiles>("BrivelTest", 1, 0, "ProofFiles",
                                         [](QQmlEngine *, QJSEngine *) -> QObject * {
                                             return new ProofFiles;
                                         });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

ProofFiles::ProofFiles(QObject *parent)
    : QObject(parent), m_store(std::make_unique<brivel::standin::Platform>())
{
    if (!m_store->listen())
        qFatal("the proof file store could not listen on loopback");

    const QByteArray wide = png(640, 480, QColor("#2563eb"));
    const QByteArray tall = png(300, 1200, QColor("#16a34a"));
    const QByteArray second = png(320, 320, QColor("#f97316"));
    m_store->route("GET", "/files/:name", [=](const Request &r) {
        const QString name = r.params.value(QStringLiteral("name")).toString();
        if (name == QLatin1String("wide.png"))
            return Response::raw(200, wide, "image/png");
        if (name == QLatin1String("tall.png"))
            return Response::raw(200, tall, "image/png");
        if (name == QLatin1String("second.png"))
            return Response::raw(200, second, "image/png");
        if (name == QLatin1String("document.pdf"))
            return Response::raw(200, "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n",
                                 "application/pdf");
        if (name == QLatin1String("damaged.png"))
            return Response::raw(200, "\x89PNG\r\n\x1a\nnot really", "image/png");
        if (name == QLatin1String("expired.png"))
            return Response::raw(403, "<Error><Code>AccessDenied</Code></Error>", "application/xml");
        return Response::raw(404, "no such file");
    });
}

ProofFiles::~ProofFiles() = default;

QString ProofFiles::url(const QString &name) const
{
    return m_store->baseUrl() + QStringLiteral("/files/") + name + QStringLiteral("?sig=test");
}

int ProofFiles::requestCount(const QString &name) const
{
    return m_store->requestsTo(QStringLiteral("/files/") + name).size();
}
