#pragma once

#include <QString>

// The peso formatter. Adds to namespace brivel itself; every other rule has
// a namespace of its own.
namespace brivel {

// The peso sign U+20B1, drawn from the VelmPeso font.
inline constexpr char16_t kPesoSign = u'\u20B1';

// The amount rounded to centavos: times 100, rounded half away from zero on
// the stored double, divided by 100 (0.125 gives 0.13, 1.005 gives 1.00).
double roundToCentavos(double amount);

// The peso sign directly followed by the amount in English (Philippines)
// notation: no decimals when the rounded amount is whole (₱1,500), two
// otherwise (₱1,500.50). A negative amount reads ₱-1,500.
QString formatPeso(double amount);

} // namespace brivel
