/*
 * Turns an icon request into a picture: the id is split at the first question mark into a name and
 * a query, the name picks an SVG resource, and the query's colour is written into the SVG text
 * before it is rendered. Input that fails a check falls back to a default colour or size, or
 * leaves the image transparent, instead of reporting an error.
 */
#include "app/IconProvider.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QUrlQuery>

namespace brivel {

namespace {

const QString kDefaultColor = QStringLiteral("#0f1320");
constexpr int kDefaultSize = 24;

// Function-local statics: built once on first use, thread-safe, then only read.
const QRegularExpression &namePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9-]+$"));
    return pattern;
}

const QRegularExpression &colorPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9a-fA-F]{3,8}$"));
    return pattern;
}

QString colorFrom(const QString &query)
{
    const QUrlQuery items(query);
    for (const auto &item : items.queryItems(QUrl::FullyDecoded)) {
        if (item.first != QLatin1String("color"))
            continue;
        // The first "color" decides, valid or not.
        return colorPattern().match(item.second).hasMatch() ? item.second : kDefaultColor;
    }
    return kDefaultColor;
}

} // namespace

IconProvider::IconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QString IconProvider::iconPath(const QString &name)
{
    if (name == QLatin1String(kMarkName))
        return QStringLiteral(":/qt/qml/BrivelApp/resources/icons/app.svg");
    return QStringLiteral(":/qt/qml/BrivelApp/resources/icons/lucide/%1.svg").arg(name);
}

QImage IconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype mark = id.indexOf(QLatin1Char('?'));
    const QString name = mark < 0 ? id : id.left(mark);
    const QString color = mark < 0 ? kDefaultColor : colorFrom(id.mid(mark + 1));

    QByteArray svg;
    // The pattern keeps every request inside the icon folder: no dots, no slashes.
    if (namePattern().match(name).hasMatch()) {
        QFile file(iconPath(name));
        if (file.open(QIODevice::ReadOnly))
            svg = file.readAll();
    }

    // Both sides must be positive: a request for 48 x 0 is drawn at 24 x 24.
    const QSize target = requestedSize.width() > 0 && requestedSize.height() > 0
                             ? requestedSize
                             : QSize(kDefaultSize, kDefaultSize);
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    if (!svg.isEmpty()) {
        // The colour is substituted as text, which is why it must have passed colorPattern() or be
        // the default; an SVG without currentColor keeps its own colours.
        svg.replace("currentColor", color.toLatin1());
        QSvgRenderer renderer(svg);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The drawing is stretched to the target, so its proportions follow the requested size.
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
    }

    if (size)
        *size = image.size();
    return image;
}

} // namespace brivel
