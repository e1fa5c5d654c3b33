#pragma once
// A directional light, like the sun: it shines along its transform's forward (+z) with `color`
// times `intensity`, on top of the scene's ambient light (RenderSettings). The renderer uses the
// first enabled light (in the order lights were enabled) and casts shadows from it when
// `shadows` is on and the quality profile has shadows.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Light final : public Component {
    HALVEX_TYPE(Light)
public:
    Color color{1, 0.96f, 0.84f, 1};
    float intensity = 1;  // 0..8
    bool shadows = true;

    // The first enabled light, nullptr when none.
    static Light* main();
    // Enabled lights, in the order they were enabled.
    static std::vector<Light*> allLights();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
