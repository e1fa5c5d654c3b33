/*
 * Drives the loading screen and the start screen's play button through whole boots of the game's
 * own content. LoadingWorld brings each test to StartScreen; the test then calls into the UI and
 * steps the world frame by frame, checking screen, scene and sound. The waits are exact: the
 * half-second duration takes 30 frames, so one step is a sixtieth of a second. A test has to pass
 * HALVEX_NEED_CONTENT before it uses the loading screen or the sound source.
 */
#include <gtest/gtest.h>

#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "game/managers/LoadingUI.h"
#include "game/ui/ShowPlayUI.h"
#include "tests/game/managers/ManagersTestSupport.h"

namespace Halvex::v1::Managers::test {
namespace {

// The game's first scene from the content folder, run until the start screen is up, with a
// persistent sound source tagged "Audio" and a loading screen of half a second.
class LoadingWorld {
public:
    LoadingWorld() {
        // Without content, audio and loading stay null, so nothing may use them before the test
        // has checked boot.
        if (!boot.available()) return;
        boot.Load();
        EXPECT_TRUE(StepUntil(boot.world, [&] { return boot.scene() == "StartScreen"; }));
        engine::GameObject* speaker = engine::GameObject::Create("Speaker");
        speaker->tag = "Audio";
        // The speaker has to outlive the scene changes, since tests still read audio after the new
        // scene is active.
        engine::Object::DontDestroyOnLoad(speaker);
        audio = speaker->AddComponent<engine::AudioSource>();
        loading = LoadingUI::instance.get();
        loading->duration = 0.5f;
    }
    // Frames until the active scene is no longer `from`, or -1.
    int FramesUntilLeaving(const std::string& from, int limit = 120) {
        for (int i = 1; i <= limit; ++i) {
            boot.world.Step();
            if (boot.scene() != from) return i;
        }
        return -1;
    }
    BootWorld boot;
    engine::AudioSource* audio = nullptr;
    LoadingUI* loading = nullptr;
};

TEST(LoadingUI, ShowTwoOpensTheMainMenuAfterItsDurationAndTurnsTheSoundBackOn) {
    LoadingWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    UIManager& ui = w.boot.ui();
    // Cleared first, so that a sprite found after Show can only have been set by that call.
    ui.loadingUI.baseBg->sprite = nullptr;
    w.loading->Show(LoadingUI::kMainMenu);
    EXPECT_TRUE(ui.loadingUI.UI->activeSelf());
    EXPECT_FALSE(w.audio->enabled());
    ASSERT_NE(ui.loadingUI.baseBg->sprite, nullptr);
    bool fromList = false;
    for (const auto& picture : ui.loadingUI.bgs) fromList |= picture == ui.loadingUI.baseBg->sprite;
    EXPECT_TRUE(fromList);
    EXPECT_EQ(w.FramesUntilLeaving("StartScreen"), 30);
    EXPECT_EQ(w.boot.scene(), "MainMenu");
    EXPECT_TRUE(w.audio->enabled());
    EXPECT_FALSE(ui.loadingUI.UI->activeSelf());  // the menu's activation hides it
}

TEST(LoadingUI, ShowOneLoadsTheChosenLevelAndLeavesTheSoundToIt) {
    LoadingWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    DataManager& dm = w.boot.dm();
    dm.currentChapter = dm.data->chapters[0];
    dm.currentLevel = dm.currentChapter->levels[1];
    w.loading->Show(LoadingUI::kLevel);
    // The level's name and picture, and a bar that fills with the wait.
    EXPECT_EQ(w.loading->title->text, "River Crossing");
    ASSERT_TRUE(w.loading->picture->sprite);
    EXPECT_EQ(w.loading->picture->sprite->name, "levels/RiverCrossing");
    EXPECT_TRUE(w.loading->pictureFrame->activeSelf());
    EXPECT_EQ(w.loading->progress->fillAmount(), 0);
    StepFrames(w.boot.world, 15);
    const float half = w.loading->progress->fillAmount();
    EXPECT_NEAR(half, 0.5f, 0.05f);
    // 15 frames are already spent, so 15 more make up the full 30 of the half-second wait.
    EXPECT_EQ(w.FramesUntilLeaving("StartScreen"), 15);
    EXPECT_EQ(w.boot.scene(), "RiverCrossing");
    EXPECT_FALSE(w.audio->enabled());
}

TEST(LoadingUI, ALevelWithoutAPictureShowsItsNameAlone) {
    LoadingWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    DataManager& dm = w.boot.dm();
    // This level is made by hand with only its name set, so there is no picture to show.
    dm.currentLevel = std::make_shared<DataManager::Level>();
    dm.currentLevel->levelName = "Wave Terrain";
    w.loading->Show(LoadingUI::kLevel);
    EXPECT_EQ(w.loading->title->text, "Wave Terrain");
    EXPECT_FALSE(w.loading->pictureFrame->activeSelf());
    w.loading->Show(LoadingUI::kMainMenu);
    EXPECT_EQ(w.loading->title->text, "Main menu");
    EXPECT_FALSE(w.loading->pictureFrame->activeSelf());
    // A space goes in before each capital after the first, so NatSayarShrine becomes three words;
    // an empty name stays empty.
    for (auto [name, shown] : {std::pair{"NatSayarShrine", "Nat Sayar Shrine"}, {"TwinGates", "Twin Gates"}, {"", ""}})
        EXPECT_EQ(LoadingUI::DisplayName(name), shown);
}

TEST(LoadingUI, ALevelThatCannotBeLoadedGivesTheMenuBackWithItsSound) {
    LoadingWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    DataManager& dm = w.boot.dm();
    dm.data->music = true;
    dm.currentChapter = dm.data->chapters[0];
    dm.currentLevel = std::make_shared<DataManager::Level>();
    dm.currentLevel->levelName = "NoSuchLevel";
    w.boot.world.LoadScene("MainMenu");
    w.boot.world.Step();
    ASSERT_EQ(w.boot.scene(), "MainMenu");
    w.loading->Show(LoadingUI::kLevel);
    EXPECT_FALSE(w.audio->enabled());
    // 60 frames are twice the wait, so the failed load falls inside them, and -1 means that
    // MainMenu was active after each one.
    EXPECT_EQ(w.FramesUntilLeaving("MainMenu", 60), -1);
    UIManager& ui = w.boot.ui();
    EXPECT_FALSE(ui.loadingUI.UI->activeSelf());
    EXPECT_TRUE(ui.mainMenuUI.UI->activeSelf());
    EXPECT_TRUE(w.audio->enabled());
}

TEST(LoadingUI, AnyOtherIdOnlyShowsTheScreen) {
    LoadingWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    w.loading->Show(7);
    // Twice the duration passes with no scene change, and the screen stays up because no menu is
    // activated to hide it.
    EXPECT_EQ(w.FramesUntilLeaving("StartScreen", 60), -1);
    EXPECT_TRUE(w.boot.ui().loadingUI.UI->activeSelf());
}

TEST(ShowPlayUI, TheHeroStandingInTheStartScreensTriggerOffersThePlayButton) {
    LoadingWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    UIManager& ui = w.boot.ui();
    StepFrames(w.boot.world, 2);
    EXPECT_TRUE(ui.mainMenuUI.playBtn->activeSelf());
    ui.Play();
    EXPECT_FALSE(ui.mainMenuUI.playBtn->activeSelf());
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
