#pragma once
// Scene-wide look the renderer reads: fog and ambient light. The values are global, as the
// settings menu switches fog for whatever scene is shown; a scene sets its own through a
// SceneRenderSettings component, applied when that component wakes (the scene loading).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;    // per world unit, exponential modes
    static inline float fogStartDistance = 0;  // world units, linear mode
    static inline float fogEndDistance = 300;
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    // Back to the values above.
    static void Reset();
};

class SceneRenderSettings final : public Component {
    HALVEX_TYPE(SceneRenderSettings)
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};

    // Copies these values into RenderSettings.
    void Apply() const;

protected:
    void Awake() override { Apply(); }
};

}  // namespace engine

HALVEX_ENUM(engine::FogMode, "FogMode", Linear, Exponential, ExponentialSquared)
