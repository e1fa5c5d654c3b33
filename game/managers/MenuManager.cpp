/*
 * Moves the panel's settings between the widgets, the save data and the engine. LoadSetting fills
 * the widgets, while SaveSetting stores what they show and then hands over to SetResoultion, which
 * reads the widgets again and puts them into effect. An unwired switch is skipped, but an unwired
 * slider counts as step 0.
 */
#include "game/managers/MenuManager.h"

#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/RenderSettings.h"
#include "game/managers/DataManager.h"

namespace Halvex::v1::Managers {

HALVEX_REGISTER(MenuManager, engine::Behaviour) {
    HALVEX_FIELDS(music, fog, qualitySlider, lowQuality, highQuality, optimizeQuality, reso);

    HALVEX_METHODS(LoadSetting, SaveSetting, SetResoultion);
}

namespace {

DataManager::Data* SavedData() {
    DataManager* dm = DataManager::instance.get();
    return dm ? dm->data.get() : nullptr;
}

// The slider's step: its value truncated towards zero (1.9 is step 1).
int Step(const engine::Ref<engine::Slider>& slider) { return slider ? static_cast<int>(slider->value()) : 0; }

}  // namespace

void MenuManager::LoadSetting() {
    DataManager::Data* data = SavedData();
    if (!data) return;
    if (fog) fog->SetIsOn(data->fog);
    if (music) music->SetIsOn(data->music);
    if (qualitySlider) qualitySlider->SetValue(static_cast<float>(data->resoValue));
}

void MenuManager::SaveSetting() {
    DataManager* dm = DataManager::instance.get();
    if (dm && dm->data) {
        if (music) dm->data->music = music->isOn();
        if (fog) dm->data->fog = fog->isOn();
        dm->data->resoValue = Step(qualitySlider);
        dm->SaveData(false);
    }
    // Stands outside the check above, so the settings take effect even when there is no save data
    // to write to.
    SetResoultion();
}

void MenuManager::SetResoultion() {
    int step = Step(qualitySlider);
    reso = static_cast<Resolution>(step);
    // A step outside 0..2 matches no branch and leaves the active profile as it was.
    if (step == 2)
        engine::QualitySettings::SetActiveProfile(highQuality);
    else if (step == 1)
        engine::QualitySettings::SetActiveProfile(lowQuality);
    else if (step == 0)
        engine::QualitySettings::SetActiveProfile(optimizeQuality);
    if (fog) engine::RenderSettings::fog = fog->isOn();
    // Without a music switch the sound sources keep their present state.
    if (!music) return;
    for (engine::AudioSource* source : engine::Object::FindObjectsOfType<engine::AudioSource>())
        source->SetEnabled(music->isOn());
}

}  // namespace Halvex::v1::Managers
