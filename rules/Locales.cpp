/*
 * Hands out three fixed English locales by reference, so that texts written with them do not
 * follow the computer's own language settings.
 */
#include "rules/Locales.h"

namespace brivel::locales {

const QLocale &usEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

const QLocale &ukEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    return locale;
}

const QLocale &phEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::Philippines);
    return locale;
}

} // namespace brivel::locales
