#pragma once
// PNG files of RGBA pixels (rows top to bottom).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Storage.h"

namespace Halvex::App {

// Encodes the picture in memory, then writes it with Storage::WriteFileAtomic: a full disk or
// any other failure to write is reported, never a short file left behind as a picture.
engine::FileStatus WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace Halvex::App
