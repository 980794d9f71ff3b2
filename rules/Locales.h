#pragma once

#include <QLocale>

// The locales the console's rules write with. Each is built once, on first
// use (a function-local static, so concurrent first calls still build it
// once), and kept for the run. Namespace brivel::locales, of this header
// alone.
namespace brivel::locales {

// English (United States): every date and time of the booking rules.
const QLocale &usEnglish();

// English (United Kingdom): payout periods.
const QLocale &ukEnglish();

// English (Philippines): money text.
const QLocale &phEnglish();

} // namespace brivel::locales
