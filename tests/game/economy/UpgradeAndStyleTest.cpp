/*
 * Tests stat upgrades, the camera toggle and spell style purchases in the shipped main menu, on a
 * fresh default save for each world. An upgrade takes its battle point at once, shows a preview,
 * and changes and saves the stat after a delay. A style button selects an owned style; for another
 * it opens the dialog and leaves itself with the UI manager, where BuySpellStype completes or
 * refuses the sale. Checks against Saved() read the file, not the live data.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/economy/PlayerUpgrade.h"
#include "game/economy/SpellStyleBtn.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace Halvex::v1::Economy::test {
namespace {

using UI::PlayerUpgrade;

TEST(PlayerUpgrade, APointIsSpentAtOnceAndTheStatRisesAndIsSaved1Point5SecondsLater) {
    struct Case {
        const char* name;
        void (PlayerUpgrade::*upgrade)();
        // Pointers to members let one test body run all three upgrades; the preview and label
        // texts rest on the default save's 1000 health, 23 damage and 1000 mana.
        Managers::TextRef Managers::PlayerUpgradeUI::*text;
        const char* preview;
        const char* after;
        engine::Ref<engine::Text> PlayerUpgrade::*button;
        const char* label;  // the button's, before and after the upgrade
        const char* labelAfter;
    };
    const Case cases[] = {
        {"health", &PlayerUpgrade::UpgradeHealth, &Managers::PlayerUpgradeUI::healthAmount,
         "HP-1000<color=Lime>+30</color>", "HP-1030", &PlayerUpgrade::healthButtonText, "Health 1000 \u2192 1030",
         "Health 1030 \u2192 1060"},
        {"damage", &PlayerUpgrade::UpgradeDamage, &Managers::PlayerUpgradeUI::damageAmount,
         "Dmg-23<color=Lime>+3</color>", "Dmg-26", &PlayerUpgrade::damageButtonText, "Damage 23 \u2192 26",
         "Damage 26 \u2192 29"},
        {"mana", &PlayerUpgrade::UpgradeMana, &Managers::PlayerUpgradeUI::manaAmount,
         "Mana-1000<color=Lime>+10</color>", "Mana-1010", &PlayerUpgrade::manaButtonText, "Mana 1000 \u2192 1010",
         "Mana 1010 \u2192 1020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EconomyWorld w("MainMenu");
        HALVEX_NEED_CONTENT(w.boot);
        w.props().battlePoint = 1;
        w.Steps(1);
        engine::GameObject* indicator = w.ui().mainMenuUI.kingPointIndicator.get();
        EXPECT_TRUE(indicator->activeSelf());
        PlayerUpgrade& up = *PlayerUpgrade::instance;
        up.ToggleShop();
        EXPECT_EQ((up.*c.button)->text, c.label);
        const Props before = w.props();
        (up.*c.upgrade)();
        (up.*c.upgrade)();  // ignored while the first runs
        EXPECT_EQ(w.props().battlePoint, 0);
        EXPECT_EQ((w.ui().playerUpgradeUI.*c.text)->text, c.preview);
        // At 60 frames a second 1.5 s is 90 frames: after 1 + 88 no stat has changed yet, and the
        // 90th applies it.
        w.Steps(1);
        EXPECT_FALSE(indicator->activeSelf()) << "the indicator goes off before the stat is applied";
        w.Steps(88);
        EXPECT_EQ(w.props().maxHealth + w.props().baseDamage + w.props().maxMana,
                  before.maxHealth + before.baseDamage + before.maxMana);
        w.Steps(1);
        EXPECT_EQ((w.ui().playerUpgradeUI.*c.text)->text, c.after);
        EXPECT_EQ((up.*c.button)->text, c.labelAfter);
        const Props& saved = *w.Saved().playerProperties;
        EXPECT_EQ(saved.battlePoint, 0);
        // The gains 30, 3 and 10 differ, so the sum also tells which stat rose.
        EXPECT_EQ(
            saved.maxHealth - before.maxHealth + saved.baseDamage - before.baseDamage + saved.maxMana - before.maxMana,
            c.name == std::string("health")   ? 30
            : c.name == std::string("damage") ? 3
                                              : 10);
    }
}

TEST(PlayerUpgrade, TheThreeUpgradesRunSideBySideAndWithoutPointsNothingHappens) {
    EconomyWorld w("MainMenu");
    HALVEX_NEED_CONTENT(w.boot);
    PlayerUpgrade& up = *PlayerUpgrade::instance;
    // Without a point the call must neither start the delay nor write the preview.
    up.UpgradeHealth();
    EXPECT_FALSE(up.healthUpgrading);
    EXPECT_NE(w.ui().playerUpgradeUI.healthAmount->text, "HP-1000<color=Lime>+30</color>");
    // Two points pay for the first two calls; the third finds 0, so damage stays at 23.
    w.props().battlePoint = 2;
    up.UpgradeHealth();
    up.UpgradeMana();
    up.UpgradeDamage();  // no point left
    EXPECT_EQ(w.props().battlePoint, 0);
    // 90 frames are enough only if both delays run at once; one after the other would take 180.
    w.Steps(90);
    EXPECT_EQ(w.props().maxHealth, 1030);
    EXPECT_EQ(w.props().maxMana, 1010);
    EXPECT_EQ(w.props().baseDamage, 23);
}

TEST(PlayerUpgrade, LeavingTheMenuDuringTheDelayStillAppliesAndSavesTheUpgrade) {
    EconomyWorld w("MainMenu");
    HALVEX_NEED_CONTENT(w.boot);
    w.props().battlePoint = 2;
    PlayerUpgrade::instance->UpgradeHealth();
    PlayerUpgrade::instance->UpgradeMana();
    w.Steps(20);
    // Only 20 of the 90 frames have passed, so the change of scene itself has to apply both
    // upgrades, and the save is read with no further step.
    w.boot.world.LoadSceneNow("LuckySpin");
    const Props& saved = *w.Saved().playerProperties;
    EXPECT_EQ(saved.battlePoint, 0);
    EXPECT_EQ(saved.maxHealth, 1030);
    EXPECT_EQ(saved.maxMana, 1010);
    EXPECT_EQ(w.props().maxHealth, 1030);
}

TEST(PlayerUpgrade, TheToggleBlendsTheCameraAndSwapsThePanels) {
    EconomyWorld w("MainMenu");
    HALVEX_NEED_CONTENT(w.boot);
    PlayerUpgrade& up = *PlayerUpgrade::instance;
    engine::GameObject* menu = w.ui().menuUI.UI.get();
    engine::GameObject* panel = w.ui().playerUpgradeUI.UI.get();
    up.ToggleShop();
    EXPECT_EQ(w.ui().playerUpgradeUI.healthAmount->text, "HP-1000");
    // Each frame closes a tenth of the gap to 1: after 8 frames the value is about 0.570, after 9
    // about 0.613. The limit of 60 ends the loop if the panel never shows.
    int frames = 0;
    while (!panel->activeSelf() && frames < 60) w.Steps(1), ++frames;
    EXPECT_EQ(frames, 9);  // 1 - 0.9^9 is the first value above 0.6
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(w.Find("ShopCamera/UpgradeCanvas")->activeInHierarchy());
    // After 69 frames in all the gap is 0.9^69, below 0.001 and well within the tolerance.
    w.Steps(60);
    EXPECT_NEAR(w.Find("ShopCamera")->GetComponent<engine::Animator>()->GetFloat("Blend"), 1.0f, 0.01f);
    up.ToggleShop();
    frames = 0;
    while (!menu->activeSelf() && frames < 60) w.Steps(1), ++frames;
    EXPECT_LT(up.cameraValue, 0.5f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(w.ui().playerUpgradeUI.remainPoint->text, "0 Points");
}

// Sets the position before the press, and gives both press and release frames in which the UI can
// see them.
void Tap(EconomyWorld& w, engine::Vector2 at) {
    engine::Input::SetPointer(at);
    engine::Input::SetPointerButton(true);
    w.Steps(2);
    engine::Input::SetPointerButton(false);
    w.Steps(2);
}

TEST(ShopActivator, ATapOnTheHutTogglesTheViewButNotThroughThePanelDrawnOverIt) {
    EconomyWorld w("MainMenu");
    HALVEX_NEED_CONTENT(w.boot);
    PlayerUpgrade& up = *PlayerUpgrade::instance;
    Tap(w, {900, 400});  // the hut, right of the camp
    EXPECT_TRUE(up.enterShop);
    // The camera needs these frames to move, so that the hut comes to lie behind the panel.
    w.Steps(60);
    Tap(w, {640, 400});  // the upgrade panel, with the hut right behind it
    // A tap that went through would toggle the view back and make this false.
    EXPECT_TRUE(up.enterShop);
    engine::Input::Reset();
}

// spell and style count from 1, as in the scene's object names; the path must exist, as the found
// object is used directly.
SpellStyleBtn* Button(EconomyWorld& w, int spell, int style) {
    return w.Find("MenuCanvas/SpellStyles/Spell" + std::to_string(spell) + "/Style" + std::to_string(style))
        ->GetComponent<SpellStyleBtn>();
}

TEST(SpellStyleBtn, AnOwnedStyleIsSelectedAndAnotherOpensThePurchaseDialog) {
    EconomyWorld w("MainMenu");
    HALVEX_NEED_CONTENT(w.boot);
    w.Find("MenuCanvas/SpellStyles")->SetActive(true);
    Managers::BuySpellStyleUI& dialog = w.ui().buySpellStyleUI;
    SpellStyleBtn* owned = Button(w, 3, 1);
    SpellStyleBtn* style3 = Button(w, 3, 3);
    EXPECT_TRUE(owned->unlock);
    EXPECT_FALSE(style3->unlock);
    // Moved off style 1 first, so that the click makes a visible change.
    w.data().spell3StyleIndex = 2;
    owned->Click();
    EXPECT_EQ(w.data().spell3StyleIndex, 1);
    EXPECT_EQ(w.Saved().spell3StyleIndex, 1);
    EXPECT_FALSE(dialog.UI->activeSelf());

    style3->Click();
    EXPECT_TRUE(dialog.UI->activeSelf());
    EXPECT_EQ(dialog.cost->text, "3000");
    EXPECT_EQ(dialog.currentCoin->text, "You have 2300 coins");
    EXPECT_EQ(w.ui().spellStyleBtn.get(), style3);

    // Short of coins: the dialog stays with its message; nothing is charged or saved.
    w.ui().BuySpellStype();
    EXPECT_TRUE(dialog.notEnoughCoinUI->activeSelf());
    EXPECT_TRUE(dialog.UI->activeSelf());
    EXPECT_FALSE(w.data().spell3Style->style3);
    EXPECT_EQ(w.Saved().playerProperties->coin, 2300);
}

TEST(SpellStyleBtn, ExactlyThePriceBuysTheStyleWithoutSelectingIt) {
    EconomyWorld w("MainMenu");
    HALVEX_NEED_CONTENT(w.boot);
    w.Find("MenuCanvas/SpellStyles")->SetActive(true);
    w.props().coin = 1500;
    SpellStyleBtn* style2 = Button(w, 2, 2);
    style2->Click();
    w.ui().BuySpellStype();
    EXPECT_EQ(w.props().coin, 0);
    EXPECT_TRUE(style2->unlock);
    EXPECT_EQ(style2->image->sprite, style2->sprites[0]);
    EXPECT_FALSE(w.ui().buySpellStyleUI.UI->activeSelf());
    DataManager::Data saved = w.Saved();
    EXPECT_TRUE(saved.spell2Style->style2);
    // Buying leaves the selection at 1; only the next click moves it to 2.
    EXPECT_EQ(saved.spell2StyleIndex, 1);
    style2->Click();  // now owned: selects it
    EXPECT_EQ(w.Saved().spell2StyleIndex, 2);
}

TEST(SpellStyleBtn, NumbersOutsideOneToThreeMatchNoStyle) {
    EconomyWorld w("MainMenu");
    HALVEX_NEED_CONTENT(w.boot);
    SpellStyleBtn* button = Button(w, 1, 2);
    // No owned flag belongs to style 4, so OwnedFlag() gives null; the click shows no price and
    // the purchase leaves the 2300 coins alone.
    button->styleID = 4;
    button->unlock = false;
    button->UpdateButton();
    EXPECT_EQ(button->OwnedFlag(), nullptr);
    button->Click();
    EXPECT_EQ(w.ui().buySpellStyleUI.cost->text, "");
    w.ui().BuySpellStype();
    EXPECT_EQ(w.props().coin, 2300);
}

}  // namespace
}  // namespace Halvex::v1::Economy::test
