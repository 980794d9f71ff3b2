#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// The picker's filters, first the one it opens with: the accepted kinds by
// their name endings in lower and in upper case ("*.jpg *.JPG ..."), then
// every file, for a receipt with an ending in mixed case or none at all
// (its content decides when it is attached).
QStringList pickerFilters();

// The folder the picker opens in, as a local path: `pictures` when it is an
// existing folder, else `home`, else `last` (the folder of the file picked
// before), else the root of the file system. A path that is not absolute
// never counts, so the picker never opens in the program's working folder.
QString startFolder(const QString &pictures, const QString &home, const QString &last);

// The texts of a refusal.
QString unreadableText();   // the picked file cannot be read
QString tooLargeText();
QString wrongTypeText();

} // namespace brivel::proof_file
