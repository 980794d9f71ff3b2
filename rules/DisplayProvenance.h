#pragma once

#include <QString>
#include <QVariantMap>

// Who acted on a record: the actor records nested in bookings, proofs,
// requests and refunds, turned into the lines of the provenance panel.
// Namespace brivel::display, of the Display family (see Display.h).
namespace brivel::display {

// "Front desk (tenant admin)": the name as sent and the role with its first
// "_" made a blank; the name alone when the role is empty; "a since-removed
// account" when the name is blank.
QString actorLabel(const QString &name, const QString &role);

// The provenance map of an actor record: exactly the texts label, stamp,
// ip, device, method and reference. A record holding the key reviewed_at is
// read in its review form (reviewed_by_name, reviewed_by_role, reviewed_at,
// reviewer_ip, reviewer_user_agent), any other in its plain form (name,
// role, at, ip, user_agent); method_label and reference_no in both.
QVariantMap provenance(const QVariantMap &actor);

} // namespace brivel::display
