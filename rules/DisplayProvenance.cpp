/*
 * Turns one actor record into display texts. It first settles which set of key names the record
 * uses, then reads both forms through the same code, so the resulting map has the same keys either
 * way.
 */
#include "rules/DisplayProvenance.h"

#include "rules/Display.h"
#include "rules/Record.h"

namespace brivel::display {


QString actorLabel(const QString &name, const QString &role)
{
    // Trimming serves the test alone; a name that is not blank is shown with its blanks as sent.
    if (name.trimmed().isEmpty())
        return QStringLiteral("a since-removed account");
    if (role.isEmpty())
        return name;
    QString shown = role;
    const qsizetype underscore = shown.indexOf(QLatin1Char('_'));
    // Changes the copy, so role itself stays as sent; a second underscore would remain.
    if (underscore >= 0)
        shown[underscore] = QLatin1Char(' ');
    return name + QStringLiteral(" (") + shown + QLatin1Char(')');
}

QVariantMap provenance(const QVariantMap &actor)
{
    struct Keys
    {
        const char *name, *role, *at, *ip, *userAgent;
    };
    // The values are matched to the members by position, so both tables must follow the order in
    // which Keys declares them.
    static constexpr Keys reviewForm{"reviewed_by_name", "reviewed_by_role", "reviewed_at",
                                     "reviewer_ip", "reviewer_user_agent"};
    static constexpr Keys plainForm{"name", "role", "at", "ip", "user_agent"};

    // The review form is recognised by the key alone, whatever its value.
    const Keys &k = actor.contains(QStringLiteral("reviewed_at")) ? reviewForm : plainForm;

    const QString ip = record::text(actor, k.ip);
    const QString device = record::text(actor, k.userAgent);
    // A missing address or device is put into words, while an empty time, method or reference
    // stays empty.
    return QVariantMap{
        {QStringLiteral("label"), actorLabel(record::text(actor, k.name), record::text(actor, k.role))},
        {QStringLiteral("stamp"), reviewStamp(record::text(actor, k.at))},
        {QStringLiteral("ip"), ip.isEmpty() ? QStringLiteral("not recorded") : ip},
        {QStringLiteral("device"), device.isEmpty() ? QStringLiteral("device not recorded") : device},
        {QStringLiteral("method"), record::text(actor, "method_label")},
        {QStringLiteral("reference"), record::text(actor, "reference_no")},
    };
}

} // namespace brivel::display
