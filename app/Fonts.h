#pragma once

#include <QString>
#include <QStringList>

namespace brivel {

// The resource folder of the console's font files.
inline constexpr const char *kFontFolder = ":/brivel/fonts";

// Registers every .ttf file of `folder` (any letter case) with the
// application's font database and makes "VelmPeso", when one of its files
// loaded, the substitute of "Sora" and "Plus Jakarta Sans", so that the peso
// sign those families lack is drawn from it. A file that fails to load is
// logged as "[fonts] failed to load" and skipped; a missing peso font is
// logged once. Returns the registered family names, each once, sorted.
QStringList registerFonts(const QString &folder = QString::fromLatin1(kFontFolder));

} // namespace brivel
