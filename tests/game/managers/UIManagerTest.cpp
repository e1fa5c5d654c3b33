/*
 * Checks the UI manager against the game's real first scene: which widgets each mode shows, how
 * long the blood overlay lasts, what the counters display, and how the menu and next-level calls
 * change scene and save. Each test loads a BootWorld and is skipped when the content folder is not
 * known. Tests that need a level add a HeroInLevel afterwards, since it creates its objects and
 * steps a frame in the current world. Overlay timing is counted in world steps, so an extra step
 * anywhere shifts the expected frame. Saves are detected through the logger's lines.
 */
#include <gtest/gtest.h>

#include "ManagersTestSupport.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace Halvex::v1::Managers::test {
namespace {

using Characters::Player;

// The UI manager's widgets that the mode switches touch, and one they never touch.
std::vector<std::pair<std::string, Widget>> ModeWidgets(UIManager& u) {
    // The names are the keys the test's case tables use, so a spelling here must match them
    // exactly. The last entry, upgradeUI.UI, stands in no table and must keep its state in every
    // mode.
    return {{"winUI.UI", u.winUI.UI},
            {"gameUI.UI", u.gameUI.UI},
            {"mainMenuUI.UI", u.mainMenuUI.UI},
            {"loseUI.UI", u.loseUI.UI},
            {"levelSelectionUI.UI", u.levelSelectionUI.UI},
            {"respawnUI.UI", u.respawnUI.UI},
            {"waveUI.UI", u.waveUI.UI},
            {"luckySpinUI.UI", u.luckySpinUI.UI},
            {"mainMenuUI.playUI", u.mainMenuUI.playUI},
            {"gameUI.girlUI", u.gameUI.girlUI},
            {"gameUI.bossUI", u.gameUI.bossUI},
            {"gameUI.chestRewardUI", u.gameUI.chestRewardUI},
            {"gameUI.pullButton", u.gameUI.pullButton},
            {"upgradeUI.UI", u.upgradeUI.UI}};
}

TEST(UIManager, EachModeShowsAndHidesItsWidgetsAndLeavesTheRest) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    UIManager& u = boot.ui();
    // A widget named in neither list must keep the state it had before the switch.
    struct Case {
        UIMode mode;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    // Play hides these eight screens, but leaves smaller widgets such as gameUI.girlUI as they
    // were, while MainMenu hides those too.
    const std::vector<std::string> level = {"winUI.UI",  "gameUI.UI",           "mainMenuUI.UI",
                                            "loseUI.UI", "levelSelectionUI.UI", "respawnUI.UI",
                                            "waveUI.UI", "luckySpinUI.UI"};
    const Case cases[] = {
        {UIMode::MainMenu,
         {"mainMenuUI.UI"},
         {"winUI.UI", "gameUI.UI", "loseUI.UI", "levelSelectionUI.UI", "respawnUI.UI", "waveUI.UI", "luckySpinUI.UI",
          "mainMenuUI.playUI", "gameUI.girlUI", "gameUI.bossUI", "gameUI.chestRewardUI", "gameUI.pullButton"}},
        {UIMode::InGame, {"gameUI.UI"}, {"winUI.UI", "mainMenuUI.UI", "loseUI.UI", "respawnUI.UI"}},
        {UIMode::Win, {"winUI.UI"}, {"gameUI.UI", "mainMenuUI.UI"}},
        {UIMode::Lose, {}, {}},
        {UIMode::VideoPlay, {}, {"gameUI.UI"}},
        {UIMode::Play, {}, level},
    };
    auto contains = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    for (const Case& c : cases)
        for (bool before : {true, false}) {
            // Both starting states are needed: a widget wrongly hidden would go unnoticed if all
            // began hidden, and one wrongly shown if all began shown.
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) +
                         (before ? ", all shown" : ", all hidden"));
            for (auto& [name, w] : ModeWidgets(u)) w->SetActive(before);
            // The text is refilled for each run, so the empty text expected after MainMenu must
            // come from that switch.
            u.gameUI.chestRewardText->text = "50 coins";
            u.SwitchUImode(c.mode);
            for (auto& [name, w] : ModeWidgets(u)) {
                // For InGame, gameUI.UI must be on and winUI.UI off, while waveUI.UI is in neither
                // list and must equal the starting state.
                bool expected = contains(c.shown, name) ? true : contains(c.hidden, name) ? false : before;
                // activeSelf reads the widget's own flag, so a hidden parent does not affect the
                // result.
                EXPECT_EQ(w->activeSelf(), expected) << name;
            }
            EXPECT_EQ(u.gameUI.chestRewardText->text, c.mode == UIMode::MainMenu ? "" : "50 coins");
        }
}

// A level in the first scene: a game manager and its hero with 1000 maximum health.
struct HeroInLevel {
    // Needs a loaded world. There is no destructor: the hero and the manager stay in the world
    // when this struct goes out of scope, so a test that leaves the level must destroy them
    // itself.
    HeroInLevel() {
        engine::GameObject* hero = engine::GameObject::Create("Hero");
        player = hero->AddComponent<Player>();
        player->cProps->maxHealth = 1000;
        player->baseProperties.health = 1000;
        // The player is assigned before the step below, so the manager already has its hero when
        // its first frame runs.
        engine::GameObject::Create("GameManager")->AddComponent<GameManager>()->player = player;
        // The level starts: the hero takes the saved stats and the manager puts the HUD in the
        // level's mode. Tests set up the hero's state after that.
        engine::World::current()->Step();
    }
    Player* player;
};

// The tests read 1 as the overlay being shown and 0 as it being cleared.
int BloodState(UIManager& u) { return u.gameUI.blood->GetInteger("State"); }

TEST(UIManager, AHitShowsTheBloodOverlayForFiftyOneFrames) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    boot.world.Step();
    HeroInLevel level;
    UIManager& u = boot.ui();
    u.ShowBlood();
    EXPECT_EQ(BloodState(u), 1);
    EXPECT_TRUE(u.gameUI.hit);
    // ShowBlood takes effect at once, without a step. The overlay then holds through 50 steps, and
    // the 51st clears both the state and the hit flag.
    StepFrames(boot.world, 50);
    EXPECT_EQ(BloodState(u), 1);
    EXPECT_TRUE(u.gameUI.hit);
    boot.world.Step();
    EXPECT_EQ(BloodState(u), 0);
    EXPECT_FALSE(u.gameUI.hit);
    // Entering the level's mode clears the overlay without touching the hit flag.
    u.ShowBlood();
    u.SwitchUImode(UIMode::InGame);
    EXPECT_EQ(BloodState(u), 0);
    EXPECT_TRUE(u.gameUI.hit);
}

TEST(UIManager, LowHealthKeepsTheOverlayOnAndRestartsItEveryFiftyOneFrames) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    boot.world.Step();
    HeroInLevel level;
    UIManager& u = boot.ui();
    level.player->baseProperties.health = 100;  // exactly a tenth counts as low
    std::vector<int> states;
    for (int i = 0; i < 53; ++i) {
        boot.world.Step();
        states.push_back(BloodState(u));
    }
    // Index 50 is the 51st frame, the only one with the overlay off; low health turns it on again
    // in frame 52. Frames 52 and 53 are therefore the first two of the new count.
    for (int i = 0; i < 53; ++i) EXPECT_EQ(states[i], i == 50 ? 0 : 1) << "frame " << i + 1;
    // Low health drives the overlay without setting the hit flag.
    EXPECT_FALSE(u.gameUI.hit);

    // The counter is shared: after 20 low frames and healing, the next hit lasts 31 frames.
    StepFrames(boot.world, 18);  // 20 frames since the counter was reset
    level.player->baseProperties.health = 1000;
    u.ShowBlood();
    // With 20 of the 51 frames already counted, 31 remain: the overlay holds for 30 more and goes
    // off on the next.
    StepFrames(boot.world, 30);
    EXPECT_EQ(BloodState(u), 1);
    boot.world.Step();
    EXPECT_EQ(BloodState(u), 0);
}

TEST(UIManager, OutsideALevelTheBloodOverlayIsLeftAlone) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    boot.ui().ShowBlood();
    // No hero or game manager exists here, so even 60 frames, more than the usual 51, must not end
    // the overlay.
    StepFrames(boot.world, 60);
    EXPECT_EQ(BloodState(boot.ui()), 1);
    EXPECT_TRUE(boot.ui().gameUI.hit);
}

// A hero hurt, or low on health, when the level is left: the start screen and the main menu show
// no injury, and the next level's first hit lasts its full 51 frames.
TEST(UIManager, TheMenuModesClearTheBloodOverlayLeftByALevel) {
    for (UIMode mode : {UIMode::MainMenu, UIMode::Play})
        for (float health : {1000.0f, 50.0f}) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", health " + std::to_string(health));
            // Each combination of mode and health gets its own world and data folder, so no
            // overlay or frame count carries over from the previous one.
            BootWorld boot;
            HALVEX_NEED_CONTENT(boot);
            boot.Load();
            boot.world.Step();
            UIManager& u = boot.ui();
            {
                HeroInLevel level;
                level.player->baseProperties.health = health;
                u.ShowBlood();
                // Stopping after 20 frames leaves the count partway. If the mode switch kept it,
                // the next level's hit would end after 31 frames instead of 51.
                StepFrames(boot.world, 20);
                ASSERT_EQ(BloodState(u), 1);
                // The level is left: its objects go, then the menu's scene switches the mode.
                engine::Object::Destroy(GameManager::instance->gameObject());
                engine::Object::Destroy(level.player->gameObject());
                boot.world.Step();
            }
            u.SwitchUImode(mode);
            EXPECT_EQ(BloodState(u), 0);
            EXPECT_FALSE(u.gameUI.hit);
            // The overlay must also stay off over time, including after the run in which the
            // departed hero had only 50 health.
            StepFrames(boot.world, 60);
            EXPECT_EQ(BloodState(u), 0);
            HeroInLevel next;
            u.ShowBlood();
            StepFrames(boot.world, 50);
            EXPECT_EQ(BloodState(u), 1) << "the next hit counts its frames afresh";
            boot.world.Step();
            EXPECT_EQ(BloodState(u), 0);
        }
}

TEST(UIManager, MenuCountersShowTheSavedBalancesAndTheHudTheLevelsCopy) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    boot.world.Step();
    HeroInLevel level;
    UIManager& u = boot.ui();
    // This is a reference into the live record, so the assignments below change the saved balances
    // themselves.
    Props& saved = *boot.dm().data->playerProperties;
    saved.coin = 1234;
    saved.gen = 56;
    saved.healthPortionAmount = 7;
    saved.manaPortionAmount = 8;
    boot.dm().data->tokenAmount = 9;
    *level.player->cProps = saved;
    // Only the hero's copy changes after it was taken from the record, so 99 on the HUD and 1234
    // in the menus show which source each counter reads.
    level.player->cProps->coin = 99;
    level.player->cProps->exp = 5;
    level.player->cProps->nextExp = 20;
    // Health of 250 out of 1000 and experience of 5 out of 20 both fill a quarter of their bars.
    // The maximum health now comes from the saved record, because the copy above replaced the
    // hero's own.
    level.player->baseProperties.health = 250;
    u.SetPlayer(level.player);
    u.UpdatePlayerUI();
    boot.world.Step();

    const std::pair<TextRef, std::string> texts[] = {
        {u.mainMenuUI.coinAmount, "1234"},
        {u.mainMenuUI.shop_coinAmount, "1234"},
        {u.luckySpinUI.goldTextUI, "1234"},
        {u.mainMenuUI.genAmount, "56"},
        {u.mainMenuUI.shop_genAmount, "56"},
        {u.luckySpinUI.gemTextUI, "56"},
        {u.mainMenuUI.healthPortionAmount, "7"},
        {u.mainMenuUI.shop_health_amount, "7"},
        {u.mainMenuUI.manaPortionAmount, "8"},
        {u.mainMenuUI.shop_mana_amount, "8"},
        {u.luckySpinUI.tokenTextUI, "9"},
        {u.mainMenuUI.shop_token_amount, "9"},
        {u.gameUI.coinAmmount, "99"},
        {u.gameUI.healthPortionAmmount, "7"},
        {u.gameUI.manaPortionAmmount, "8"},
        {u.gameUI.levelAmmount, "1"},
    };
    for (const auto& [text, value] : texts) EXPECT_EQ(text->text, value) << text->gameObject()->transform()->Path();
    EXPECT_FLOAT_EQ(u.gameUI.healthBar->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(u.gameUI.expBar->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(u.gameUI.manaBar->fillAmount(), 1.0f);
}

TEST(UIManager, HudToggleRecentresTheJoystick) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    UIManager& u = boot.ui();
    u.ToggleInGameUI(true);
    EXPECT_TRUE(u.gameUI.UI->activeSelf());
    auto* stick = u.gameUI.js->GetComponent<engine::Joystick>();
    engine::Rect r = u.gameUI.js->GetComponent<engine::RectTransform>()->ScreenRect();
    stick->OnPointerDown(r.center());
    stick->OnDrag(r.center() + engine::Vector2{r.width * 0.4f, 0});
    // The stick must really be off centre here, or the zero expected after the next toggle would
    // prove nothing.
    ASSERT_GT(stick->Horizontal(), 0.5f);
    // The HUD is already on, so this shows that recentring does not depend on it having been
    // hidden.
    u.ToggleInGameUI(true);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    u.ToggleInGameUI(false);
    EXPECT_FALSE(u.gameUI.UI->activeSelf());
}

int SavesLogged(const BootWorld& boot) {
    int n = 0;
    // The comparison adds 1 for a line that holds the text and 0 otherwise. Callers compare with
    // an earlier count, because start-up may have logged saves of its own.
    for (const std::string& line : QKLogger::instance->lines()) n += line.find("Data saved to") != std::string::npos;
    return n;
}

TEST(UIManager, TheMainMenuBecomingActiveShowsTheMenuAndDropsTheLoadingScreens) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    UIManager& u = boot.ui();
    boot.world.Step();
    int saves = SavesLogged(boot);
    // These three start opposite to what the main menu must leave, so the checks after the step
    // see real changes.
    Show(u.loadingUI.UI, true);
    Show(u.gameUI.bossUI, true);
    Show(u.mainMenuUI.fade, false);
    u.LoadMenu(false);
    // The simple loading screen appears within the call, while the scene changes only in the
    // following step.
    EXPECT_TRUE(u.mainMenuUI.simpleLoading->activeSelf());
    boot.world.Step();
    ASSERT_EQ(boot.scene(), "MainMenu");
    EXPECT_FALSE(u.loadingUI.UI->activeSelf());
    EXPECT_TRUE(u.mainMenuUI.fade->activeSelf());
    EXPECT_TRUE(u.mainMenuUI.UI->activeSelf());
    EXPECT_FALSE(u.gameUI.bossUI->activeSelf());
    EXPECT_FALSE(u.mainMenuUI.simpleLoading->activeSelf());
    EXPECT_EQ(SavesLogged(boot), saves);  // LoadMenu(false) does not save

    u.LoadMenu(true);
    // The save is logged before LoadMenu returns, so no step is needed.
    EXPECT_EQ(SavesLogged(boot), saves + 1);
}

TEST(UIManager, NextLevelButtonMovesToTheNextLevelAndSavesOrReturnsToTheMenu) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    boot.world.Step();
    DataManager& dm = boot.dm();
    UIManager& u = boot.ui();
    dm.currentChapter = dm.data->chapters[0];
    dm.currentLevel = dm.currentChapter->levels[0];
    int saves = SavesLogged(boot);
    u.LoadNextLevel();
    EXPECT_EQ(dm.currentLevel, dm.currentChapter->levels[1]);
    EXPECT_EQ(dm.currentLevel->levelName, "RiverCrossing");
    EXPECT_EQ(SavesLogged(boot), saves + 1);

    dm.currentLevel = dm.currentChapter->levels[3];  // the chapter's last level
    // With no level left in the chapter, the current level stays, the data is still saved, and the
    // next step ends in the main menu.
    u.LoadNextLevel();
    EXPECT_EQ(dm.currentLevel, dm.currentChapter->levels[3]);
    EXPECT_EQ(SavesLogged(boot), saves + 2);
    boot.world.Step();
    EXPECT_EQ(boot.scene(), "MainMenu");
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
