/*
 * Reads version text through one anchored pattern into three numbers and writes them back as text;
 * a suffix after - or + is matched but dropped, so "1.4.2-beta.1" equals 1.4.2.
 */
#include "app/Version.h"

#include <QRegularExpression>

namespace brivel {

Version Version::parse(const QString &text)
{
    // [0-9] rather than \d: only ASCII digits make a version.
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*v?([0-9]{1,4})\\.([0-9]{1,4})(?:\\.([0-9]{1,4}))?(?:[-+].*)?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    Version v;
    v.major = match.captured(1).toInt();
    v.minor = match.captured(2).toInt();
    // "v1.2" has no third group and gives 1.2.0.
    v.patch = match.hasCaptured(3) ? match.captured(3).toInt() : 0;
    return v;
}

QString Version::toString() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

} // namespace brivel
