/*
 * Turns the record of who acted on something into display texts: who, when, from which address and
 * device, and by which method and reference. Two key spellings are accepted, and one table of key
 * names is picked up front so that the rest reads both forms alike.
 */
#include "rules/Provenance.h"

#include "rules/Display.h"

namespace brivel::display {

QString actorLabel(const QString &name, const QString &role)
{
    // Trimming serves this test alone; a name with outer blanks is shown with them.
    if (name.trimmed().isEmpty())
        return QStringLiteral("a since-removed account");
    if (role.isEmpty())
        return name;
    QString shown = role;
    // One underscore at most is replaced, the first: "venue_owner" reads "venue owner".
    const qsizetype underscore = shown.indexOf(QLatin1Char('_'));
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
    static constexpr Keys reviewForm{"reviewed_by_name", "reviewed_by_role", "reviewed_at",
                                     "reviewer_ip", "reviewer_user_agent"};
    static constexpr Keys plainForm{"name", "role", "at", "ip", "user_agent"};

    // The review form is recognised by the key alone, whatever its value.
    const Keys &k = actor.contains(QStringLiteral("reviewed_at")) ? reviewForm : plainForm;

    // Kept in a variable because an empty value is swapped for a fixed phrase below.
    const QString ip = s(actor, k.ip);
    const QString device = s(actor, k.userAgent);
    return QVariantMap{
        {QStringLiteral("label"), actorLabel(s(actor, k.name), s(actor, k.role))},
        {QStringLiteral("stamp"), reviewStamp(s(actor, k.at))},
        {QStringLiteral("ip"), ip.isEmpty() ? QStringLiteral("not recorded") : ip},
        {QStringLiteral("device"), device.isEmpty() ? QStringLiteral("device not recorded") : device},
        {QStringLiteral("method"), s(actor, "method_label")},
        {QStringLiteral("reference"), s(actor, "reference_no")},
    };
}

} // namespace brivel::display
