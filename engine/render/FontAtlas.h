#pragma once

#include "engine/core/Error.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

// One font baked at one pixel size into a single-channel glyph atlas, on the CPU. Covers
// printable ASCII and Latin-1; other characters draw as '?'.
class FontAtlas {
public:
    // Glyphs are never baked larger: bigger text scales these up (see FontLibrary), which
    // a fleeting close-up label does not miss, while a bigger atlas would cost megabytes
    // and tens of milliseconds to bake.
    static constexpr int kMaxPixelSize = 128;
    // The longest atlas side every GPU we target samples from.
    static constexpr int kMaxSide = 4096;

    // Thrown when the glyphs need a bigger atlas than `maxSide` allows; a smaller size may fit.
    class DoesNotFit : public Error {
    public:
        using Error::Error;
    };

    // Sizes are clamped to [4, kMaxPixelSize]. Throws Engine::Error when the data is not a
    // font, DoesNotFit when the glyphs do not fit in `maxSide` x `maxSide`.
    FontAtlas(std::span<const unsigned char> fontFile, int pixelSize, int maxSide = kMaxSide);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // A glyph placed relative to the pen: `min`/`max` in pixels with y up from the baseline,
    // texture coordinates with v = 0 at the atlas's first row.
    struct Glyph {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;
        float advance;
    };
    const Glyph& GlyphFor(char32_t codepoint) const;

    int PixelSize() const { return pixelSize_; }
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative: below the baseline
    float LineHeight() const { return lineHeight_; }
    // Width of the widest line ('\n' starts a new line).
    float MeasureWidth(std::string_view utf8) const;

    int AtlasWidth() const { return width_; }
    int AtlasHeight() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Unique per atlas ever built, so GPU copies can be cached without trusting addresses.
    std::uint64_t Serial() const { return serial_; }

private:
    int pixelSize_;
    int width_ = 0;
    int height_ = 0;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<Glyph> glyphs_;  // by slot, see the .cpp
    std::uint64_t serial_;
};

// Decodes the next UTF-8 character at `pos` and advances it; malformed bytes give U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& pos);

}  // namespace Engine
