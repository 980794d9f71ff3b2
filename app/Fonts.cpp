#include "app/Fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QSet>
#include <QtDebug>

#include <algorithm>

#include <fontconfig/fontconfig.h>

namespace brivel {

namespace {

// The files of the starting and sign-in screens' text: registered before the
// window's first frame, the others after it.
bool forFirstScreens(const QString &file)
{
    static const QStringList names = {QStringLiteral("Sora-Bold.ttf"), QStringLiteral("PlusJakartaSans-Regular.ttf"),
                                      QStringLiteral("PlusJakartaSans-SemiBold.ttf")};
    return names.contains(file, Qt::CaseInsensitive);
}

// Registers one font file. A file of the application's own resources that
// is stored uncompressed is registered in place, so that the font database
// holds no second copy of it.
int addFont(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.size() > 0) {
        const auto *bytes = reinterpret_cast<const char *>(resource.data());
        return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(bytes, resource.size()));
    }
    return QFontDatabase::addApplicationFont(path);
}

bool inSet(const QString &file, FontSet set)
{
    switch (set) {
    case FontSet::FirstScreens: return forFirstScreens(file);
    case FontSet::Rest: return !forFirstScreens(file);
    case FontSet::All: break;
    }
    return true;
}

} // namespace

QStringList registerFonts(const QString &folder, FontSet set)
{
    const QString peso = QStringLiteral("VelmPeso");
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.ttf")}, QDir::Files,
                                            QDir::Name | QDir::IgnoreCase);
    QSet<QString> families;
    for (const QString &file : files) {
        if (!inSet(file, set))
            continue;
        const int id = addFont(dir.filePath(file));
        if (id < 0) {
            qWarning().noquote() << QStringLiteral("[fonts] failed to load \"%1\"").arg(file);
            continue;
        }
        for (const QString &family : QFontDatabase::applicationFontFamilies(id))
            families.insert(family);
    }

    if (set != FontSet::FirstScreens) {
        if (families.contains(peso)) {
            QFont::insertSubstitution(QStringLiteral("Sora"), peso);
            QFont::insertSubstitution(QStringLiteral("Plus Jakarta Sans"), peso);
        } else {
            qWarning().noquote()
                << "[fonts] VelmPeso missing: prices will not render their peso sign correctly";
        }
    }

    QStringList names(families.begin(), families.end());
    std::sort(names.begin(), names.end());
    return names;
}

void loadFontConfig() { FcInit(); }

} // namespace brivel
