/*
 * Turns asset description text into JSON. The file loader reads the whole file and passes it to
 * the text parser, so parse errors carry the same `what` either way.
 */
#include "engine/media/AssetJson.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/JsonText.h"

namespace engine {

nlohmann::json ParseAssetJson(const std::string& what, const std::string& text) {
    return ParseJsonText<nlohmann::json>(text, what);
}

nlohmann::json LoadAssetJson(const std::string& what, const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(what + ": cannot open " + path);
    std::stringstream text;
    text << in.rdbuf();
    return ParseAssetJson(what, text.str());
}

}  // namespace engine
