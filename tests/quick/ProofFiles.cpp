#include "ProofFiles.h"

#include "standin/Platform.h"

#include "tests/support/ProofFixtures.h"

namespace {

const QString kFolder = QStringLiteral("test-proofs/");

// The bytes and type of one test file; an empty type for a name it does not know.
QPair<QByteArray, QByteArray> contentOf(const QString &name)
{
    if (name == QLatin1String("wide.png") || name == QLatin1String("expired.png"))
        return {brivel::testing::pngBytes(640, 480, QColor("#2563eb")), "image/png"};
    if (name == QLatin1String("tall.png"))
        return {brivel::testing::pngBytes(300, 1200, QColor("#16a34a")), "image/png"};
    if (name == QLatin1String("second.png"))
        return {brivel::testing::pngBytes(320, 320, QColor("#f97316")), "image/png"};
    if (name == QLatin1String("document.pdf"))
        return {brivel::standin::demoDocument(QStringLiteral("Transfer confirmation")), "application/pdf"};
    // Starts with the real PNG signature, so a check of the leading bytes alone takes it for a
    // PNG; only decoding fails.
    if (name == QLatin1String("damaged.png"))
        return {QByteArray("\x89PNG\r\n\x1a\nnot really"), "image/png"};
    return {};
}

} // namespace

ProofFiles::ProofFiles(brivel::standin::Platform *platform, QObject *parent)
    : QObject(parent), m_platform(platform), m_local(std::make_unique<brivel::testing::ProofFixtures>())
{
}

ProofFiles::~ProofFiles() = default;

QString ProofFiles::url(const QString &name) const
{
    const QString stored = kFolder + name;
    if (!m_platform->files().contains(stored)) {
        const auto [bytes, type] = contentOf(name);
        // An unknown name stores nothing, yet a link to it is still returned below.
        if (!type.isEmpty())
            m_platform->files().put(stored, bytes, type);
    }
    // The -60 puts the link's expiry in the past while the file itself is stored as usual.
    return m_platform->fileLink(stored, name == QLatin1String("expired.png") ? -60 : 0);
}

QString ProofFiles::localFile(const QString &name) const
{
    return m_local->url(name);
}

int ProofFiles::requestCount(const QString &name) const
{
    return m_platform->requestsTo(QStringLiteral("/files/") + kFolder + name).size();
}
