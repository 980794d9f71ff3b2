#pragma once

#include "standin/Http.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <optional>

namespace brivel::standin {

// The platform's memory of answered non-idempotent calls, keyed by the
// caller's "Idempotency-Key" header within one scope (the signed-in account,
// or the public scope before sign-in). A second request with a key already
// answered in its scope gets the first answer again and changes nothing; the
// same key sent with a different method, path, query or body is refused
// with 422. Answers that ran nothing are not kept: a 401 (the call is
// retried with a renewed token under the same key) and answers that were
// scripted by a test. The oldest keys are forgotten past `kCapacity`.
class IdempotencyStore {
public:
    static constexpr int kCapacity = 4096;
    static constexpr int kMaxKeyLength = 255;

    // What the store says about an incoming request.
    struct Lookup {
        enum Outcome { Fresh, Replay, Refuse } outcome = Fresh;
        Response response;   // the answer to send for Replay and Refuse
    };

    // `scope`: who is calling; `key`: the header's value (empty: no key,
    // always Fresh).
    Lookup lookup(const QByteArray &scope, const QByteArray &key, const Request &request) const;
    void remember(const QByteArray &scope, const QByteArray &key, const Request &request,
                  const Response &response);
    void clear();

    // Whether an answer of this status is kept.
    static bool keeps(int status) { return status != 401; }

private:
    struct Entry {
        QByteArray fingerprint;
        Response response;
    };
    static QByteArray slot(const QByteArray &scope, const QByteArray &key);
    static QByteArray fingerprint(const Request &request);

    QHash<QByteArray, Entry> m_entries;
    QList<QByteArray> m_order;   // oldest first
};

} // namespace brivel::standin
