#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include "standin/DemoData.h"

namespace brivel::testing {

// A real PNG image of that size: one colour with a white diagonal.
inline QByteArray pngBytes(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 8));
    painter.drawLine(0, 0, width, height);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The same picture as a JPEG image.
inline QByteArray jpegBytes(int width, int height, const QColor &colour)
{
    const QImage image = QImage::fromData(pngBytes(width, height, colour), "PNG");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Proof files an owner might pick, written on first use into a folder of
// their own that goes with the fixture:
//   "receipt.png"     a real PNG          "receipt.pdf"   a real PDF
//   "IMG_0001.JPG"    a JPEG image, as a phone names it
//   "RECEIPT.PDF"     the PDF, upper case "png-named.pdf" the PNG under a PDF's name
//   "screenshot"      the PNG without an extension
//   "photo.heif", "photo.heic", "heif-bytes"   the start of a HEIF image
//   "photo.gif"       a GIF image         "empty.png"     no bytes at all
//   "at-cap.png", "over-cap.png"   a PNG padded to exactly 10 MiB, and one byte more
class ProofFixtures
{
public:
    static constexpr qint64 kCap = 10485760;

    // The bytes of one fixture; empty for a name it does not know.
    static QByteArray bytesOf(const QString &name)
    {
        // An ISO box "ftyp" of brand "heic", then zeros.
        const QByteArray heif = QByteArray::fromHex("000000186674797068656963000000006d69663168656963")
                                + QByteArray(64, '\0');
        if (name == QLatin1String("receipt.png") || name == QLatin1String("png-named.pdf")
            || name == QLatin1String("screenshot"))
            return pngBytes(320, 200, QColor("#2563eb"));
        if (name == QLatin1String("IMG_0001.JPG"))
            return jpegBytes(320, 200, QColor("#0f766e"));
        if (name == QLatin1String("receipt.pdf") || name == QLatin1String("RECEIPT.PDF"))
            return standin::demoDocument(QStringLiteral("Transfer confirmation"));
        if (name == QLatin1String("photo.heif") || name == QLatin1String("photo.heic")
            || name == QLatin1String("heif-bytes"))
            return heif;
        if (name == QLatin1String("photo.gif"))
            return QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c0000000001000100"
                                       "0002024401003b");
        if (name == QLatin1String("at-cap.png") || name == QLatin1String("over-cap.png")) {
            QByteArray bytes = pngBytes(16, 16, QColor("#16a34a"));
            bytes.append(QByteArray((name == QLatin1String("at-cap.png") ? kCap : kCap + 1) - bytes.size(), '\0'));
            return bytes;
        }
        return {};
    }

    // A file: URL of the fixture, as the file picker gives it.
    QString url(const QString &name)
    {
        return QUrl::fromLocalFile(path(name)).toString();
    }

    QString path(const QString &name)
    {
        const QString where = m_dir.filePath(name);
        if (!QFile::exists(where)) {
            QFile file(where);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytesOf(name));
        }
        return where;
    }

    // The bytes of the fixture's file as it was written. A PDF carries the
    // time it was made, so two makings a second apart differ: what was sent
    // is compared with the file, not with a new making.
    QByteArray written(const QString &name)
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace brivel::testing
