#pragma once

#include <string_view>

namespace Engine {

// Numbers that come from content and become ints. A float beyond the range of int (or NaN)
// has no int value at all, and a count of a billion street parts or reward icons would
// take all memory: both are turned into something usable with one error line naming
// `what`, and play goes on.

// The most objects one content count may make (parts of a street, icons of a reward, the
// objects of a pool).
constexpr int kMaxContentCount = 10000;

// `value` truncated toward zero, for counts: NaN and negatives give 0, more than
// kMaxContentCount gives kMaxContentCount (with the error line).
[[nodiscard]] int ContentCount(double value, std::string_view what);
// `value` (already rounded or truncated as the caller wants) as an int: beyond the range
// of int it saturates, NaN gives 0 (with the error line).
[[nodiscard]] int ContentInt(double value, std::string_view what);

// One more than `value`, for counters read back from the save store (levels passed, wins):
// a store edited or damaged to hold the largest int stays there instead of overflowing.
[[nodiscard]] constexpr int NextCount(int value) { return value < 2147483647 ? value + 1 : value; }

}  // namespace Engine
