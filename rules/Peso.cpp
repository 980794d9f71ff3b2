/*
 * Rounds amounts to centavos and writes them as peso text, with decimals chosen after rounding.
 */
#include "rules/Peso.h"

#include "rules/Locales.h"

#include <cmath>

namespace brivel {

double roundToCentavos(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

QString formatPeso(double amount)
{
    const double rounded = roundToCentavos(amount);
    // 1499.999 rounds to 1500, hence no decimals.
    const int decimals = std::fabs(rounded - std::round(rounded)) < 0.005 ? 0 : 2;
    return QChar(kPesoSign) + locales::phEnglish().toString(rounded, 'f', decimals);
}

} // namespace brivel
