#pragma once

#include "standin/Http.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace brivel::standin {

// The platform's private files (proofs of payment, refund proofs, listing
// photos, uploads), served outside the JSON API at "/files/<name>" with no
// bearer token. A link carries its expiry and a signature made with the
// platform's key:
//
//   /files/payment-proofs/sub_2001/gcash.jpg?expires=1767225600&signature=...
//
// A wrong or missing signature answers 403, an expired link 410, a name the
// store does not hold 404; none of them carries a file. Names are paths of
// segments ("area/record id/file name"); each segment is percent-encoded in
// the link.
class FileStore {
public:
    static constexpr int kDefaultLinkLifetime = 300;   // seconds

    struct File {
        QByteArray bytes;
        QByteArray contentType;   // "image/jpeg", "image/png", "application/pdf", ...
    };
    using Maker = std::function<QByteArray()>;

    // Stores a file, replacing one of the same name.
    void put(const QString &name, const QByteArray &bytes, const QByteArray &contentType);
    // Stores a file whose bytes are made on its first fetch and then kept
    // (the demo's generated images and documents).
    void putLazy(const QString &name, const QByteArray &contentType, Maker make);
    bool contains(const QString &name) const;
    std::optional<File> file(const QString &name) const;   // makes a lazy file's bytes
    // The media type of a stored file, without making a lazy file's bytes.
    std::optional<QByteArray> contentType(const QString &name) const;
    void remove(const QString &name);
    void clear();

    // The signing key (the platform's) and the default link lifetime.
    void setKey(const QByteArray &key) { m_key = key; }
    void setLinkLifetime(int seconds) { m_lifetime = seconds; }
    int linkLifetime() const { return m_lifetime; }

    // The path and query of a link to `name`, valid for `lifetimeSeconds`
    // (0: the default lifetime; negative: already expired, for tests).
    QString signedPath(const QString &name, int lifetimeSeconds = 0) const;

    // Whether a request path is one of the file route's.
    static bool isFilePath(const QString &path);
    // The answer to a GET of a file route path.
    Response serve(const Request &request) const;

private:
    struct Entry {
        QByteArray contentType;
        mutable QByteArray bytes;
        mutable Maker make;   // empty once made
    };
    QByteArray signature(const QString &name, qint64 expires) const;

    QHash<QString, Entry> m_files;
    QByteArray m_key;
    int m_lifetime = kDefaultLinkLifetime;
};

} // namespace brivel::standin
