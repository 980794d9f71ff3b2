/*
 * Replays the first answer to a repeated call. A caller asks lookup before running a request and
 * passes the answer to remember afterwards; both find the entry by scope and key, and a
 * fingerprint tells a true repeat from a key used for something else. m_entries and m_order hold
 * the same slots and must change together.
 */
#include "standin/Idempotency.h"

#include <QCryptographicHash>

namespace brivel::standin {

QByteArray IdempotencyStore::slot(const QByteArray &scope, const QByteArray &key)
{
    // The wire splits header lines at newlines, so a key from a header holds none and the last
    // newline marks the boundary: "ab" with "c" stays apart from "a" with "bc".
    return scope + '\n' + key;
}

QByteArray IdempotencyStore::fingerprint(const Request &request)
{
    // Headers are left out, so a retry with a renewed token has the same fingerprint.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(request.method);
    hash.addData("\n");
    hash.addData(request.path.toUtf8());
    hash.addData("\n");
    hash.addData(request.query.toString(QUrl::FullyEncoded).toUtf8());
    hash.addData("\n");
    hash.addData(request.body);
    return hash.result();
}

IdempotencyStore::Lookup IdempotencyStore::lookup(const QByteArray &scope, const QByteArray &key,
                                                  const Request &request) const
{
    Lookup out;
    if (key.isEmpty())
        return out;
    if (key.size() > kMaxKeyLength) {
        out.outcome = Lookup::Refuse;
        out.response = Response::fail(400, QStringLiteral("The Idempotency-Key header is too long."),
                                      QStringLiteral("invalid_idempotency_key"));
        return out;
    }
    const auto it = m_entries.constFind(slot(scope, key));
    if (it == m_entries.constEnd())
        return out;
    if (it->fingerprint != fingerprint(request)) {
        out.outcome = Lookup::Refuse;
        out.response = Response::fail(422, QStringLiteral("This Idempotency-Key was already used for another request."),
                                      QStringLiteral("idempotency_key_reused"));
        return out;
    }
    out.outcome = Lookup::Replay;
    out.response = it->response;
    // Added to the copy being returned; the stored answer stays without it.
    out.response.headers.append({QByteArray("Idempotent-Replayed"), QByteArray("true")});
    return out;
}

void IdempotencyStore::remember(const QByteArray &scope, const QByteArray &key, const Request &request,
                                const Response &response)
{
    if (key.isEmpty() || key.size() > kMaxKeyLength || !keeps(response.status))
        return;
    const QByteArray s = slot(scope, key);
    // A slot stored again keeps its place in the order, so the list holds no duplicates and the
    // 4097th distinct slot pushes out the first.
    if (!m_entries.contains(s))
        m_order.append(s);
    m_entries.insert(s, Entry{fingerprint(request), response});
    while (m_order.size() > kCapacity)
        m_entries.remove(m_order.takeFirst());
}

void IdempotencyStore::clear()
{
    m_entries.clear();
    m_order.clear();
}

} // namespace brivel::standin
