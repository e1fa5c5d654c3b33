#pragma once
// Reading the small JSON descriptions of assets (comments allowed): materials, quality profiles,
// render textures, sprites. It brings in the JSON library, which the media module passes on.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Throws std::runtime_error starting with `what` ("material 'Stone'") when the text is not JSON.
nlohmann::json ParseAssetJson(const std::string& what, const std::string& text);
// The same for a file; a missing file is an error too.
nlohmann::json LoadAssetJson(const std::string& what, const std::string& path);

}  // namespace engine
