#pragma once

#include <string>

#include "engine/core/Error.h"

namespace Engine {

// A content file that cannot be used. what() is the one line users see:
// "FILE: PATH: expected WHAT", or "FILE: PATH (OBJECT): expected WHAT".
class ContentError : public Error {
public:
    // Keys and names in the line come from the file: control bytes in them (a key holding
    // a newline, say) are shown escaped, so the line stays one line.
    [[nodiscard]] static std::string OneLine(const std::string& text) {
        std::string out;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte != 0x7f) {
                out += c;
                continue;
            }
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
        return out;
    }

    // `object`: the name of the scene object the path is inside, shown after the path
    // ("FILE: $.children[8].template (Target fountain): expected ..."), where an index
    // alone would leave a designer counting.
    ContentError(std::string file, std::string path, std::string expected, std::string object = {})
        : Error(OneLine(file + ": " + (path.empty() ? "$" : path) + (object.empty() ? "" : " (" + object + ")") +
                        ": expected " + expected)),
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
