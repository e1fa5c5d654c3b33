/*
 * Checks how the settings menu carries music, fog and quality between its widgets, the save record
 * and the engine's global settings. The first three tests build a SettingsPanel, which starts a
 * data manager on a temporary folder and wires two toggles and a slider to a MenuManager. They set
 * the widgets, call the menu's methods directly and read back the record, the file or the engine
 * state. The last test loads the shipped scenes instead and is skipped when the content folder is
 * not known.
 */
#include <gtest/gtest.h>

#include "ManagersTestSupport.h"
#include "engine/media/AudioSource.h"
#include "engine/media/QualitySettings.h"
#include "engine/media/RenderSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/managers/MenuManager.h"

namespace Halvex::v1::Managers::test {
namespace {

using engine::QualityProfile;

// The settings panel beside a started data manager (a fresh install).
struct SettingsPanel {
    SettingsPanel() {
        // The data manager runs its start-up frame before the panel exists, so the menu finds a
        // ready record.
        w.Start();
        auto* panel = engine::GameObject::Create("Settings");
        music = engine::GameObject::Create("Music")->AddComponent<engine::Toggle>();
        fog = engine::GameObject::Create("Fog")->AddComponent<engine::Toggle>();
        slider = engine::GameObject::Create("Quality")->AddComponent<engine::Slider>();
        // The top value is 2 because the steps 0, 1 and 2 select optimizeQuality, lowQuality and
        // highQuality.
        slider->maxValue = 2;
        menu = panel->AddComponent<MenuManager>();
        menu->music = music;
        menu->fog = fog;
        menu->qualitySlider = slider;
        menu->optimizeQuality = QualityProfile::Make("optimize", 0.75f, 1, false);
        menu->lowQuality = QualityProfile::Make("mid", 1, 2, false);
        menu->highQuality = QualityProfile::Make("high", 1, 4, true);
    }
    ~SettingsPanel() {
        // Quality and render settings are static and outlive the world, so an applied profile or
        // switched-off fog would otherwise leak into the next test.
        engine::QualitySettings::Reset();
        engine::RenderSettings::Reset();
    }
    DataManagerWorld w;
    engine::Toggle* music;
    engine::Toggle* fog;
    engine::Slider* slider;
    MenuManager* menu;
};

TEST(MenuManager, OpeningAfterAFreshInstallShowsMusicAndFogOnAndTheHighestStep) {
    SettingsPanel s;
    // Both toggles start off, so the on state expected below has to come from LoadSetting.
    s.music->SetIsOn(false);
    s.fog->SetIsOn(false);
    s.menu->LoadSetting();
    EXPECT_TRUE(s.music->isOn());
    EXPECT_TRUE(s.fog->isOn());
    EXPECT_FLOAT_EQ(s.slider->value(), 2);
}

TEST(MenuManager, TheSliderStepIsTruncatedWhenSavedAndApplied) {
    SettingsPanel s;
    struct Case {
        float value;
        int step;
        const char* profile;
    };
    // Rounding would turn 1.9 into 2 and 0.99 into 1, so these two cases tell it from truncation.
    // Neighbouring cases expect different steps, so a save that did nothing could not pass on the
    // previous result.
    const Case cases[] = {{1.9f, 1, "mid"}, {0.99f, 0, "optimize"}, {2.0f, 2, "high"}, {1.0f, 1, "mid"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        s.slider->SetValue(c.value);
        s.menu->SaveSetting();
        // One save has to reach the record in memory, the file, the menu's reso and the engine's
        // current profile.
        EXPECT_EQ(s.w.dm->data->resoValue, c.step);
        EXPECT_EQ(ReadSave(s.w.SaveFile()).resoValue, c.step);
        EXPECT_EQ(static_cast<int>(s.menu->reso), c.step);
        EXPECT_EQ(engine::QualitySettings::current().name, c.profile);
    }
}

TEST(MenuManager, SavingWithMusicOffSilencesEverySoundThereIsButNotLaterOnes) {
    SettingsPanel s;
    auto* musicSource = engine::GameObject::Create("Music Player")->AddComponent<engine::AudioSource>();
    auto* effect = engine::GameObject::Create("Hit")->AddComponent<engine::AudioSource>();
    engine::GameObject* parked = engine::GameObject::Create("Parked");
    auto* parkedSource = parked->AddComponent<engine::AudioSource>();
    parked->SetActive(false);

    s.music->SetIsOn(false);
    s.fog->SetIsOn(false);
    s.menu->SaveSetting();
    EXPECT_FALSE(s.w.dm->data->music);
    EXPECT_FALSE(s.w.dm->data->fog);
    EXPECT_FALSE(engine::RenderSettings::fog);
    EXPECT_FALSE(musicSource->enabled());
    EXPECT_FALSE(effect->enabled());
    EXPECT_TRUE(parkedSource->enabled());  // only sources of active objects
    // Saving switches off the sources it finds at that moment; a source created afterwards starts
    // enabled.
    auto* later = engine::GameObject::Create("Later")->AddComponent<engine::AudioSource>();
    EXPECT_TRUE(later->enabled());

    s.music->SetIsOn(true);
    s.menu->SetResoultion();
    EXPECT_TRUE(musicSource->enabled());
    EXPECT_TRUE(effect->enabled());
    EXPECT_FALSE(s.w.dm->data->music);  // applying alone does not store
}

// The shipped slider names its steps under the track, left to right, after the profiles they select.
TEST(MenuManager, TheShippedSliderNamesEachStepAfterItsProfile) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    boot.world.LoadScene("MainMenu");
    boot.world.Step();
    engine::GameObject* settings = boot.Find("MenuCanvas/Settings");
    ASSERT_NE(settings, nullptr);
    settings->SetActive(true);
    auto* menu = settings->GetComponent<MenuManager>();
    ASSERT_TRUE(menu && menu->optimizeQuality && menu->lowQuality && menu->highQuality);
    const std::shared_ptr<QualityProfile> steps[] = {menu->optimizeQuality, menu->lowQuality, menu->highQuality};
    // Starting below zero lets the first label sit at the screen's left edge; each later one must
    // lie strictly further right.
    float left = -1;
    for (const auto& profile : steps) {
        engine::GameObject* name = boot.Find("MenuCanvas/Settings/Quality/Steps/" + profile->name);
        ASSERT_NE(name, nullptr) << profile->name;
        EXPECT_EQ(name->GetComponent<engine::Text>()->text, profile->name);
        const float x = name->GetComponent<engine::RectTransform>()->ScreenRect().x;
        EXPECT_GT(x, left) << profile->name;
        left = x;
    }
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
