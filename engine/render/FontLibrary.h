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
class FontLibrary {
public:
    FontLibrary();

    const std::string& FontPath(FontStyle style) const;
    // Drops the atlases of that style; the file is read on the next use.
    void SetFontPath(FontStyle style, std::string path);

    // Sizes are rounded to whole pixels. Throws Engine::Error naming the file when it
    // cannot be read.
    const FontAtlas& Atlas(float pixelSize, FontStyle style = FontStyle::Regular);
    float MeasureText(std::string_view utf8, float pixelSize, FontStyle style = FontStyle::Regular);

private:
    struct Face {
        std::string path;
        std::vector<unsigned char> file;
        std::map<int, std::unique_ptr<FontAtlas>> atlases;
    };
    Face& FaceOf(FontStyle style) { return faces_[style == FontStyle::Bold ? 1 : 0]; }
    Face faces_[2];
};

}  // namespace Engine
