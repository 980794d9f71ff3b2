#include "app/LogRedaction.h"

#include <QRegularExpression>

namespace brivel::log_redaction {

namespace {

QtMessageHandler g_next = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_next)
        g_next(type, context, redact(message));
}

} // namespace

QString redact(const QString &message)
{
    // An address runs to the first blank, quote or angle bracket; its query
    // or fragment starts at the first "?" or "#" after the scheme.
    static const QRegularExpression address(QStringLiteral(R"((https?://[^\s"'<>?#]*)[?#][^\s"'<>]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!message.contains(QLatin1String("://")))
        return message;
    QString out = message;
    out.replace(address, QStringLiteral("\\1?\u2026"));
    return out;
}

void install()
{
    if (g_next)
        return;
    // The handler in place, or Qt's default one when none was installed.
    g_next = qInstallMessageHandler(handler);
}

} // namespace brivel::log_redaction
