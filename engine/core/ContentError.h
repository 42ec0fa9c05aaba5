#pragma once

#include <string>

#include "engine/core/Error.h"

namespace Engine {

// A content file that cannot be used. what() is the one line users see:
// "FILE: PATH: expected WHAT".
class ContentError : public Error {
public:
    ContentError(std::string file, std::string path, std::string expected)
        : Error(file + ": " + (path.empty() ? "$" : path) + ": expected " + expected),
          file_(std::move(file)),
          path_(std::move(path)),
          expected_(std::move(expected)) {}

    const std::string& File() const { return file_; }
    const std::string& JsonPath() const { return path_; }
    const std::string& Expected() const { return expected_; }

private:
    std::string file_, path_, expected_;
};

}  // namespace Engine
