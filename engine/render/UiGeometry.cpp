#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// No screen is this tall: past it a text is only a smear of colour, and the quads of a
// size approaching infinity would lose their shape to rounding.
constexpr float kMaxTextPixels = 16384.0f;

}  // namespace

void UiGeometry::Build(const UiLayer& layer, FontLibrary& fonts) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    for (const auto& element : layer.Elements()) {
        if (const auto* rect = std::get_if<UiRect>(&element))
            AddRect(*rect);
        else
            AddText(std::get<UiText>(element), fonts);
    }
}

// Only the last batch is compared, which preserves element order: sources A, B, A give three
// batches. The depth itself goes into the vertices, so elements at different depths can share a
// batch as long as both are tested or both are not. A negative depth means untested.
void UiGeometry::UseSource(const Texture* texture, const FontAtlas* atlas, float depth) {
    depth_ = depth;
    const bool tested = depth >= 0.0f;
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().atlas != atlas ||
        batches_.back().depthTested != tested)
        batches_.push_back({texture, atlas, static_cast<std::uint32_t>(indices_.size()), 0, tested});
}

void UiGeometry::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const QuadStyle& style) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    // Grown once and written in place; the storage is kept from frame to frame.
    vertices_.resize(base + 4);
    UiVertex* v = vertices_.data() + base;
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i], uvs[i], style.color, corners[i] - style.center, style.halfSize, style.radii, style.params, depth_};
    const std::size_t first = indices_.size();
    indices_.resize(first + 6);
    std::uint32_t* index = indices_.data() + first;
    index[0] = base, index[1] = base + 1, index[2] = base + 2, index[3] = base, index[4] = base + 2, index[5] = base + 3;
    batches_.back().indexCount += 6;
}

void UiGeometry::AddRect(const UiRect& rect) {
    const float alpha = rect.color.a * rect.alpha;
    if (rect.size.x <= 0 || rect.size.y <= 0 || alpha <= 0.0f) return;
    if (rect.fillMode != FillMode::Whole && rect.fillAmount <= 0.0f) return;
    const glm::vec2 half = rect.size * 0.5f;
    // A radius beyond half the shorter side would overlap its neighbour.
    const glm::vec4 radii = glm::clamp(rect.cornerRadii, glm::vec4(0.0f), glm::vec4(std::min(half.x, half.y)));
    const float amount = rect.fillMode == FillMode::Whole ? 1.0f : std::min(rect.fillAmount, 1.0f);
    UseSource(rect.texture, nullptr, rect.depth);
    const QuadStyle style{.color = {glm::vec3(rect.color), alpha}, .center = rect.position + half, .halfSize = half,
                          .radii = radii,
                          .params = {0.0f, static_cast<float>(rect.fillMode), amount, rect.fillReversed ? 1.0f : 0.0f}};
    AddQuad(rect.position, rect.position + rect.size, {rect.uvRect.x, rect.uvRect.y}, {rect.uvRect.z, rect.uvRect.w}, style);
}

void UiGeometry::AddText(const UiText& text, FontLibrary& fonts) {
    const float alpha = text.color.a * text.alpha;
    // A label at the camera's near plane projects to sizes without meaning, even infinite.
    if (text.text.empty() || alpha <= 0.0f || !(text.fontSize > 0.0f) || !std::isfinite(text.fontSize)) return;
    const std::string_view all = text.text;
    float fontSize = std::min(text.fontSize, kMaxTextPixels);
    if (text.shrinkToFit && text.size.x > 0.0f) {
        const auto [measuring, measuringScale] = fonts.Sized(fontSize, text.style);
        float widest = 0.0f;
        for (std::size_t start = 0; start <= all.size();) {
            const std::size_t end = std::min(all.find('\n', start), all.size());
            widest = std::max(widest, measuring->MeasureWidth(all.substr(start, end - start)) * measuringScale);
            start = end + 1;
        }
        if (widest > text.size.x) fontSize *= text.size.x / widest;
    }
    const auto [atlasPointer, scale] = fonts.Sized(fontSize, text.style);
    const FontAtlas& atlas = *atlasPointer;
    const float ascent = atlas.Ascent() * scale, descent = atlas.Descent() * scale;
    const float lineHeight = atlas.LineHeight() * scale;

    const auto lineCount = static_cast<float>(std::count(all.begin(), all.end(), '\n') + 1);
    const float blockHeight = ascent - descent + (lineCount - 1.0f) * lineHeight;
    const float top = text.position.y + text.size.y;
    float blockTop = top;
    if (text.vertical == VerticalAlign::Middle) blockTop = text.position.y + (text.size.y + blockHeight) * 0.5f;
    if (text.vertical == VerticalAlign::Bottom) blockTop = text.position.y + blockHeight;
    // Whole pixels keep glyphs crisp: the atlas is baked on the pixel grid.
    float baseline = std::round(blockTop - ascent);

    UseSource(nullptr, &atlas, text.depth);
    const QuadStyle style{.color = {glm::vec3(text.color), alpha}, .center = {0, 0}, .halfSize = {1e6f, 1e6f},
                          .radii = glm::vec4(0.0f), .params = {1.0f, 0.0f, 1.0f, 0.0f}};
    std::size_t lineStart = 0;
    while (lineStart <= all.size()) {
        const std::size_t lineEnd = std::min(all.find('\n', lineStart), all.size());
        const std::string_view line = all.substr(lineStart, lineEnd - lineStart);
        const float width = atlas.MeasureWidth(line) * scale;
        float pen = text.position.x;
        if (text.horizontal == HorizontalAlign::Center) pen += (text.size.x - width) * 0.5f;
        if (text.horizontal == HorizontalAlign::Right) pen += text.size.x - width;
        pen = std::round(pen);
        for (std::size_t pos = 0; pos < line.size();) {
            const auto& glyph = atlas.GlyphFor(NextCodepoint(line, pos));
            if (glyph.max.x > glyph.min.x) {
                const glm::vec2 origin(pen, baseline);
                AddQuad(origin + glyph.min * scale, origin + glyph.max * scale, glyph.uvMin, glyph.uvMax, style);
            }
            pen += glyph.advance * scale;
        }
        baseline -= lineHeight;
        lineStart = lineEnd + 1;
    }
}

}  // namespace Engine
