/*
 * Moves a scene's fog and ambient light from the component that stores them into the global
 * values.
 */
#include "engine/media/RenderSettings.h"

namespace engine {

void RenderSettings::Reset() {
    // A temporary component serves as the source of defaults, so its member initialisers must
    // match those in RenderSettings.
    SceneRenderSettings defaults;
    defaults.Apply();
}

HALVEX_REGISTER(SceneRenderSettings, Component) {
    t.Field("fog", &SceneRenderSettings::fog);
    t.Field("fogColor", &SceneRenderSettings::fogColor);
    t.Field("fogMode", &SceneRenderSettings::fogMode);
    t.Field("fogDensity", &SceneRenderSettings::fogDensity);
    t.Field("fogStartDistance", &SceneRenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
    t.Field("ambientLight", &SceneRenderSettings::ambientLight);
}

// Overwrites all seven globals, so the last component to apply wins. A new setting must be copied
// here too, or Reset() will miss it.
void SceneRenderSettings::Apply() const {
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientLight = ambientLight;
}

}  // namespace engine
