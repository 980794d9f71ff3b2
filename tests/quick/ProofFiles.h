#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace brivel::standin {
class Platform;
}
namespace brivel::testing {
class ProofFixtures;
}

// Proof files for the proof viewer's tests, kept in the stand-in's file
// store and served by its file route behind signed links, as the platform
// serves a private file: the singleton `ProofFiles` of module BrivelTest 1.0.
// Files are (re)placed in the store on each url(), so a reset of the
// stand-in between tests loses nothing.
//
//   url(name)   a fresh link to one file:
//     "wide.png"     640 x 480 PNG
//     "tall.png"     300 x 1200 PNG
//     "second.png"   320 x 320 PNG
//     "document.pdf" a one-page PDF (not an image), served as application/pdf
//     "damaged.png"  bytes that are no image, served as image/png
//     "expired.png"  a real PNG behind a link past its lifetime (410)
//   localFile(name)  a file: URL of a proof the owner might pick from disk
//                    (see tests/support/ProofFixtures.h for the names:
//                    "receipt.png", "receipt.pdf", "png-named.pdf",
//                    "over-cap.png", ...), as the file picker gives it
//   requestCount(name)  how many times that file was fetched since the last
//                       reset of the stand-in's request log
class ProofFiles : public QObject
{
    Q_OBJECT
public:
    explicit ProofFiles(brivel::standin::Platform *platform, QObject *parent = nullptr);
    ~ProofFiles() override;

    Q_INVOKABLE QString url(const QString &name) const;
    Q_INVOKABLE QString localFile(const QString &name) const;
    Q_INVOKABLE int requestCount(const QString &name) const;

private:
    brivel::standin::Platform *m_platform;
    std::unique_ptr<brivel::testing::ProofFixtures> m_local;
};
