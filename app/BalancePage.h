#pragma once

#include <utility>

namespace PaperRoute {

// The 95 % Wilson score interval of a rate of `wins` in `attempts` (0 to 1 each way): unlike
// wins / attempts plus or minus a spread, it stays inside 0..1 and stays wide for a handful
// of attempts, so one win out of one attempt does not read like 24 out of 24. {0, 1} for no
// attempt.
std::pair<double, double> WilsonInterval(int wins, int attempts);

// Below this many attempts a point of the page is drawn faded: a figure that few attempts
// can move a long way.
inline constexpr int kFewAttempts = 10;

}  // namespace PaperRoute
