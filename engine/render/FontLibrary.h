#pragma once

#include "engine/render/FontAtlas.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class FontStyle { Regular, Bold };

// The fonts text is drawn with: one file per style, baked lazily into one atlas per pixel
// size. The paths default to DejaVu Sans from fonts-dejavu-core.
//
// Any size can be asked for. Small sizes get an atlas of their own, whole pixels; large
// ones share a few baked sizes and are drawn scaled (`Sized`), so a world-space label
// sweeping past the camera neither bakes an atlas per frame nor asks for glyphs that no
// atlas holds.
class FontLibrary {
public:
    FontLibrary();

    const std::string& FontPath(FontStyle style) const;
    // Drops the atlases of that style; the file is read on the next use.
    void SetFontPath(FontStyle style, std::string path);

    // The longest atlas side to bake (default FontAtlas::kMaxSide), for GPUs with a smaller
    // texture limit. Drops the atlases baked so far.
    void SetMaxAtlasSide(int pixels);

    // An atlas and the factor its metrics are multiplied by to draw text `pixelSize` high.
    struct SizedAtlas {
        const FontAtlas* atlas;
        float scale;
    };
    // Sizes that do not fit in an atlas fall back to the largest that does, drawn scaled up;
    // the log says so once per face. Throws Engine::Error naming the file when it cannot be
    // read or is not a font.
    SizedAtlas Sized(float pixelSize, FontStyle style = FontStyle::Regular);
    // The atlas `Sized` draws with: the size rounded to whole pixels when small, to one of
    // the shared sizes when large.
    const FontAtlas& Atlas(float pixelSize, FontStyle style = FontStyle::Regular);
    float MeasureText(std::string_view utf8, float pixelSize, FontStyle style = FontStyle::Regular);

    // Atlases baked so far, over both styles.
    std::size_t AtlasCount() const;

private:
    struct Face {
        std::string path;
        std::vector<unsigned char> file;
        std::map<int, std::unique_ptr<FontAtlas>> atlases;
        int largestFit = FontAtlas::kMaxPixelSize;  // lowered when a size turns out not to fit
    };
    Face& FaceOf(FontStyle style) { return faces_[style == FontStyle::Bold ? 1 : 0]; }
    const FontAtlas& Bake(Face& face, int size);
    Face faces_[2];
    int maxAtlasSide_ = FontAtlas::kMaxSide;
};

}  // namespace Engine
