#include "engine/render/FontLibrary.h"

#include "engine/core/Error.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace Engine {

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
}

const FontAtlas& FontLibrary::Atlas(float pixelSize, FontStyle style) {
    Face& face = FaceOf(style);
    const int size = static_cast<int>(std::lround(pixelSize));
    if (auto it = face.atlases.find(size); it != face.atlases.end()) return *it->second;
    if (face.file.empty()) {
        std::ifstream in(face.path, std::ios::binary);
        face.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) face.file.clear();
        if (face.file.empty())
            throw Error("Cannot read font file '" + face.path +
                        "'; install fonts-dejavu-core or set the renderer's font path to another font");
    }
    try {
        auto atlas = std::make_unique<FontAtlas>(face.file, size);
        return *face.atlases.emplace(size, std::move(atlas)).first->second;
    } catch (const Error& error) {
        throw Error("Cannot use font file '" + face.path + "': " + error.what() +
                    "; set the renderer's font path to another font");
    }
}

float FontLibrary::MeasureText(std::string_view utf8, float pixelSize, FontStyle style) {
    return Atlas(pixelSize, style).MeasureWidth(utf8);
}

}  // namespace Engine
