#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/media/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace Halvex::v1::Managers {

// The settings panel: a music switch, a fog switch and a three-step graphics quality slider,
// copied from the save data into the widgets and back. The data manager applies the stored
// quality and music at start-up; the stored fog takes effect only through SetResoultion.
class MenuManager : public engine::Behaviour {
    HALVEX_TYPE(MenuManager)
public:
    enum class Resolution { optimize = 0, mid = 1, high = 2 };

    engine::Ref<engine::Toggle> music;
    engine::Ref<engine::Toggle> fog;
    engine::Ref<engine::Slider> qualitySlider;                // whole steps 0..2
    std::shared_ptr<engine::QualityProfile> lowQuality;       // step 1
    std::shared_ptr<engine::QualityProfile> highQuality;      // step 2
    std::shared_ptr<engine::QualityProfile> optimizeQuality;  // step 0
    Resolution reso = Resolution::optimize;                   // the step last applied

    void LoadSetting();
    void SaveSetting();
    // Selects the quality profile, switches the fog and enables or disables every sound source
    // of the active objects as the widgets say.
    void SetResoultion();
};

}  // namespace Halvex::v1::Managers

HALVEX_ENUM(Halvex::v1::Managers::MenuManager::Resolution, "MenuManager.Resolution", optimize, mid, high)
