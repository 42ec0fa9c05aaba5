#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// Misuse of an API. The message is the fixed English text callers and tests rely on,
// so it is passed through unchanged.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Engine
