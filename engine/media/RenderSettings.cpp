/*
 * Copies fog and ambient light into the global render settings. Reset applies a
 * default-constructed component, so the defaults it restores are the component's own initialisers,
 * which must match those in RenderSettings.
 */
#include "engine/media/RenderSettings.h"

namespace engine {

void RenderSettings::Reset() {
    SceneRenderSettings defaults;
    defaults.Apply();
}

HALVEX_REGISTER(SceneRenderSettings, Component) {
    HALVEX_FIELDS(fog, fogColor, fogMode, fogDensity, fogStartDistance, fogEndDistance, ambientLight);
}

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
