#include "app/Fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QSet>
#include <QtDebug>

#include <algorithm>

namespace brivel {

QStringList registerFonts(const QString &folder)
{
    const QString peso = QStringLiteral("VelmPeso");
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.ttf")}, QDir::Files,
                                            QDir::Name | QDir::IgnoreCase);
    QSet<QString> families;
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        if (id < 0) {
            qWarning().noquote() << QStringLiteral("[fonts] failed to load \"%1\"").arg(file);
            continue;
        }
        for (const QString &family : QFontDatabase::applicationFontFamilies(id))
            families.insert(family);
    }

    if (families.contains(peso)) {
        QFont::insertSubstitution(QStringLiteral("Sora"), peso);
        QFont::insertSubstitution(QStringLiteral("Plus Jakarta Sans"), peso);
    } else {
        qWarning().noquote()
            << "[fonts] VelmPeso missing: prices will not render their peso sign correctly";
    }

    QStringList names(families.begin(), families.end());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace brivel
