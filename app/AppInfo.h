#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace brivel {

// Hands a URL to the system (browser, mail program). Every place the console
// opens something outside itself goes through here, so that tests can capture
// what would be opened instead of starting a browser.
using UrlOpener = std::function<void(const QUrl &url)>;

// Opens `url` with the current opener (QDesktopServices::openUrl unless replaced).
void openExternalUrl(const QUrl &url);

// Replaces the opener; an empty function restores the desktop services.
void setUrlOpener(UrlOpener opener);

// Whether an address may carry the session or be opened from outside data:
// https, or plain http to a loopback host (the local stand-in platform).
bool isSecureOrLoopback(const QUrl &url);

// The console's build and platform facts, and the one way the user interface
// opens anything outside the console. Offered to QML as the singleton `App`.
// It keeps no state: every answer is computed when asked.
class AppInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString platform READ platform CONSTANT)
    Q_PROPERTY(bool isMobile READ isMobile CONSTANT)
    Q_PROPERTY(QString apiUrl READ apiUrl CONSTANT)
    Q_PROPERTY(QString webUrl READ webUrl CONSTANT)
    Q_PROPERTY(QString webDomain READ webDomain CONSTANT)

public:
    explicit AppInfo(QObject *parent = nullptr);

    QString version() const;
    QString platform() const;
    bool isMobile() const;

    // BRIVEL_API_URL / BRIVEL_WEB_URL when set, not empty and safe (https, or
    // http to a loopback host); otherwise the built-in address. An unsafe
    // value is refused with an "[api]" warning. Read anew on every call.
    QString apiUrl() const;
    QString webUrl() const;

    // Opens the web console's address followed by `path`; only paths that
    // begin with "/" are opened.
    Q_INVOKABLE void openWeb(const QString &path) const;
    // Opens an address that isSecureLink allows, or a mailto link; anything
    // else is ignored. Returns whether the system was asked to open it, so
    // that a note saying so appears only when it was.
    Q_INVOKABLE bool openUrl(const QString &url) const;

    Q_INVOKABLE int utf8Length(const QString &text) const;
    Q_INVOKABLE QString clampUtf8(const QString &text, int maxBytes) const;
    Q_INVOKABLE QString money(double amount, const QString &currency = QStringLiteral("PHP")) const;
    // Outside text made safe to join into the console's own styled text:
    // control characters dropped, every character a markup reader would take
    // as a tag or entity escaped, and the value isolated (U+2068 ... U+2069)
    // so that its writing direction cannot reorder the line around it.
    Q_INVOKABLE QString escapeHtml(const QString &text) const;
    // Outside text made safe to show as plain text: control characters
    // dropped (line breaks and tabs kept). The documents' Values.text
    // applies the same rule in script.
    Q_INVOKABLE QString plainText(const QString &text) const;
    // An outside value for a plain line the console composes: plainText,
    // isolated as in escapeHtml. Empty text stays empty.
    Q_INVOKABLE QString isolate(const QString &text) const;
    // Whether an address from the server may be loaded or opened: https, or
    // plain http to this machine (the local stand-in platform).
    Q_INVOKABLE bool isSecureLink(const QString &url) const;

    // The platform's web domain, a bare host name ("velmora.ph").
    QString webDomain() const;
};

} // namespace brivel
