/*
 * Maps status and kind codes to labels, tones and icon names. Badge tables go through the shared
 * lookupBadge with a fallback label, short lists are plain comparisons, and event markers sit in a
 * hash built once. A code unknown to a function still gets a usable result, so a new code shows up
 * in its fallback form until a row or branch is added for it.
 */
#include "rules/DisplayVocabulary.h"

#include "rules/RulesDetail.h"

#include <QHash>

#include <iterator>
#include <utility>

namespace brivel::display {

using rules_detail::CodeBadge;
using rules_detail::lookupBadge;

QVariantMap submissionStatus(const QString &status)
{
    static constexpr CodeBadge table[] = {
        {"submitted", "Awaiting review", "amber"},
        {"approved", "Verified", "green"},
        {"rejected", "Rejected", "red"},
    };
    // The code goes in twice, once as the key to find and once as the label to fall back on.
    return lookupBadge(table, status, status);
}

QVariantMap requestStatus(const QString &status)
{
    static constexpr CodeBadge table[] = {
        {"open", "Waiting on you", "amber"},
        {"approved", "Approved", "green"},
        {"answered", "Answered", "green"},
        {"declined", "Declined", "red"},
        {"withdrawn", "Withdrawn by customer", "gray"},
    };
    // The fallback label is made into words first, so an unknown "on_hold" is shown as "on hold".
    return lookupBadge(table, status, rules_detail::codeWords(status));
}

QString requestResponderVerb(const QString &status)
{
    if (status == QLatin1String("withdrawn"))
        return QStringLiteral("Withdrawn by");
    if (status == QLatin1String("approved"))
        return QStringLiteral("Approved by");
    if (status == QLatin1String("declined"))
        return QStringLiteral("Declined by");
    // Open, answered and unknown statuses all end here, so a new status that needs its own verb
    // must be tested above.
    return QStringLiteral("Answered by");
}

QString requestKindLabel(const QString &kind)
{
    if (kind == QLatin1String("cancellation"))
        return QStringLiteral("Cancellation request");
    if (kind == QLatin1String("reschedule"))
        return QStringLiteral("Schedule change request");
    if (kind == QLatin1String("enquiry"))
        return QStringLiteral("Enquiry");
    // Unlike the icon, the label of an unknown kind keeps the kind visible: "group_change" becomes
    // "group change".
    return rules_detail::codeWords(kind);
}

QString requestKindIcon(const QString &kind)
{
    if (kind == QLatin1String("cancellation"))
        return QStringLiteral("circle-x");
    if (kind == QLatin1String("reschedule"))
        return QStringLiteral("calendar-clock");
    // An enquiry has no branch of its own and gets its icon from this fallback.
    return QStringLiteral("message-square");
}

QVariantMap eventMarker(const QString &kind)
{
    // Holds bare pointers, so both members must point to string literals, which live as long as
    // the program. That is why the entries stay usable after the local rows array is gone.
    struct M
    {
        const char *icon;
        const char *tone;
    };
    // Filled on the first call (thread-safe static initialisation) and kept
    // for the run.
    static const QHash<QString, M> map = [] {
        // Each kind should stand here once: inserting a key again replaces the earlier entry, so
        // the later of two rows would win without notice.
        const std::pair<const char *, M> rows[] = {
            {"booked", {"calendar", "neutral"}},
            {"payment_link_issued", {"link-2", "neutral"}},
            {"proof_submitted", {"receipt", "neutral"}},
            {"payment_approved", {"circle-check", "good"}},
            {"payment_rejected", {"circle-x", "bad"}},
            {"confirmed", {"circle-check", "good"}},
            {"request_opened", {"message-square", "neutral"}},
            {"request_withdrawn", {"undo-2", "neutral"}},
            {"request_responded", {"message-square", "good"}},
            {"rescheduled", {"calendar", "good"}},
            {"reschedule_failed", {"calendar-x-2", "warn"}},
            {"checked_in", {"log-in", "good"}},
            {"completed", {"flag", "good"}},
            {"cancelled", {"ban", "bad"}},
            {"slot_released", {"ban", "warn"}},
            {"refund_due", {"hand-coins", "warn"}},
            {"refund_sent", {"hand-coins", "good"}},
            {"refund_declined", {"circle-x", "bad"}},
            {"refund_failed", {"calendar-x-2", "bad"}},
            {"purchased", {"boxes", "neutral"}},
            {"sale_recorded", {"hand-coins", "neutral"}},
            {"paid", {"circle-check", "good"}},
            {"session_booked", {"calendar", "neutral"}},
            {"session_returned", {"undo-2", "good"}},
            {"session_kept", {"ban", "bad"}},
        };
        // Filled inside the lambda and returned whole, so the map can be const and is only read
        // afterwards.
        QHash<QString, M> h;
        h.reserve(int(std::size(rows)));
        for (const auto &row : rows)
            h.insert(QLatin1String(row.first), row.second);
        return h;
    }();

    // constFind does not add a missing kind, which lets the shared map stay unchanged however many
    // unknown kinds are asked for.
    const auto it = map.constFind(kind);
    // The end iterator must not be dereferenced, so the fallback marker is chosen before anything
    // is read.
    const M m = it != map.constEnd() ? *it : M{"circle-dot", "neutral"};
    return QVariantMap{{QStringLiteral("icon"), QLatin1String(m.icon)},
                       {QStringLiteral("tone"), QLatin1String(m.tone)}};
}

} // namespace brivel::display
