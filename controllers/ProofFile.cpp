#include "controllers/ProofFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include "rules/MoneyRules.h"

namespace brivel::proof_file {

namespace {

// The types a proof may have, as the system's MIME database names them when
// it recognises a file's bytes, with the type each is sent as, how the file
// is spoken of and the extension it would carry.
struct Kind {
    const char *sniffed;
    const char *sent;
    const char *words;
    const char *extension;
};
constexpr Kind kKinds[] = {
    {"image/jpeg", "image/jpeg", "a JPEG image", ".jpg"},
    {"image/png", "image/png", "a PNG image", ".png"},
    {"image/webp", "image/webp", "a WebP image", ".webp"},
    {"image/heic", "image/heic", "a HEIC image", ".heic"},
    {"image/heif", "image/heic", "a HEIC image", ".heic"},
    {"application/pdf", "application/pdf", "a PDF document", ".pdf"},
};

const Kind *kindOf(const QString &sniffed)
{
    for (const Kind &kind : kKinds) {
        if (sniffed == QLatin1String(kind.sniffed))
            return &kind;
    }
    return nullptr;
}

// What the bytes are, by content alone.
QString sniff(const QByteArray &head)
{
    static const QMimeDatabase db;
    return db.mimeTypeForData(head.left(kHeadBytes)).name();
}

// Whether the database recognised the bytes as some kind of file at all:
// unknown bytes and text say nothing against an extension.
bool recognised(const QString &sniffed)
{
    static const QMimeDatabase db;
    if (sniffed == QLatin1String("application/octet-stream") || sniffed == QLatin1String("application/x-zerosize"))
        return false;
    return !db.mimeTypeForName(sniffed).inherits(QStringLiteral("text/plain"));
}

// The refusal of a file whose bytes say it is another kind of file than its
// extension; empty when they agree or say nothing.
QString contradiction(const QString &fileName, const QString &byName, const QByteArray &head)
{
    const QString sniffed = sniff(head);
    if (!recognised(sniffed))
        return {};
    const Kind *kind = kindOf(sniffed);
    if (!kind)
        return wrongTypeText();
    if (QLatin1String(kind->sent) == byName)
        return {};
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return QStringLiteral("That file ends in .%1 but is %2. Attach the original receipt, or rename the file to end in %3.")
        .arg(suffix, QLatin1String(kind->words), QLatin1String(kind->extension));
}

} // namespace

QString pathOf(const QString &fileUrl)
{
    const QUrl url(fileUrl, QUrl::TolerantMode);
    return url.isLocalFile() ? url.toLocalFile() : fileUrl;
}

QString nameOf(const QString &fileUrl)
{
    const QUrl url(fileUrl, QUrl::TolerantMode);
    const QString name = url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName()
                                           : url.fileName(QUrl::FullyDecoded);
    return name.isEmpty() ? QStringLiteral("proof") : name;
}

QString contentTypeFor(const QString &fileName, const QByteArray &head)
{
    const QString byName = money_rules::proofContentType(fileName);
    if (!byName.isEmpty())
        return contradiction(fileName, byName, head).isEmpty() ? byName : QString();
    const Kind *kind = kindOf(sniff(head));
    return kind ? QLatin1String(kind->sent) : QString();
}

QString refusalFor(const QString &fileName, qint64 size, const QByteArray &head)
{
    if (size <= 0)
        return QStringLiteral("That file is empty. Attach the transfer receipt itself.");
    if (size > kMaxBytes)
        return tooLargeText();
    const QString byName = money_rules::proofContentType(fileName);
    if (!byName.isEmpty())
        return contradiction(fileName, byName, head);
    return contentTypeFor(fileName, head).isEmpty() ? wrongTypeText() : QString();
}

QStringList pickerFilters()
{
    QStringList patterns;
    for (const QString &ext : money_rules::proofExtensions())
        patterns << QStringLiteral("*.") + ext << QStringLiteral("*.") + ext.toUpper();
    return {QStringLiteral("Receipts: images and PDF (%1)").arg(patterns.join(QLatin1Char(' '))),
            QStringLiteral("All files (*)")};
}

QString startFolder(const QString &pictures, const QString &home, const QString &last)
{
    for (const QString &candidate : {pictures, home, last}) {
        if (candidate.isEmpty() || QDir::isRelativePath(candidate))
            continue;
        const QFileInfo info(candidate);
        if (info.isDir())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return QDir::rootPath();
}

QString unreadableText()
{
    return QStringLiteral("Could not read that file.");
}

QString tooLargeText()
{
    return QStringLiteral("That file is over 10 MB. Attach a smaller image or PDF.");
}

QString wrongTypeText()
{
    return QStringLiteral("Please attach a JPEG, PNG, WebP or PDF file.");
}

} // namespace brivel::proof_file
