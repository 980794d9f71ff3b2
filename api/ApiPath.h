#pragma once

#include <QString>

// Request paths that name one record by its id. Every controller that puts
// an id into a path builds the path here, so that no id from the server or
// the user can reach another resource:
//
//     const QString path = api_path::withId(kRespondPath, id);   // ".../%1/respond"
//     if (path.isEmpty())
//         return failAction(api_path::unusableIdText());          // nothing is sent
//     act(id, path, body, onSuccess);
namespace brivel::api_path {

// Whether `id` can name one record as a path segment: anything but empty
// text, "." and "..". (A dot segment is removed when the path is resolved, so
// ".." in "/tenant/refunds/%1/decline" would reach "/tenant/decline".)
bool isUsableId(const QString &id);

// `pattern` with its "%1" replaced by `id` percent-encoded as one path
// segment (a "/" in the id is sent as "%2F", a "%" as "%25"); empty text when
// the id is not usable, and then the caller sends nothing.
QString withId(const QString &pattern, const QString &id);

// The error a row action shows when its record has no usable id.
QString unusableIdText();

} // namespace brivel::api_path
