/*
 * Answers the user interface's questions about build, platform and addresses, and sends links out
 * of the console. The API and web addresses come from the environment if they pass
 * isSecureOrLoopback, else from the build. Both openWeb and openUrl end in openExternalUrl, which
 * uses the one process-wide opener. The text and money helpers only forward to the display and
 * outside_text functions.
 */
#include "app/AppInfo.h"

#include "app/OutsideText.h"
#include "rules/BuildConfig.h"
#include "rules/Display.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QtDebug>

namespace brivel {

namespace {

// Created empty on first use; the reference lets setUrlOpener replace the very object that
// openExternalUrl calls.
UrlOpener &currentOpener()
{
    static UrlOpener opener;
    return opener;
}

// The environment variable when it is set, not empty and a safe address;
// otherwise the built-in address.
QString configuredUrl(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        return fallback;
    if (!isSecureOrLoopback(QUrl(value, QUrl::TolerantMode))) {
        // Names the variable and the address used instead, but not the refused value.
        qWarning().noquote() << QStringLiteral("[api] %1 is not https (or http to this machine); using %2")
                                    .arg(QString::fromLatin1(variable), fallback);
        return fallback;
    }
    return value;
}

} // namespace

void openExternalUrl(const QUrl &url)
{
    if (const UrlOpener &opener = currentOpener())
        opener(url);
    else
        QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener opener)
{
    currentOpener() = std::move(opener);
}

bool isSecureOrLoopback(const QUrl &url)
{
    // A relative address such as "/x" has no host and is refused here, before its scheme is looked
    // at.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

AppInfo::AppInfo(QObject *parent) : QObject(parent) {}

QString AppInfo::version() const { return build::version(); }

QString AppInfo::platform() const { return build::platformName(); }

bool AppInfo::isMobile() const
{
    const QString name = platform();
    return name == QLatin1String("android") || name == QLatin1String("ios");
}

QString AppInfo::apiUrl() const { return configuredUrl("BRIVEL_API_URL", build::defaultApiUrl()); }

QString AppInfo::webUrl() const { return configuredUrl("BRIVEL_WEB_URL", build::defaultWebUrl()); }

void AppInfo::openWeb(const QString &path) const
{
    if (!path.startsWith(QLatin1Char('/')))
        return;
    openExternalUrl(QUrl(webUrl() + path, QUrl::TolerantMode));
}

bool AppInfo::openUrl(const QString &url) const
{
    // The same reading of the address as isSecureLink, so that what the
    // console shows as openable is exactly what it opens.
    const QUrl parsed(url, QUrl::StrictMode);
    // A mailto link has no host, so isSecureOrLoopback would refuse it; it is recognised
    // separately and needs a recipient, so a bare "mailto:" is not opened.
    const bool mail = parsed.isValid() && parsed.scheme() == QLatin1String("mailto") && !parsed.path().isEmpty();
    if (!mail && !isSecureOrLoopback(parsed))
        return false;
    openExternalUrl(parsed);
    return true;
}

int AppInfo::utf8Length(const QString &text) const { return display::utf8Length(text); }

QString AppInfo::clampUtf8(const QString &text, int maxBytes) const
{
    return display::clampUtf8(text, maxBytes);
}

QString AppInfo::money(double amount, const QString &currency) const
{
    return display::money(amount, currency);
}

QString AppInfo::escapeHtml(const QString &text) const { return outside_text::styled(text); }

QString AppInfo::plainText(const QString &text) const { return outside_text::plain(text); }

QString AppInfo::isolate(const QString &text) const { return outside_text::isolated(text); }

bool AppInfo::isSecureLink(const QString &url) const
{
    return isSecureOrLoopback(QUrl(url, QUrl::StrictMode));
}

// Comes from the build alone: setting BRIVEL_WEB_URL changes webUrl but not this name.
QString AppInfo::webDomain() const
{
    return build::webDomain();
}

} // namespace brivel
