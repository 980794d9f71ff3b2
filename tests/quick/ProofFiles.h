#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace brivel::standin {
class Platform;
}

// Private proof files as the platform's file store would serve them behind a
// presigned link, for the proof viewer's tests: a stand-in of its own on
// loopback, offered to test documents as the singleton `ProofFiles` of module
// BrivelTest 1.0. Each test document gets its own instance.
//
//   url(name)   the link to one file below the store:
//     "wide.png"     640 x 480 PNG
//     "tall.png"     300 x 1200 PNG
//     "second.png"   320 x 320 PNG
//     "document.pdf" a PDF (not an image), served as application/pdf
//     "damaged.png"  bytes that are no image, served as image/png
//     "expired.png"  403, as the store answers a link past its lifetime
//   requestCount(name)  how many times that file was fetched
class ProofFiles : public QObject
{
    Q_OBJECT
public:
    explicit ProofFiles(QObject *parent = nullptr);
    ~ProofFiles() override;

    Q_INVOKABLE QString url(const QString &name) const;
    Q_INVOKABLE int requestCount(const QString &name) const;

private:
    std::unique_ptr<brivel::standin::Platform> m_store;
};
