/*
 * Switches panels, refreshes counters and passes button presses on to the hero, the level's events
 * or the save data. Each frame Update copies the saved balances into the menus and advances the
 * blood overlay; the other work starts from a button, a scene event or another class. The object
 * outlives scene changes, so it takes down its loading indicators itself when the menu arrives or
 * a load fails. The HUD shows the hero's working properties and the menus show the saved ones, so
 * code that changes a balance must pick the right set.
 */
#include "game/managers/UIManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/media/Screen.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Joystick.h"
#include "game/characters/Player.h"
#include "game/economy/LuckySpinManager.h"
#include "game/economy/SpellStyleBtn.h"
#include "game/managers/DataManager.h"
#include "game/managers/GameManager.h"
#include "game/managers/LoadingUI.h"

namespace Halvex::v1::Managers {

using Characters::Player;

engine::Ref<UIManager> UIManager::instance;

HALVEX_REGISTER_RECORD(UIManager::LevelSelectionUI, "UIManager.LevelSelectionUI") { HALVEX_FIELDS(UI); }

HALVEX_REGISTER_RECORD(UIManager::LoadingUI, "UIManager.LoadingUI") { HALVEX_FIELDS(baseBg, UI, bgs); }

HALVEX_REGISTER(UIManager, engine::Behaviour) {
    HALVEX_FIELDS(gameUI, loseUI, winUI, mainMenuUI, levelSelectionUI, natInformationUI, playerUpgradeUI, menuUI,
                  respawnUI, upgradeUI, waveUI, luckySpinUI, buySpellStyleUI, infoUI, currentNetEvent, fadeInFadeOutUI,
                  loadingUI, oneTimeTalkUI, cinameticUI, s, player, dataManager, spellStyleBtn, playUI, bloodUICounter);

    HALVEX_METHODS(ToggleInGameUI, UpdatePlayerUI, ShowBlood, CheckBloodUI, SetPlayer, LoadMenu, LoadMenuFirst,
                   LoadNextLevel, LoadChallenge, EnterLuckySpin, Play, PlayerAttackInput, PlayerRollingInput, UseSpell,
                   UseMana, UseHealth, PullBlock, ReleaseBlock, PullCrossArrow, ReleaseCrossBow, ShowManaWarning,
                   ShowItemUI, ChallengeFailed, Respawn, AcceptGirlChallenge, ClainReward, OneTimeTalkNext,
                   OneTimeTalkSkip, NextNetInformation, HideNetInformationUI, EnterTagiRoom, ExitTagiRoom, PutStick,
                   StopCinematicVideo, SkipCinematicVideo, BuySpellStype, ShowReward, Collect);
}

namespace {

// The HUD's context buttons act on the event registered for them, when there is one.
void Activate(const engine::Ref<ContextEvent>& event) {
    if (event) event->Activate();
}

}  // namespace

void UIManager::Awake() { instance = this; }

void UIManager::Start() {
    // Cached once: LoadMenu's save, LoadNextLevel and the menu counters do nothing if there is no
    // data manager at this point, while Respawn and the purchases look the instance up at each
    // press.
    dataManager = DataManager::instance;
    engine::SceneManager::OnActiveSceneChanged(
        this, [this](const std::string&, const std::string& to) { OnActiveSceneChanged(to); });
    engine::SceneManager::OnSceneLoadFailed(
        this, [this](const std::string& name, const std::string&) { OnSceneLoadFailed(name); });
    DontDestroyOnLoad(gameObject());
}

void UIManager::Update() {
    UpdateMenuCounters();
    // Each call advances the overlay's counter by one, so a second call in the same frame would
    // halve the time a hit stays visible.
    CheckBloodUI();
}

// A mode touches just the widgets it lists and leaves the others as they are. InGame, for example,
// does not close the wave or lucky spin panels, so a caller coming from one of those must hide it
// separately.
void UIManager::SwitchUImode(UIMode uIMode) {
    switch (uIMode) {
        case UIMode::MainMenu:
            Show(winUI.UI, false);
            Show(gameUI.UI, false);
            Show(mainMenuUI.UI, true);
            Show(loseUI.UI, false);
            Show(levelSelectionUI.UI, false);
            Show(respawnUI.UI, false);
            Show(waveUI.UI, false);
            Show(luckySpinUI.UI, false);
            Show(mainMenuUI.playUI, false);
            Show(gameUI.girlUI, false);
            Show(gameUI.bossUI, false);
            // What a level may have left on the HUD is cleared here, because the same canvas
            // serves the next level too.
            Show(gameUI.chestRewardUI, false);
            SetText(gameUI.chestRewardText, "");
            Show(gameUI.pullButton, false);
            ClearBlood();
            break;
        case UIMode::InGame:
            Show(winUI.UI, false);
            Show(gameUI.UI, true);
            Show(mainMenuUI.UI, false);
            Show(loseUI.UI, false);
            Show(respawnUI.UI, false);
            SetState(gameUI.blood, GameUI::BloodClip::Hidden);
            break;
        case UIMode::Win:
            Show(winUI.UI, true);
            Show(gameUI.UI, false);
            Show(mainMenuUI.UI, false);
            break;
        case UIMode::Lose: break;
        case UIMode::VideoPlay: Show(gameUI.UI, false); break;
        // Leaves none of these panels showing, the HUD included; InGame mode or ToggleInGameUI
        // brings the HUD back.
        case UIMode::Play:
            Show(winUI.UI, false);
            Show(gameUI.UI, false);
            Show(mainMenuUI.UI, false);
            Show(loseUI.UI, false);
            Show(levelSelectionUI.UI, false);
            Show(respawnUI.UI, false);
            Show(waveUI.UI, false);
            Show(luckySpinUI.UI, false);
            ClearBlood();
            break;
    }
}

// A menu shows no injury: the overlay of a hit or of low health in the level left behind goes,
// and the next level's first hit counts its frames afresh.
void UIManager::ClearBlood() {
    SetState(gameUI.blood, GameUI::BloodClip::Hidden);
    gameUI.hit = false;
    bloodUICounter = 0;
}

void UIManager::ToggleInGameUI(bool value) {
    Show(gameUI.UI, value);
    // The `true` extends the search to inactive objects, so the stick is found even if hiding the
    // HUD has just switched it off.
    if (gameUI.js)
        if (auto* stick = gameUI.js->GetComponentInChildren<engine::Joystick>(true)) stick->ResetJoystick();
}

// Reads the hero given to SetPlayer and does nothing until there is one with properties. Current
// health lives in the character's base properties while its maximum is in cProps, so both must
// belong to the same hero for the bar to be right.
void UIManager::UpdatePlayerUI() {
    if (!player || !player->cProps) return;
    const Player::CharacterProperties& p = *player->cProps;
    SetFill(gameUI.healthBar, player->baseProperties.health / p.maxHealth);
    SetFill(gameUI.manaBar, p.mana / p.maxMana);
    SetFill(gameUI.expBar, p.exp / p.nextExp);
    SetText(gameUI.levelAmmount, std::to_string(p.level));
    SetText(gameUI.coinAmmount, std::to_string(p.coin));
    SetText(gameUI.manaPortionAmmount, std::to_string(p.manaPortionAmount));
    SetText(gameUI.healthPortionAmmount, std::to_string(p.healthPortionAmount));
}

// Reads the saved properties, not the hero's working copy. Because it runs each frame,
// BuySpellStype and Collect can change a balance without refreshing any text themselves.
void UIManager::UpdateMenuCounters() {
    if (!dataManager || !dataManager->data || !dataManager->data->playerProperties) return;
    const DataManager::Data& d = *dataManager->data;
    const Player::CharacterProperties& p = *d.playerProperties;
    SetText(mainMenuUI.coinAmount, std::to_string(p.coin));
    SetText(mainMenuUI.genAmount, std::to_string(p.gen));
    SetText(mainMenuUI.shop_genAmount, std::to_string(p.gen));
    SetText(mainMenuUI.shop_coinAmount, std::to_string(p.coin));
    SetText(luckySpinUI.goldTextUI, std::to_string(p.coin));
    SetText(luckySpinUI.gemTextUI, std::to_string(p.gen));
    SetText(luckySpinUI.tokenTextUI, std::to_string(d.tokenAmount));
    SetText(mainMenuUI.manaPortionAmount, std::to_string(p.manaPortionAmount));
    SetText(mainMenuUI.healthPortionAmount, std::to_string(p.healthPortionAmount));
    SetText(mainMenuUI.shop_mana_amount, std::to_string(p.manaPortionAmount));
    SetText(mainMenuUI.shop_health_amount, std::to_string(p.healthPortionAmount));
    SetText(mainMenuUI.shop_token_amount, std::to_string(d.tokenAmount));
}

// Leaves the counter alone, so a second hit does not restart the time: one that lands when the
// counter is at 30 sees the overlay go 21 frames later.
void UIManager::ShowBlood() {
    SetState(gameUI.blood, GameUI::BloodClip::Shown);
    gameUI.hit = true;
}

// A hit keeps the overlay on for 51 frames; at or below a tenth of the maximum health it stays
// on and is switched off for one frame in every 51, which restarts its animation. Both share
// one counter, reset only when it passes 50.
void UIManager::CheckBloodUI() {
    if (!GameManager::instance) return;
    Player* hero = GameManager::LevelHero();
    if (!hero || !hero->cProps) return;
    float health = hero->baseProperties.health;
    float maxHealth = hero->cProps->maxHealth;
    // The limit itself counts as low: with a maximum of 100, health 10 takes the lower branch and
    // 11 the upper one.
    if (health > maxHealth / 10) {
        if (!gameUI.hit) return;
        if (++bloodUICounter > kBloodFrames) {
            SetState(gameUI.blood, GameUI::BloodClip::Hidden);
            gameUI.hit = false;
            bloodUICounter = 0;
        }
    } else {
        ++bloodUICounter;
        // Shown is set on every low-health frame and overridden below on the frame the counter
        // reaches 51. The next frame sets it again, which makes the one-frame gap.
        SetState(gameUI.blood, GameUI::BloodClip::Shown);
        if (bloodUICounter > kBloodFrames) {
            SetState(gameUI.blood, GameUI::BloodClip::Hidden);
            bloodUICounter = 0;
        }
    }
}

// This reference feeds the HUD bars, the attack, the roll and the crossbow. Spells, mana, health
// and the block ask GameManager for the level's hero at each press instead.
void UIManager::SetPlayer(Player* hero) { player = hero; }

// Only the menu's arrival is handled; after a change to another scene the loading indicators are
// left as they are. The fade, which Play switches off, is shown again here.
void UIManager::OnActiveSceneChanged(const std::string& to) {
    if (to != "MainMenu") return;
    Show(loadingUI.UI, false);
    Show(mainMenuUI.fade, true);
    SwitchUImode(UIMode::MainMenu);
    if (mainMenuUI.simpleLoading && mainMenuUI.simpleLoading->activeSelf()) Show(mainMenuUI.simpleLoading, false);
}

// The loading indicators went up for a scene that will not come: take them down and give the
// player back the screen they left (the menu, when the load started there).
void UIManager::OnSceneLoadFailed(const std::string& name) {
    Show(mainMenuUI.simpleLoading, false);
    Show(loadingUI.UI, false);
    const engine::SceneManager::ActiveScene here = engine::SceneManager::GetActiveScene();
    // EnterLuckySpin swaps the menu for the spin panel before its scene has loaded, so a failed
    // load needs the whole mode set again, not just the indicators hidden.
    if (here.name == "MainMenu") SwitchUImode(UIMode::MainMenu);
    engine::Debug::LogWarning("Staying in " + here.name + ": scene '" + name + "' could not be loaded");
}

void UIManager::LoadMenu(bool saveData) {
    engine::SceneManager::LoadScene("MainMenu");
    // Stays up until OnActiveSceneChanged sees the menu or OnSceneLoadFailed reports that it will
    // not come.
    Show(mainMenuUI.simpleLoading, true);
    if (saveData && dataManager) dataManager->SaveData(false);
}

void UIManager::LoadMenuFirst() { engine::SceneManager::LoadScene("MainMenu"); }

void UIManager::LoadNextLevel() {
    if (!dataManager) return;
    std::shared_ptr<DataManager::Level> next = dataManager->NextLevel();
    if (!next) {
        engine::Debug::Log("No next level after " +
                           (dataManager->currentLevel ? dataManager->currentLevel->levelName : std::string("(none)")) +
                           "; back to the main menu");
        LoadMenu(true);
        return;
    }
    // Set before the scene is requested, so code that reads currentLevel during the load finds the
    // level being opened.
    dataManager->currentLevel = next;
    engine::SceneManager::LoadScene(next->levelName);
    dataManager->SaveData(false);
}

void UIManager::LoadChallenge() {
    engine::SceneManager::LoadScene("Wave Terrain");
    Show(mainMenuUI.simpleLoading, true);
}

void UIManager::EnterLuckySpin() {
    Show(mainMenuUI.UI, false);
    Show(luckySpinUI.UI, true);
    // Clears a message that an earlier visit may have left on the persistent canvas.
    Show(luckySpinUI.notenoughUI, false);
    engine::SceneManager::LoadScene("LuckySpin");
    Show(mainMenuUI.simpleLoading, true);
}

// Without a loading screen in the scene data the main menu opens at once.
void UIManager::Play() {
    // The `Managers::` prefix is needed: inside this class plain LoadingUI means the nested record
    // of widgets, which has no instance.
    if (Managers::LoadingUI* loading = Managers::LoadingUI::instance.get())
        loading->Show(2);
    else
        LoadMenuFirst();
    Show(mainMenuUI.fade, false);
    // The button belongs to the start screen; pressed once, it must not linger over the menu and
    // the levels on the persistent canvas.
    Show(mainMenuUI.playBtn, false);
}

void UIManager::PlayerAttackInput() {
    if (player) player->AttackInput();
}
void UIManager::PlayerRollingInput() {
    if (player) player->RollingInput();
}
void UIManager::UseSpell(int index) {
    if (Player* hero = GameManager::LevelHero()) hero->UseSpellInput(index);
}
void UIManager::UseMana() {
    if (Player* hero = GameManager::LevelHero()) hero->UseMana();
}
void UIManager::UseHealth() {
    if (Player* hero = GameManager::LevelHero()) hero->UseHealth();
}
void UIManager::PullBlock() {
    if (Player* hero = GameManager::LevelHero()) hero->PullBlockInput();
}
void UIManager::ReleaseBlock() {
    if (Player* hero = GameManager::LevelHero()) hero->ReleasePullBlockInput();
}
void UIManager::PullCrossArrow() {
    if (player) player->PullCrossBow();
}
void UIManager::ReleaseCrossBow() {
    if (player) player->ReleaseCrossBow();
}

// The widget is taken by value so that the coroutine keeps its own copy across the wait; a
// reference parameter could outlive what it refers to.
engine::Coroutine UIManager::HideAfter(Widget widget, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    Show(widget, false);
}

// Each call starts its own timer. If the warning is shown at 0 s and again at 0.4 s, the first
// timer hides it at 1.0 s and the second finds it already hidden at 1.4 s.
void UIManager::ShowManaWarning() {
    Show(gameUI.manaWarning, true);
    StartCoroutine(HideAfter(gameUI.manaWarning, kManaWarningSeconds));
}

void UIManager::ShowItemUI() {
    Show(gameUI.itemUI, true);
    StartCoroutine(HideAfter(gameUI.itemUI, kItemSeconds));
}

void UIManager::ChallengeFailed() {
    Show(gameUI.challengeFailedUI, true);
    StartCoroutine(HideAfter(gameUI.challengeFailedUI, kChallengeFailedSeconds));
}

// The price is checked before anything changes, so a refused respawn leaves the hero and the
// balances untouched. After that the order matters: the hero first takes over the kept properties,
// then is refilled from them, and pays last.
void UIManager::Respawn() {
    GameManager* g = GameManager::instance.get();
    DataManager* dm = DataManager::instance.get();
    Player* hero = GameManager::LevelHero();
    if (!g || !hero || !dm || !dm->data || !dm->data->playerProperties) return;
    Player::CharacterProperties& saved = *dm->data->playerProperties;
    if (saved.coin < g->spawnCost) {
        Show(loseUI.ErrorUI, true);
        engine::Debug::Log("Not enough coin !!");
        return;
    }
    hero->transform()->SetPosition(g->playerRespawnPoint);
    // Comes before the refill and the payment, so that both land on the properties the hero goes
    // on with and not on the ones being replaced.
    if (g->currentState) hero->cProps = g->currentState;
    hero->cProps->mana = hero->cProps->maxMana;
    // Health and damage are restored through the character GameManager holds, so this has to
    // happen before that reference is cleared below.
    if (Characters::Character* character = g->currentPlayerCharacter.get()) {
        character->baseProperties.health = hero->cProps->maxHealth;
        character->baseProperties.damage = hero->cProps->baseDamage;
    }
    hero->state = Player::State::Idle;
    hero->GuardAfterRespawn();
    // Switched on only after the move, so the controller starts from the respawn point.
    if (auto* mover = hero->GetComponent<engine::CharacterController>()) mover->SetEnabled(true);
    g->currentPlayerCharacter = nullptr;
    g->currentState = nullptr;
    SwitchUImode(UIMode::InGame);
    g->deadByTrap = false;
    // The member pointer names the balance to lower. The saved coins were checked above, and the
    // save that follows must come after this call to carry the price.
    dm->LowerLiveAndSaved(*hero->cProps, &Player::CharacterProperties::coin, g->spawnCost);
    dm->SaveData(true);
    // Removes the message of an earlier attempt that lacked the coins.
    Show(loseUI.ErrorUI, false);
}

void UIManager::AcceptGirlChallenge() {
    if (GameManager* g = GameManager::instance.get()) Activate(g->girlEvent);
    // The offer closes whether or not an event was registered to receive the answer.
    Show(gameUI.girlUI, false);
}

// Adds to the hero's working properties and does not save. The HUD returns and the panel closes
// even when there was no hero or no readable reward.
void UIManager::ClainReward() {
    Player* hero = GameManager::LevelHero();
    if (hero && hero->cProps && gameUI.girlEventReward) {
        // The companion writes a whole number there; anything else adds nothing.
        try {
            // stoi reads the leading number and ignores what follows, so "50 x" adds 50. Text
            // without a leading number, or a number too large for an int, throws before the
            // addition and leaves the coins unchanged.
            hero->cProps->coin += std::stoi(gameUI.girlEventReward->text);
        } catch (const std::exception&) {
            engine::Debug::LogWarning("Unreadable challenge reward: " + gameUI.girlEventReward->text);
        }
    }
    ToggleInGameUI(true);
    Show(gameUI.girlUI_Complete, false);
}

void UIManager::OneTimeTalkNext() {
    if (GameManager* g = GameManager::instance.get()) Activate(g->currentOneTimeTalkEvent);
}

void UIManager::OneTimeTalkSkip() {
    GameManager* g = GameManager::instance.get();
    // Skipping goes to Dismiss, where OneTimeTalkNext uses Activate; with no talk registered
    // neither does anything.
    if (ContextEvent* talk = g ? g->currentOneTimeTalkEvent.get() : nullptr) talk->Dismiss();
}

// Without a conversation nobody else would answer the button, so the dialog is closed here and the
// HUD brought back.
void UIManager::NextNetInformation() {
    if (currentNetEvent)
        currentNetEvent->Activate();
    else
        HideNetInformationUI();
}

void UIManager::HideNetInformationUI() {
    ToggleInGameUI(true);
    Show(natInformationUI.UI, false);
}

void UIManager::EnterTagiRoom() {
    if (GameManager* g = GameManager::instance.get()) Activate(g->tagiEvent);
}

void UIManager::ExitTagiRoom() {
    if (GameManager* g = GameManager::instance.get()) Activate(g->exitTagiEvent);
}

void UIManager::PutStick() {
    if (GameManager* g = GameManager::instance.get()) Activate(g->twoDoorEvent);
}

void UIManager::PlayCinameticVideo(std::shared_ptr<engine::VideoClip> clip) {
    if (engine::RenderTexture* surface = cinameticUI.renderTexture.get()) {
        // No frame of an earlier video may show before the new one's first.
        std::vector<uint8_t>& pixels = surface->pixels();
        // Four bytes make one pixel, three of colour and one of alpha, and 255 makes the black
        // opaque. The `i + 3` test keeps the last write inside the buffer: with 10 bytes the loop
        // handles 0 and 4 and stops at 8.
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
            pixels[i + 3] = 255;
        }
        surface->MarkChanged();
        surface->width = engine::Screen::width();
        surface->height = engine::Screen::height();
    }
    Show(cinameticUI.UI, true);
    engine::VideoPlayer* video = cinameticUI.videoPlayer.get();
    if (!video) return;
    video->clip = std::move(clip);
    video->Play();
    // Reaching the end of the clip closes the surface by the same route as the skip button.
    video->loopPointReached.Add(this, [this](engine::VideoPlayer*) { StopCinematicVideo(); });
}

void UIManager::StopCinematicVideo() {
    Show(cinameticUI.UI, false);
    if (engine::VideoPlayer* video = cinameticUI.videoPlayer.get()) {
        // Drops the player's hold on the clip, so its memory need not stay in use between videos.
        video->clip = nullptr;
        video->Stop();
    }
    if (engine::RenderTexture* surface = cinameticUI.renderTexture.get()) {
        // The idle surface is kept tiny; PlayCinameticVideo gives it the screen's size again
        // before the next clip.
        surface->width = 10;
        surface->height = 10;
        surface->Release();
    }
}

void UIManager::SkipCinematicVideo() { StopCinematicVideo(); }

void UIManager::BuySpellStype() {
    // The button is stored as a plain behaviour. The cast yields null both when none was tapped
    // and when the object is of another type, and either way nothing happens.
    auto* button = dynamic_cast<SpellStyleBtn*>(spellStyleBtn.get());
    if (!button) return;
    bool* owned = button->OwnedFlag();
    int* price = button->Price();
    DataManager* dm = DataManager::instance.get();
    // A style without an ownership flag or a price skips the purchase but still reaches the
    // button's refresh below.
    if (owned && price && dm && dm->data && dm->data->playerProperties) {
        // A reference into the saved properties, so the subtraction below changes the balance that
        // SaveData then writes.
        int& coin = dm->data->playerProperties->coin;
        if (coin < *price) {
            Show(buySpellStyleUI.notEnoughCoinUI, true);
        } else {
            *owned = true;
            Show(buySpellStyleUI.UI, false);
            coin -= *price;
            dm->SaveData(false);
        }
    }
    button->UpdateButton();
}

// Must run before Collect, which sets the amount shown here back to zero.
void UIManager::ShowReward() {
    auto* spin = Utilities::LuckySpinManager::instance.get();
    if (!spin) return;
    SetText(luckySpinUI.goldText,
            std::to_string(spin->rewardAmount) + Utilities::LuckySpinItem::RewardSuffix(spin->collectedType));
    Show(luckySpinUI.achievementUI, true);
}

void UIManager::Collect() {
    auto* spin = Utilities::LuckySpinManager::instance.get();
    DataManager* dm = DataManager::instance.get();
    if (spin && dm && dm->data && dm->data->playerProperties) {
        Player::CharacterProperties& p = *dm->data->playerProperties;
        using Type = Utilities::LuckySpinItem::Type;
        // Small and large packages share a branch because rewardAmount already carries the size;
        // the type only selects the balance.
        switch (spin->collectedType) {
            case Type::CoinSmallPackage:
            case Type::CoinLargePackage: p.coin += spin->rewardAmount; break;
            case Type::HealthPortion: p.healthPortionAmount += spin->rewardAmount; break;
            case Type::ManaPortion: p.manaPortionAmount += spin->rewardAmount; break;
            case Type::Token: dm->data->tokenAmount += spin->rewardAmount; break;
            case Type::GemSmallPackage:
            case Type::GemLargePackage: p.gen += spin->rewardAmount; break;
        }
        // With the amount at zero, a second press before the next spin adds nothing.
        spin->rewardAmount = 0;
    }
    Show(luckySpinUI.achievementUI, false);
}

}  // namespace Halvex::v1::Managers
