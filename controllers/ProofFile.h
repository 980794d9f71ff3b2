#pragma once

#include <QByteArray>
#include <QString>

// The proof of a sent refund as the owner picks it: where the file is, the
// name it is shown and sent under, and whether it can be attached (its size
// and its type, from its name and its first bytes).
namespace brivel::proof_file {

// The largest proof the platform takes: 10 MiB.
inline constexpr qint64 kMaxBytes = 10485760;
// How much of a file is read to recognise its type.
inline constexpr int kHeadBytes = 512;

// The local path of a picked file: the path of a "file:" URL, any other
// text taken as the path itself.
QString pathOf(const QString &fileUrl);

// The name to show and send: the last component of the path ("proof" when
// there is none, as for a URL ending in "/").
QString nameOf(const QString &fileUrl);

// The content type a proof of this name and these first bytes is sent as.
// The name's extension decides (JPEG, PNG, WebP, HEIC/HEIF as "image/heic",
// PDF); without one of those, the bytes do. Empty when the file is not one
// of those types, and when the bytes are plainly another kind of file than
// the extension says (a ".pdf" that holds a PNG image).
QString contentTypeFor(const QString &fileName, const QByteArray &head);

// Why a file of this name, size and first bytes cannot be attached; empty
// when it can. Checked in this order: empty, over kMaxBytes, a type that
// contradicts its extension, a type not accepted.
QString refusalFor(const QString &fileName, qint64 size, const QByteArray &head);

// The texts of a refusal.
QString unreadableText();   // the picked file cannot be read
QString tooLargeText();
QString wrongTypeText();

} // namespace brivel::proof_file
