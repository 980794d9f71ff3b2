/*
 * Asks the server for the newest and the minimum version, on a timer and whenever check() is
 * called, and keeps the last good answer for the interface. A reply passes through
 * UpdateDecision::decide(), which sets the two flags, and changed() then announces the whole set.
 * The download address is stored as received and judged only when it is offered or opened.
 */
#include "app/UpdateChecker.h"

#include "api/ApiClient.h"
#include "app/AppInfo.h"
#include "rules/BuildConfig.h"

#include <QJsonObject>
#include <QUrlQuery>

namespace brivel {

UpdateDecision UpdateDecision::decide(const Version &current, const QString &latest,
                                      const QString &minimum)
{
    const Version l = Version::parse(latest);
    const Version m = Version::parse(minimum);
    UpdateDecision d;
    // A null version sets no bound. With current 1.0, minimum 1.1 and latest 1.0, the update is
    // required, and therefore also available although latest is not newer.
    d.required = !m.isNull() && current < m;
    d.available = (!l.isNull() && l > current) || d.required;
    return d;
}

UpdateChecker::UpdateChecker(ApiClient *api, QObject *parent) : QObject(parent), m_api(api)
{
    m_monotonic.start();
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &UpdateChecker::check);
    // The first timed check comes a full interval later; an earlier one needs a direct call to
    // check().
    m_timer.start();
}

void UpdateChecker::setClock(std::function<qint64()> nowMs)
{
    // Set the clock before the first check: m_lastCheckMs is not converted and would be compared
    // with times from another clock. An empty function brings back the monotonic timer.
    m_clock = std::move(nowMs);
}

qint64 UpdateChecker::now() const
{
    return m_clock ? m_clock() : m_monotonic.elapsed();
}

void UpdateChecker::check()
{
    const qint64 t = now();
    // The limit counts from the previous check that went out, answered or not.
    if (m_checked && t - m_lastCheckMs < kMinGapMs)
        return;
    m_checked = true;
    m_lastCheckMs = t;

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), build::platformName());
    query.addQueryItem(QStringLiteral("version"), build::version());
    ApiReply *reply = m_api->getPublic(QStringLiteral("/app/latest"), query);
    connect(reply, &ApiReply::finished, this, [this](const ApiResult &r) {
        if (!r.ok)
            return; // silent: the previous answer stays in force
        const QJsonObject data = r.data.toObject();
        // A missing or non-string value reads as empty and replaces the earlier one.
        const auto text = [&data](const char *key) { return data.value(QLatin1String(key)).toString(); };
        m_latestVersion = text("latest_version");
        m_notes = text("notes");
        m_downloadUrl = text("download_url");
        const UpdateDecision d = UpdateDecision::decide(Version::parse(build::version()),
                                                        m_latestVersion, text("min_version"));
        m_updateAvailable = d.available;
        m_updateRequired = d.required;
        // Emitted after every field is set, so listeners see one consistent answer, and on each
        // good reply even if nothing differs.
        emit changed();
    });
}

bool UpdateChecker::canDownload() const
{
    // The address comes from the network: only an encrypted download is
    // opened, so only such an address is offered.
    const QUrl url(m_downloadUrl, QUrl::TolerantMode);
    return url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

void UpdateChecker::openDownload() const
{
    if (canDownload())
        openExternalUrl(QUrl(m_downloadUrl, QUrl::TolerantMode));
}

} // namespace brivel
