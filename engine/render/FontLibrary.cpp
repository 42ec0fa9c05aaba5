#include "engine/render/FontLibrary.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace Engine {
namespace {

// Up to here every whole pixel size gets its own atlas, so text stays on the pixel grid
// and crisp. Above, sizes snap to steps of kLargeStep and are drawn scaled: the error is
// at most a few percent, and a label growing from 64 to 1000 pixels bakes eight atlases
// instead of a thousand.
constexpr int kExactUpTo = 64;
constexpr int kLargeStep = 8;

bool IsLarge(float pixelSize) { return pixelSize > static_cast<float>(kExactUpTo) + 0.5f; }

int BakedSize(float pixelSize, int largestFit) {
    if (!(pixelSize > 4.0f)) return std::min(4, largestFit);  // also NaN
    if (!IsLarge(pixelSize)) return std::min(static_cast<int>(std::lround(pixelSize)), largestFit);
    const float snapped = std::round(std::min(pixelSize, static_cast<float>(largestFit)) / kLargeStep) * kLargeStep;
    return std::clamp(static_cast<int>(snapped), std::min(kExactUpTo, largestFit), largestFit);
}

}  // namespace

FontLibrary::FontLibrary() {
    faces_[0].path = PAPERROUTE_DEFAULT_FONT;
    faces_[1].path = PAPERROUTE_DEFAULT_BOLD_FONT;
}

const std::string& FontLibrary::FontPath(FontStyle style) const { return faces_[style == FontStyle::Bold ? 1 : 0].path; }

void FontLibrary::SetFontPath(FontStyle style, std::string path) {
    Face& face = FaceOf(style);
    face.path = std::move(path);
    face.file.clear();
    face.atlases.clear();
    face.largestFit = FontAtlas::kMaxPixelSize;
}

void FontLibrary::SetMaxAtlasSide(int pixels) {
    maxAtlasSide_ = pixels;
    for (Face& face : faces_) {
        face.atlases.clear();
        face.largestFit = FontAtlas::kMaxPixelSize;
    }
}

std::size_t FontLibrary::AtlasCount() const { return faces_[0].atlases.size() + faces_[1].atlases.size(); }

const FontAtlas& FontLibrary::Bake(Face& face, int size) {
    if (face.file.empty()) {
        std::ifstream in(face.path, std::ios::binary);
        face.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) face.file.clear();
        if (face.file.empty())
            throw Error("Cannot read font file '" + face.path +
                        "'; install fonts-dejavu-core or set the renderer's font path to another font");
    }
    std::string firstFailure;
    for (;;) {
        if (auto it = face.atlases.find(size); it != face.atlases.end()) return *it->second;
        try {
            auto atlas = std::make_unique<FontAtlas>(face.file, size, maxAtlasSide_);
            const FontAtlas& baked = *face.atlases.emplace(size, std::move(atlas)).first->second;
            if (!firstFailure.empty())
                Log::Error("Font '" + face.path + "': " + firstFailure + "; text above " + std::to_string(size) +
                           " px is drawn from the " + std::to_string(size) + " px atlas, scaled up");
            return baked;
        } catch (const FontAtlas::DoesNotFit& error) {
            // Remembered, so the sizes that failed are never tried again frame after frame.
            if (firstFailure.empty()) firstFailure = error.what();
            face.largestFit = std::min(face.largestFit, size * 3 / 4);
            if (face.largestFit < 4)
                throw Error("Cannot use font file '" + face.path + "': " + firstFailure +
                            "; set the renderer's font path to another font");
            size = face.largestFit;
        } catch (const Error& error) {
            throw Error("Cannot use font file '" + face.path + "': " + error.what() +
                        "; set the renderer's font path to another font");
        }
    }
}

FontLibrary::SizedAtlas FontLibrary::Sized(float pixelSize, FontStyle style) {
    Face& face = FaceOf(style);
    const FontAtlas& atlas = Bake(face, BakedSize(pixelSize, face.largestFit));
    // Small text keeps its whole-pixel atlas unscaled, as it always has; large text, and
    // whatever had to fall back to a smaller atlas, is stretched to the size asked for.
    const bool scaled = IsLarge(pixelSize) || (std::isfinite(pixelSize) && pixelSize > atlas.PixelSize() + 0.5f);
    return {&atlas, scaled ? pixelSize / static_cast<float>(atlas.PixelSize()) : 1.0f};
}

const FontAtlas& FontLibrary::Atlas(float pixelSize, FontStyle style) { return *Sized(pixelSize, style).atlas; }

float FontLibrary::MeasureText(std::string_view utf8, float pixelSize, FontStyle style) {
    const SizedAtlas sized = Sized(pixelSize, style);
    return sized.atlas->MeasureWidth(utf8) * sized.scale;
}

}  // namespace Engine
