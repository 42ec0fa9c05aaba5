/*
 * Bakes a font's glyphs into one image and answers layout questions from the result. The
 * constructor does the heavy work: it reads the metrics, packs the glyphs with stb_truetype into
 * an atlas that grows until they fit, and converts the packed boxes to y-up glyphs. Ranges, packed
 * data and `glyphs_` share the slot numbering of SlotOf. MeasureWidth decodes text with
 * NextCodepoint and adds up the advances from GlyphFor.
 */
#include "engine/render/FontAtlas.h"

#include "engine/core/Error.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace Engine {
namespace {

struct Range {
    char32_t first;
    int count;
};
constexpr std::array<Range, 2> kRanges{{{32, 95}, {160, 96}}};  // ASCII, Latin-1
// Must equal the sum of the counts in kRanges: it sizes the array that stb fills range by range.
constexpr std::size_t kGlyphCount = 95 + 96;

// Slots run through the ranges in order: 'A' (65) is slot 33, and U+00E9 (233) is 95 + 73 = 168.
// Characters outside the ranges give -1.
int SlotOf(char32_t codepoint) {
    int base = 0;
    for (const auto& range : kRanges) {
        if (codepoint >= range.first && codepoint < range.first + static_cast<char32_t>(range.count))
            return base + static_cast<int>(codepoint - range.first);
        base += range.count;
    }
    return -1;
}

// The atomic counter keeps serials distinct even when atlases are built on several threads. The
// first is 1.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

}  // namespace

// `pos` must be inside the text. Each call consumes at least one byte, so a loop over the text
// always ends.
char32_t NextCodepoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;
    // The number of continuation bytes to follow; -1 marks a continuation byte with no lead before
    // it.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Drops the length bits of the lead byte. For C3 A9 this leaves 3, and the loop makes (3 << 6)
    // | 0x29 = 0xE9.
    char32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not consumed, so the next call starts with it and a
        // good character there is kept.
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(pos++) & 0x3F);
    }
    return cp;
}

FontAtlas::FontAtlas(std::span<const unsigned char> fontFile, int pixelSize, int maxSide)
    : pixelSize_(std::clamp(pixelSize, 4, kMaxPixelSize)), serial_(NextSerial()) {
    stbtt_fontinfo info;
    // stb_truetype trusts its input; at least make sure the header says this is a font.
    const int offset0 = fontFile.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(fontFile.data(), 0);
    if (offset0 < 0 || !stbtt_InitFont(&info, fontFile.data(), offset0))
        throw Error("the file is not a TrueType font");
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize_));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Ascent rounds up and the negative descent rounds down, so the whole-pixel line box never
    // cuts into the font's own.
    ascent_ = std::ceil(static_cast<float>(ascent) * scale);
    descent_ = std::floor(static_cast<float>(descent) * scale);
    lineHeight_ = std::round(static_cast<float>(ascent - descent + gap) * scale);

    std::vector<stbtt_packedchar> packed(kGlyphCount);
    std::array<stbtt_pack_range, kRanges.size()> ranges{};
    int offset = 0;
    for (std::size_t i = 0; i < kRanges.size(); ++i) {
        ranges[i].font_size = static_cast<float>(pixelSize_);
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        ranges[i].num_chars = kRanges[i].count;
        // Each range writes to its own part of `packed`; the second starts at slot 95.
        ranges[i].chardata_for_range = packed.data() + offset;
        offset += kRanges[i].count;
    }
    // Wider atlases for bigger glyphs keep the height, which doubles until everything
    // fits, from overshooting into rows that stay empty.
    maxSide = std::max(maxSide, 64);
    width_ = std::min(maxSide, pixelSize_ <= 48 ? 512 : pixelSize_ <= 96 ? 1024 : 2048);
    bool fits = false;
    // At 32 pixels the atlas is 512 wide and tries heights of 128, 256, 512 and so on. The cap
    // makes the height land exactly on maxSide, which ends the loop.
    for (height_ = std::min(maxSide, std::max(64, pixelSize_ * 4));; height_ = std::min(maxSide, height_ * 2)) {
        pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
        stbtt_pack_context context;
        // One pixel of padding keeps neighbouring glyphs from bleeding into each other when the
        // atlas is sampled with filtering.
        if (stbtt_PackBegin(&context, pixels_.data(), width_, height_, 0, 1, nullptr)) {
            fits = stbtt_PackFontRanges(&context, fontFile.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
            stbtt_PackEnd(&context);
        }
        if (fits || height_ == maxSide) break;
    }
    if (!fits)
        throw DoesNotFit("The font's glyphs do not fit in an atlas at size " + std::to_string(pixelSize_) + " (" +
                         std::to_string(width_) + " x " + std::to_string(maxSide) + " pixels at most)");

    glyphs_.resize(kGlyphCount);
    for (std::size_t slot = 0; slot < kGlyphCount; ++slot) {
        // stb advances x past the glyph, so the pen starts again at 0 for each one to keep the
        // boxes relative to it.
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(packed.data(), width_, height_, static_cast<int>(slot), &x, &y, &q, 0);
        // stb measures y downwards from the baseline; flip to y up.
        glyphs_[slot] = {{q.x0, -q.y1}, {q.x1, -q.y0}, {q.s0, q.t1}, {q.s1, q.t0}, packed[slot].xadvance};
    }
}

FontAtlas::~FontAtlas() = default;

const FontAtlas::Glyph& FontAtlas::GlyphFor(char32_t codepoint) const {
    const int slot = SlotOf(codepoint);
    // '?' lies in the ASCII range, so the fallback slot is always valid.
    return glyphs_[static_cast<std::size_t>(slot >= 0 ? slot : SlotOf(U'?'))];
}

float FontAtlas::MeasureWidth(std::string_view utf8) const {
    float widest = 0, line = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = NextCodepoint(utf8, pos);
        if (cp == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += GlyphFor(cp).advance;
    }
    // The last line has no newline to close it, so it is compared here.
    return std::max(widest, line);
}

}  // namespace Engine
