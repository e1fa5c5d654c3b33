/*
 * Passes settings calls on to the engine. Bloom and edge smoothing each go through a copy of the
 * current profile with one flag changed, so the other flag keeps its value.
 */
#include "game/demo/DemoSettings.h"

#include "engine/media/QualitySettings.h"
#include "engine/media/RenderSettings.h"

namespace Halvex::Demo {

HALVEX_REGISTER(DemoSettings, engine::Behaviour) { HALVEX_METHODS(SetQuality, SetBloom, SetSmoothEdges, SetFog); }

void DemoSettings::SetQuality(int level) { engine::QualitySettings::SetQualityLevel(level); }

namespace {

// Make takes only four of the values, so the rest are assigned one by one. A field added to the
// profile must be copied here too, or each toggle would lose its current value.
std::shared_ptr<engine::QualityProfile> CopyOfCurrent() {
    const engine::QualityProfile& now = engine::QualitySettings::current();
    auto profile = engine::QualityProfile::Make(now.name, now.resolutionScale, now.msaa, now.shadows);
    profile->minResolutionScale = now.minResolutionScale;
    profile->smoothEdges = now.smoothEdges;
    profile->bloom = now.bloom;
    return profile;
}

}  // namespace

void DemoSettings::SetBloom(bool on) {
    auto profile = CopyOfCurrent();
    profile->bloom = on;
    engine::QualitySettings::SetActiveProfile(profile);
}

void DemoSettings::SetSmoothEdges(bool on) {
    auto profile = CopyOfCurrent();
    profile->smoothEdges = on;
    engine::QualitySettings::SetActiveProfile(profile);
}

void DemoSettings::SetFog(bool on) { engine::RenderSettings::fog = on; }

}  // namespace Halvex::Demo
