// The demo venue's identity check: done, so that its owner can add and
// change channels. Tests put it under review or undo it through
// DemoData::identity.
#include "standin/DemoData.h"
#include "standin/demo/Builders.h"

namespace brivel::standin {

void seedVerification(DemoData &d)
{
    d.identity = IdentityCheck::Verified;
}

QJsonObject verificationRecord(const DemoData &d)
{
    const demo::Calendar cal(d.startedAt);
    QJsonValue current = QJsonValue::Null;
    switch (d.identity) {
    case IdentityCheck::Verified:
        current = QJsonObject{{"id", "idv_2041"}, {"status", "approved"}, {"submitted_at", cal.at(-60, 10, 15)},
                              {"reviewed_at", cal.at(-59, 16, 2)}};
        break;
    case IdentityCheck::UnderReview:
        current = QJsonObject{{"id", "idv_2077"}, {"status", "pending"}, {"submitted_at", cal.at(-1, 9, 40)}};
        break;
    case IdentityCheck::NotVerified:
        break;
    }
    return QJsonObject{
        {"required", true},
        {"verified", d.identity == IdentityCheck::Verified},
        {"current", current},
    };
}

} // namespace brivel::standin
