#pragma once
// Render quality profiles and the one in use; the renderer reads the current profile each
// frame. Profiles are assets ("quality/<name>" from <content>/quality/<name>.json:
// {"resolutionScale": 0.75, "minResolutionScale": 0.5, "msaa": 2, "smoothEdges": false, "shadows": true,
// "bloom": true}) so scene
// objects can name them, and
// QualitySettings keeps the ordered list the levels index. The list starts as Low, Medium, High
// with High selected.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class QualityProfile final : public Asset {
public:
    static constexpr const char* kAssetKind = "quality";

    std::string name;
    float resolutionScale = 1;  // fraction of the window's pixels rendered, 0.25 to 2
    // The least fraction a window playing in real time lowers the 3D picture to while its frames
    // run over their time, raising it again as they catch up; 0 (or resolutionScale itself): the
    // picture stays at resolutionScale. The UI is always drawn at the window's full resolution.
    float minResolutionScale = 0;
    int msaa = 1;               // samples per pixel: 1, 2, 4 or 8
    // Stair-stepped edges blended in one pass over the finished picture: on a software renderer
    // far cheaper than multisampling, which shades and stores every sample.
    bool smoothEdges = false;
    bool shadows = true;
    bool bloom = true;  // a soft halo around what glows

    static std::shared_ptr<QualityProfile> Make(const std::string& name, float resolutionScale, int msaa, bool shadows);
    // Throws std::runtime_error naming the profile and the offending key.
    static std::shared_ptr<QualityProfile> FromJson(const std::string& name, const std::string& json);
};

class QualitySettings {
public:
    static const std::vector<std::shared_ptr<QualityProfile>>& profiles();
    static std::vector<std::string> names();
    // Replaces the list (empty lists and null entries are refused) and selects `level`, clamped.
    static bool SetProfiles(std::vector<std::shared_ptr<QualityProfile>> list, int level);
    static int GetQualityLevel();
    // Indices outside the list are ignored.
    static void SetQualityLevel(int index);
    static const QualityProfile& current();
    // Selects `profile`, appending it to the list when it is not there; null is ignored.
    static void SetActiveProfile(const std::shared_ptr<QualityProfile>& profile);
    // Back to the default list and level.
    static void Reset();
};

}  // namespace engine
