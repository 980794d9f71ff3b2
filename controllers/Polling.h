#pragma once

namespace brivel::polling {

// How often what is on show refreshes itself while its page is open (the
// lists, the bookings, the dashboard) and while a user is signed in (the
// console header): once a minute. Tests shorten it through each
// controller's own setter.
constexpr int kIntervalMs = 60000;

} // namespace brivel::polling
