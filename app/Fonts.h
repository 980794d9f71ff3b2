#pragma once

#include <QString>
#include <QStringList>

namespace brivel {

// The resource folder of the console's font files.
inline constexpr const char *kFontFolder = ":/brivel/fonts";

// Which of a folder's font files one registration takes.
enum class FontSet {
    All,          // every file
    FirstScreens, // only those the starting and sign-in screens are set in
                  // (Sora Bold, Plus Jakarta Sans Regular and SemiBold)
    Rest,         // every file but those
};

// Registers the .ttf files of `folder` (any letter case) in `set` with the
// application's font database. All and Rest then make "VelmPeso", when one
// of its files loaded, the substitute of "Sora" and "Plus Jakarta Sans", so
// that the peso sign those families lack is drawn from it, and log a missing
// peso font once; FirstScreens sets up no substitution. A file that fails to
// load is logged as "[fonts] failed to load" and skipped. Returns the
// families registered by this call, each once, sorted.
QStringList registerFonts(const QString &folder = QString::fromLatin1(kFontFolder), FontSet set = FontSet::All);

// Reads the system's font configuration, which the application's font
// database reads again later from what fontconfig keeps (it may be loaded from
// any thread). Reading it takes about as long as making the application
// object and the QML engine: run on a StartupThread made before them, it is
// done by the time the fonts are registered; wait for it before the first
// registration.
void loadFontConfig();

} // namespace brivel
