#pragma once

#include <string>
#include <string_view>

#include "engine/core/Serialization.h"

namespace Engine {

// Content files may nest objects and arrays this deep, and no deeper: every later stage
// (reading objects, copying fields) recurses, and a file nested thousands deep would
// overflow the stack there. The shipped content nests 16 deep.
constexpr int kMaxContentNesting = 64;

// Parses the text of a content file; comments are allowed. Anything that is not usable
// JSON throws ContentError naming `displayName`, the JSON path where reading stopped and
// what was wrong: a syntax error (with line and column), a NUL byte, a number too large
// for any field, nesting deeper than kMaxContentNesting.
[[nodiscard]] Json ParseContentJson(std::string_view text, const std::string& displayName);

}  // namespace Engine
