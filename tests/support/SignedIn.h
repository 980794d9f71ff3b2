#pragma once

#include <memory>

#include <QSignalSpy>
#include <QTest>

#include "api/ApiClient.h"
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"
#include "tests/support/Wait.h"

namespace brivel::testing {

// A stand-in platform on loopback and a REST client signed in to it.
struct SignedIn
{
    explicit SignedIn(const char *email = standin::demo::kOwnerEmail)
    {
        platform = std::make_unique<standin::Platform>();
        QVERIFY2(platform->listen(), "stand-in did not start");
        api = std::make_unique<ApiClient>(QUrl(platform->baseUrl()));
        const QString who = QString::fromLatin1(email);
        api->setTokens(platform->issueAccessToken(who, 900), platform->issueRefreshToken(who));
    }

    // The requests that have reached `path` so far.
    QList<standin::Request> sentTo(const QString &path) const { return platform->requestsTo(path); }

    std::unique_ptr<standin::Platform> platform;
    std::unique_ptr<ApiClient> api;
};

// The result of one call, once it has finished; after `ms` without it, a
// result with status -1 and the error "no delivery".
inline ApiResult resultOf(ApiReply *reply, int ms = 10000)
{
    QSignalSpy spy(reply, &ApiReply::finished);
    if (!spy.wait(ms))
        return ApiResult{-1, false, {}, {}, QStringLiteral("no delivery"), {}, {}};
    return spy.first().first().value<ApiResult>();
}

} // namespace brivel::testing
