/*
 * Encodes RGBA bytes as a PNG held in memory, then hands the finished bytes to the storage layer
 * in one call.
 */
#include "app/render/Png.h"

#include <stb_image_write.h>
#include <cerrno>

namespace Halvex::App {

engine::FileStatus WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The byte count must match exactly: a 2 x 2 picture needs 16. Widening width first makes the
    // product a size_t, so it does not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return engine::FileStatus::Failure(EINVAL, "cannot write '" + path + "': there is no picture to write");
    std::string png;
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
        return engine::FileStatus::Failure(ENOMEM, "cannot write '" + path + "': the picture could not be encoded");
    return engine::Storage::WriteFileAtomic(path, png);
}

}  // namespace Halvex::App
