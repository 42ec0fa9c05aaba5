#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// RGBA8 pixels, rows from the bottom up (the same origin as the UI and the read-back).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int w, int h, glm::u8vec4 fill = glm::u8vec4(0));

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 color);

    // Throws Engine::Error naming the file when it cannot be read or decoded.
    static Image Load(const std::string& path);
    // Throws Engine::Error naming the file when it cannot be written.
    void WritePng(const std::string& path) const;
};

}  // namespace Engine
