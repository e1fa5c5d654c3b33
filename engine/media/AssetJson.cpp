#include "engine/media/AssetJson.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

nlohmann::json ParseAssetJson(const std::string& what, const std::string& text) {
    try {
        return nlohmann::json::parse(text, nullptr, true, true);
    } catch (const std::exception& e) {
        throw std::runtime_error(what + ": " + e.what());
    }
}

nlohmann::json LoadAssetJson(const std::string& what, const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(what + ": cannot open " + path);
    std::stringstream text;
    text << in.rdbuf();
    return ParseAssetJson(what, text.str());
}

}  // namespace engine
