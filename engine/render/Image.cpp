#include "engine/render/Image.h"

#include "engine/core/Error.h"
#include "engine/core/FileWrite.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <string>
#include <string_view>
#include <memory>

namespace Engine {

// Widening before the multiplication keeps the byte count from overflowing int on large images.
Image::Image(int w, int h, glm::u8vec4 fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4) {
    for (std::size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], &fill, 4);
}

glm::u8vec4 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) throw Error("Image::At: pixel outside the image");
    // Four bytes per pixel, row by row: in an image 10 wide, pixel (3, 2) starts at (2 * 10 + 3) *
    // 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::Set(int x, int y, glm::u8vec4 color) {
    if (x < 0 || y < 0 || x >= width || y >= height) throw Error("Image::Set: pixel outside the image");
    std::memcpy(&pixels[(static_cast<std::size_t>(y) * width + x) * 4], &color, 4);
}

Image Image::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // Files store the top row first; flip so row 0 is the bottom like everything else here.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 makes stb expand every file to RGBA; `channels` only receives the file's own
    // count.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
    if (!data) throw Error("Cannot load image '" + path + "': " + stbi_failure_reason());
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data.get(), data.get() + static_cast<std::size_t>(w) * h * 4);
    return image;
}

void Image::WritePng(const std::string& path) const {
    if (IsEmpty()) throw Error("Cannot write PNG '" + path + "': the image is empty");
    // A negative stride writes rows from the last to the first, giving the top-down order PNG wants.
    const int stride = width * 4;
    const auto* lastRow = pixels.data() + static_cast<std::size_t>(height - 1) * stride;
    // Encoded in memory and written as a whole, so a full disk or a bad target is an
    // error here rather than a short file.
    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &bytes, width, height, 4, lastRow, -stride) == 0)
        throw Error("Cannot write PNG '" + path + "': it could not be encoded");
    try {
        WriteWholeFile(path, bytes);
    } catch (const Error& error) {
        throw Error(std::string("Cannot write PNG ") + (error.what() + std::string_view("Cannot write ").size()));
    }
}

}  // namespace Engine
