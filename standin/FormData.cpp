/*
 * Splits a multipart body into its parts, all or nothing. readFormData() takes the boundary from
 * the Content-Type header, walks the body from one delimiter to the next and hands each slice to
 * readPart(); one malformed part discards the parts already read.
 */
#include "standin/FormData.h"

#include <QRegularExpression>

namespace brivel::standin {

namespace {

const QByteArray kCrlf("\r\n");

// The boundary parameter of a "multipart/form-data" Content-Type, unquoted.
QByteArray boundaryOf(const QByteArray &contentType)
{
    const QList<QByteArray> params = contentType.split(';');
    if (params.isEmpty() || params.first().trimmed().toLower() != "multipart/form-data")
        return {};
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray param = params[i].trimmed();
        if (!param.toLower().startsWith("boundary="))
            continue;
        // Cut from the parameter in its original case, because boundaries are case-sensitive; only
        // the name test uses the lowered copy. The 9 is the length of "boundary=".
        QByteArray value = param.mid(9);
        // The size test keeps a lone quote, which both starts and ends with one, from being
        // treated as a quoted value.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// A parameter of a Content-Disposition line: name="amount".
std::optional<QString> dispositionParam(const QString &line, const QString &key)
{
    // The leading semicolon keeps a search for "name" from matching the tail of "filename".
    const QRegularExpression re(QStringLiteral(";\\s*%1=\"([^\"]*)\"").arg(key));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

std::optional<FormPart> readPart(const QByteArray &raw)
{
    // The first blank line ends the headers; later ones belong to the data.
    const qsizetype headEnd = raw.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    FormPart part;
    bool disposed = false;
    for (const QByteArray &line : raw.left(headEnd).split('\n')) {
        const QByteArray header = line.trimmed();
        const qsizetype colon = header.indexOf(':');
        if (colon < 0)
            return std::nullopt;
        const QByteArray name = header.left(colon).trimmed().toLower();
        const QByteArray value = header.mid(colon + 1).trimmed();
        if (name == "content-disposition") {
            const QString text = QString::fromUtf8(value);
            if (!text.startsWith(QLatin1String("form-data")))
                return std::nullopt;
            const std::optional<QString> fieldName = dispositionParam(text, QStringLiteral("name"));
            if (!fieldName)
                return std::nullopt;
            part.name = *fieldName;
            // A missing filename and an empty one both end up as an empty string, so callers
            // cannot tell them apart.
            part.fileName = dispositionParam(text, QStringLiteral("filename")).value_or(QString());
            disposed = true;
        } else if (name == "content-type") {
            part.contentType = value;
        }
    }
    if (!disposed)
        return std::nullopt;
    part.data = raw.mid(headEnd + 4);
    return part;
}

} // namespace

std::optional<QList<FormPart>> readFormData(const Request &request)
{
    const QByteArray boundary = boundaryOf(request.header("Content-Type"));
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray &body = request.body;
    // The body must open with the delimiter; text before it is not skipped.
    if (!body.startsWith(delimiter + kCrlf))
        return std::nullopt;

    QList<FormPart> parts;
    qsizetype at = delimiter.size() + kCrlf.size();
    // The line break before a delimiter belongs to the delimiter, so it stays out of the part's
    // data. With boundary "X", `at` starts at 5, after "--X" and its line break, and `next` is
    // also 5 bytes long.
    const QByteArray next = kCrlf + delimiter;
    while (true) {
        const qsizetype end = body.indexOf(next, at);
        if (end < 0)
            return std::nullopt;
        const std::optional<FormPart> part = readPart(body.mid(at, end - at));
        if (!part)
            return std::nullopt;
        parts.append(*part);
        at = end + next.size();
        // Two dashes after the delimiter close the body, and whatever follows them is ignored. A
        // line break announces another part; anything else, as when the delimiter is only the
        // start of a longer word, rejects the body.
        if (body.mid(at, 2) == "--")
            return parts;
        if (body.mid(at, 2) != kCrlf)
            return std::nullopt;
        at += 2;
    }
}

} // namespace brivel::standin
