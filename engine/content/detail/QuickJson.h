#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Serialization.h"

namespace Engine::ContentDetail {

// A reader for well-formed content text, several times quicker than the library's own
// (which reads a character at a time through a lexer and builds each token in a buffer).
// It gives the very document the library would, value types included (a non-negative
// integer is unsigned, a negative one signed, anything with a fraction or an exponent a
// double, a repeated key keeps its last value), and takes comments as the content's
// reader does. Anything it is not sure of (a syntax error, nesting past `maxNesting`, an
// integer of more than 18 digits, a number out of a double's range or longer than 63
// characters, a byte-order mark) gives nullopt: the library's reader then reads the text
// again and says what is wrong.
[[nodiscard]] std::optional<Json> TryQuickParse(std::string_view text, int maxNesting);

}  // namespace Engine::ContentDetail
