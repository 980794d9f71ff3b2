/*
 * Holds files in memory and serves them through signed links. signedPath() signs the name and the
 * expiry with the key, and serve() computes the same signature again from the request, so no list
 * of issued links is needed. A link made under one key is refused after setKey() installs another.
 */
#include "standin/FileStore.h"

#include "standin/Jwt.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QStringList>
#include <QUrl>

namespace brivel::standin {

namespace {

const QString kPrefix = QStringLiteral("/files/");

// Encodes segment by segment so the slashes stay separators: "area/a b.jpg" becomes
// "area/a%20b.jpg". A "?" left as it is would start the query too early.
QString encodedName(const QString &name)
{
    QStringList parts;
    for (const QString &segment : name.split(QLatin1Char('/')))
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    return parts.join(QLatin1Char('/'));
}

// Refusals are marked no-store so that a 404 is not replayed from a cache after the file has been
// added.
Response refusal(int status, const QByteArray &text)
{
    Response r = Response::raw(status, text + '\n', "text/plain; charset=utf-8");
    r.headers.append({QByteArray("Cache-Control"), QByteArray("no-store")});
    return r;
}

} // namespace

void FileStore::put(const QString &name, const QByteArray &bytes, const QByteArray &contentType)
{
    m_files.insert(name, Entry{contentType, bytes, {}});
}

void FileStore::putLazy(const QString &name, const QByteArray &contentType, Maker make)
{
    m_files.insert(name, Entry{contentType, {}, std::move(make)});
}

bool FileStore::contains(const QString &name) const
{
    return m_files.contains(name);
}

std::optional<FileStore::File> FileStore::file(const QString &name) const
{
    const auto it = m_files.constFind(name);
    if (it == m_files.constEnd())
        return std::nullopt;
    // The maker, not the bytes, tells whether work is left, so a maker that returns nothing still
    // runs only once. It must not add or remove files in this store, because `it` points into
    // m_files while it runs.
    if (it->make) {
        it->bytes = it->make();
        it->make = {};
    }
    return File{it->bytes, it->contentType};
}

void FileStore::remove(const QString &name)
{
    m_files.remove(name);
}

void FileStore::clear()
{
    m_files.clear();
}

QByteArray FileStore::signature(const QString &name, qint64 expires) const
{
    // Signs the plain name, not its percent-encoded form, and the expiry with it, so altering
    // either in a link breaks the signature.
    const QByteArray message = "GET\n" + name.toUtf8() + '\n' + QByteArray::number(expires);
    // The 32-byte digest becomes 43 characters of the URL alphabet, which need no escaping in the
    // query.
    return QMessageAuthenticationCode::hash(message, m_key, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString FileStore::signedPath(const QString &name, int lifetimeSeconds) const
{
    // A lifetime of -1 puts the expiry one second in the past while the signature still matches,
    // so serve() answers 410 and not 403.
    const int lifetime = lifetimeSeconds == 0 ? m_lifetime : lifetimeSeconds;
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + lifetime;
    // arg() works on the query literal alone, before the strings are joined, so a "%20" in the
    // encoded name is not taken for a placeholder.
    return kPrefix + encodedName(name) + QStringLiteral("?expires=%1&signature=%2")
                                             .arg(expires)
                                             .arg(QString::fromLatin1(signature(name, expires)));
}

bool FileStore::isFilePath(const QString &path)
{
    return path.startsWith(kPrefix);
}

Response FileStore::serve(const Request &request) const
{
    if (request.method != "GET")
        return refusal(405, "Method not allowed.");
    // Expects a path that isFilePath() accepts, already percent-decoded, since the signature
    // covers the plain name.
    const QString name = request.path.mid(kPrefix.size());
    bool numeric = false;
    const qint64 expires = request.queryValue(QStringLiteral("expires")).toLongLong(&numeric);
    const QByteArray given = request.queryValue(QStringLiteral("signature")).toLatin1();
    // The signature is checked before anything else, so an unsigned request
    // learns nothing: not whether the file exists, not whether it expired.
    if (name.isEmpty() || !numeric || given.isEmpty() || !equalConstantTime(given, signature(name, expires)))
        return refusal(403, "This link is not valid.");
    // The expiry second itself is already too late: a link expiring at 1000 works at 999 and is
    // refused at 1000.
    if (expires <= QDateTime::currentSecsSinceEpoch())
        return refusal(410, "This link has expired.");
    const auto f = file(name);
    if (!f)
        return refusal(404, "No such file.");
    Response r = Response::raw(200, f->bytes, f->contentType);
    // The name may come from an upload: nothing in it may end the header.
    QString fileName;
    // Only the last segment is offered as the file name: "payment-proofs/sub_2001/gcash.jpg" gives
    // "gcash.jpg".
    for (const QChar c : name.section(QLatin1Char('/'), -1)) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f && c != QLatin1Char('"') && c != QLatin1Char('\\'))
            fileName.append(c);
    }
    r.headers.append({QByteArray("Content-Disposition"), "inline; filename=\"" + fileName.toUtf8() + '"'});
    r.headers.append({QByteArray("Cache-Control"), QByteArray("private, no-store")});
    // Keeps a browser to the stored content type instead of guessing one from the bytes.
    r.headers.append({QByteArray("X-Content-Type-Options"), QByteArray("nosniff")});
    return r;
}

} // namespace brivel::standin
