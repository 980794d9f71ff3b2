#pragma once

#include "app/Version.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace brivel {

class ApiClient;

// What the platform's answer means for the running version.
struct UpdateDecision
{
    bool available = false; // a newer version exists, or an update is required
    bool required = false;  // the running version is below the platform's minimum

    // `latest` and `minimum` are version texts; unreadable text counts as no version.
    static UpdateDecision decide(const Version &current, const QString &latest,
                                 const QString &minimum);
};

// Asks the platform (without signing in) for the latest and the oldest
// allowed version, and publishes whether an update is offered or required.
// Checks every 6 hours by itself and whenever check() is called, at most once
// a minute. A failed check changes nothing and says nothing. Offered to QML
// as the singleton `Update`.
class UpdateChecker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY changed)
    Q_PROPERTY(bool updateRequired READ updateRequired NOTIFY changed)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    Q_PROPERTY(QString downloadUrl READ downloadUrl NOTIFY changed)
    Q_PROPERTY(bool canDownload READ canDownload NOTIFY changed)

public:
    static constexpr int kIntervalMs = 6 * 60 * 60 * 1000;
    static constexpr qint64 kMinGapMs = 60000;

    // The client is not owned.
    explicit UpdateChecker(ApiClient *api, QObject *parent = nullptr);

    bool updateAvailable() const { return m_updateAvailable; }
    bool updateRequired() const { return m_updateRequired; }
    QString latestVersion() const { return m_latestVersion; }
    QString notes() const { return m_notes; }
    QString downloadUrl() const { return m_downloadUrl; }
    // Whether openDownload() would open the address: an https address with a host.
    bool canDownload() const;

    // One check of "/app/latest", dropped within a minute of the previous one.
    Q_INVOKABLE void check();
    // Opens the download address in the browser, when it is an https address.
    Q_INVOKABLE void openDownload() const;

    // The monotonic clock the one-minute limit reads, in milliseconds;
    // replaceable so that the limit can be exercised without waiting.
    void setClock(std::function<qint64()> nowMs);

signals:
    // After every successful check, whether or not anything differs.
    void changed();

private:
    qint64 now() const;

    ApiClient *m_api;
    QTimer m_timer;
    QElapsedTimer m_monotonic;
    std::function<qint64()> m_clock;
    bool m_checked = false;  // a check has gone out; m_lastCheckMs is valid
    qint64 m_lastCheckMs = 0;
    bool m_updateAvailable = false;
    bool m_updateRequired = false;
    QString m_latestVersion;
    QString m_notes;
    QString m_downloadUrl;
};

} // namespace brivel
