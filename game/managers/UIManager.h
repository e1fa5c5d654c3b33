#pragma once
// Owns every screen-space widget of the game through the records below, which the scene data
// wires to the widgets of the one persistent canvas. Other classes reach the widgets through
// `UIManager::instance` and show, hide or fill them themselves. The UI manager itself switches
// the coarse UI modes, refreshes the HUD and, every frame, the menus' balance counters, drives
// the blood overlay, reacts to the main menu becoming active, and carries the handlers the
// buttons are bound to (scene navigation and the hero's inputs).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/media/VideoClip.h"
#include "game/managers/ContextEvent.h"
#include "game/managers/UIRecords.h"

namespace Halvex::v1::Characters {
class Player;
}

namespace Halvex::v1::Managers {

class DataManager;

enum class UIMode { MainMenu = 0, InGame = 1, Win = 2, Lose = 3, VideoPlay = 4, Play = 5 };

class UIManager : public engine::Behaviour {
    HALVEX_TYPE(UIManager)
public:
    struct LevelSelectionUI {
        HALVEX_RECORD(LevelSelectionUI)
        Widget UI;
    };

    struct LoadingUI {
        HALVEX_RECORD(LoadingUI)
        ImageRef baseBg;
        Widget UI;
        std::vector<Picture> bgs;  // one becomes the background each time the screen shows
    };

    // The blood overlay's frame counter switches it off once it passes this: a hit shows the
    // overlay for 51 frames.
    static constexpr int kBloodFrames = 50;

    static engine::Ref<UIManager> instance;

    GameUI gameUI;
    LoseUI loseUI;
    WinUI winUI;
    MainMenuUI mainMenuUI;
    LevelSelectionUI levelSelectionUI;
    NatInformationUI natInformationUI;
    PlayerUpgradeUI playerUpgradeUI;
    MenuUI menuUI;
    RespawnUI respawnUI;
    UpgradeUI upgradeUI;
    WaveUI waveUI;
    LuckySpinUI luckySpinUI;
    BuySpellStyleUI buySpellStyleUI;
    InfoUI infoUI;
    // The conversation with a character whose dialog is open, written by that conversation.
    engine::Ref<ContextEvent> currentNetEvent;
    FadeInFadeOutUI fadeInFadeOutUI;
    LoadingUI loadingUI;
    OneTimeTalkUI oneTimeTalkUI;
    CinameticUI cinameticUI;
    // The chapter card tapped last.
    engine::Ref<engine::Behaviour> s;
    // The spell-style button tapped last.
    engine::Ref<engine::Behaviour> spellStyleBtn;
    // The level play dialog opened last.
    engine::Ref<engine::Behaviour> playUI;

    void SwitchUImode(UIMode uIMode);
    // Shows or hides the HUD and recentres its joystick, so no direction stays applied.
    void ToggleInGameUI(bool value);
    // Bars and counters of the HUD from the hero of the running level.
    void UpdatePlayerUI();
    void ShowBlood();
    void CheckBloodUI();
    void SetPlayer(Characters::Player* player);

    void LoadMenu(bool saveData);
    void LoadMenuFirst();
    // Makes the next level of the chapter the current one, opens it and saves; without a next
    // level it returns to the main menu (saving), so the win panel never leads nowhere.
    void LoadNextLevel();
    void LoadChallenge();
    void EnterLuckySpin();
    void Play();

    void PlayerAttackInput();
    void PlayerRollingInput();
    void UseSpell(int index);
    void UseMana();
    void UseHealth();
    void PullBlock();
    void ReleaseBlock();
    void PullCrossArrow();
    void ReleaseCrossBow();

    // Timed notices: each shows its widget and hides it after a fixed time; a second call does
    // not extend the first one's time.
    static constexpr float kManaWarningSeconds = 1.0f;
    static constexpr float kItemSeconds = 3.0f;
    static constexpr float kChallengeFailedSeconds = 2.0f;
    void ShowManaWarning();
    void ShowItemUI();
    void ChallengeFailed();

    // Revives the level's hero at its respawn point for the respawn price, taken from the saved
    // balance (a balance equal to the price is enough) and the hero's working copy, and saves.
    // Without enough saved coins only the lose panel's error shows.
    void Respawn();
    void AcceptGirlChallenge();
    // Adds the reward written in gameUI.girlEventReward to the hero's coins.
    void ClainReward();
    void OneTimeTalkNext();
    void OneTimeTalkSkip();
    // The next line of the open conversation with a character (which closes it after its last).
    void NextNetInformation();
    void HideNetInformationUI();
    void EnterTagiRoom();
    void ExitTagiRoom();
    void PutStick();
    // Plays `clip` full-screen on the cinematic surface, sized to the screen only while it plays.
    void PlayCinameticVideo(std::shared_ptr<engine::VideoClip> clip);
    void StopCinematicVideo();
    void SkipCinematicVideo();

    // Buys the style of `spellStyleBtn` for its coin price (a balance equal to the price is
    // enough) and saves; without enough coins the dialog stays open with its message. The button
    // is refreshed either way; buying does not select the style.
    void BuySpellStype();
    // The lucky spin's prize: the popup with the amount, and adding it to the saved balances
    // (not saved here: the next save, such as the end of the next spin, carries it).
    void ShowReward();
    void Collect();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void UpdateMenuCounters();
    void ClearBlood();
    void OnActiveSceneChanged(const std::string& to);
    void OnSceneLoadFailed(const std::string& name);
    engine::Coroutine HideAfter(Widget widget, float seconds);

    engine::Ref<Characters::Player> player;
    engine::Ref<DataManager> dataManager;
    int bloodUICounter = 0;
};

}  // namespace Halvex::v1::Managers
