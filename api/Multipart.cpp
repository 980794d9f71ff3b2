// Multipart uploads: the one form-data body the console sends.
#include "api/ApiClient.h"

#include <QDateTime>

namespace brivel {

namespace {

const QByteArray kCrlf("\r\n");

// Drops the listed characters instead of escaping them: with a quote in the list, a"b.pdf becomes
// ab.pdf, so the value cannot close its quoted header parameter early.
QByteArray withoutChars(QString text, const char *chars)
{
    for (const char *c = chars; *c; ++c)
        text.remove(QLatin1Char(*c));
    return text.toUtf8();
}

} // namespace

QByteArray ApiClient::makeBoundary()
{
    return "----BrivelBoundary" + QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 16);
}

QByteArray ApiClient::encodeMultipart(const QList<MultipartField> &list, const QByteArray &boundary)
{
    QByteArray body;
    for (const MultipartField &field : list) {
        body += "--" + boundary + kCrlf;
        body += "Content-Disposition: form-data; name=\"" + withoutChars(field.name, "\"") + '"';
        if (!field.fileName.isEmpty())
            body += "; filename=\"" + withoutChars(field.fileName, "\"\r\n") + '"';
        body += kCrlf;
        if (!field.contentType.isEmpty())
            body += "Content-Type: " + field.contentType + kCrlf;
        body += kCrlf;
        body += field.data;
        // This line break belongs to the delimiter that follows, not to the data, which goes in
        // byte for byte.
        body += kCrlf;
    }
    // The two closing hyphens mark the end of the body; an empty list yields this line alone.
    body += "--" + boundary + "--" + kCrlf;
    return body;
}

ApiReply *ApiClient::postMultipart(const QString &path, const QList<MultipartField> &list)
{
    // Made once and used twice: the body's delimiters must match the boundary named in the content
    // type.
    const QByteArray boundary = makeBoundary();
    return enqueue("POST", path, {}, encodeMultipart(list, boundary),
                   "multipart/form-data; boundary=" + boundary, true);
}

} // namespace brivel
