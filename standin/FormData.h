#pragma once

#include "standin/Http.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace brivel::standin {

// One part of a multipart/form-data body as the stand-in received it.
struct FormPart {
    QString name;
    QString fileName;       // empty for a plain field
    QByteArray contentType; // empty when the part named none
    QByteArray data;

    QString text() const { return QString::fromUtf8(data); }
};

// The parts of a request's multipart/form-data body (RFC 7578), in the order
// they were sent; nothing when the request has no such body, its boundary
// is missing, or a part or the closing delimiter is malformed.
std::optional<QList<FormPart>> readFormData(const Request &request);

} // namespace brivel::standin
