#pragma once
// PNG files of RGBA pixels (rows top to bottom).
#include <cstdint>
#include <string>
#include <vector>

namespace Halvex::App {

// False when the file cannot be written.
[[nodiscard]] bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace Halvex::App
