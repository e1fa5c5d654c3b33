/*
 * Exercises the chapter screen, the chapter card and its level buttons in a small scene built in
 * code instead of a loaded one. SelectionWorld wires the objects while they are hidden; a test
 * then edits the chapter data, activates the screen or the card, and steps the world where a
 * delayed change is expected. Activation is when the screen and card read that data, so edits have
 * to come before it. Purchases are also checked in the save file.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "game/managers/UIManager.h"
#include "game/ui/LevelObject.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/LevelSelectionUI.h"
#include "game/ui/PlayUI.h"
#include "tests/game/managers/ManagersTestSupport.h"

namespace Halvex::v1::UI::test {
namespace {

using Managers::DataManager;
using Managers::UIManager;
using namespace Managers::test;

// Matches any part of a log line. The buying test relies on lines from an earlier world being
// gone: its last case expects no refusal message after two cases that logged one.
bool Logged(const std::string& text) {
    for (const std::string& line : engine::Debug::Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The data manager with the small configured record (chapters A, B, C; only C open and flagged)
// and a UI manager, plus a level-selection screen with one card for chapter `chapter` holding
// buttons for its levels, and a play dialog. The screen and the card start hidden.
class SelectionWorld {
public:
    explicit SelectionWorld(const std::string& chapter = "C") : w() {
        w.dm->checkUpgradeURL = "http://127.0.0.1:9/";  // refused: nothing leaves the scene
        engine::World& world = w.world;
        engine::GameObject* uiObject = world.NewObject("UI", world.activeScene());
        // Added dormant so that notEnoughGoldUI is set and the data manager has started before
        // Awaken brings the UI manager to life.
        ui = world.AddComponentDormant<UIManager>(uiObject);
        ui->mainMenuUI.notEnoughGoldUI = Child(uiObject, "NotEnoughGold", false);
        w.Start();
        world.Awaken(uiObject);

        screenObject = engine::GameObject::Create("Screen");
        // Hidden before the component is added, so the screen does not open until a test activates
        // it with its fields filled and the data prepared.
        screenObject->SetActive(false);
        screen = screenObject->AddComponent<LevelSelectionUI>();
        screen->blocker = Child(screenObject, "Blocker", false);
        // Pages and chosen marks start visible and flags start hidden, so the checks can tell that
        // the screen itself hid the other pages and raised the right flags.
        for (const char* name : {"A", "B", "C"})
            screen->chapters.push_back({name, Child(screenObject, std::string("Page") + name, true),
                                        Child(screenObject, std::string("Flag") + name, false),
                                        Child(screenObject, std::string("Chosen") + name, true)});

        engine::GameObject* dialogObject = Child(screenObject, "Dialog", false);
        dialog = dialogObject->AddComponent<Managers::PlayUI>();
        dialog->Title = Child(dialogObject, "Title", true)->AddComponent<engine::Text>();
        dialog->QuestText = Child(dialogObject, "Quests", true)->AddComponent<engine::Text>();

        cardObject = Child(screenObject, "Card", false);
        card = cardObject->AddComponent<LevelSelection>();
        card->chapterName = chapter;
        card->lockCover = Child(cardObject, "Lock", false);
        card->cover = Child(cardObject, "Cover", false);
        card->backBtn = Child(cardObject, "Back", false);
        card->levelSelectionUI = screen;
        // Only the matching chapter yields buttons, in saved order, so levelObjects[i] corresponds
        // to levels[i] of that chapter.
        for (const auto& saved : w.dm->data->chapters)
            if (saved->chapterName == chapter)
                for (const auto& level : saved->levels) {
                    engine::GameObject* button = Child(cardObject, level->levelName, false);
                    auto* lo = button->AddComponent<LevelObject>();
                    lo->levelName = level->levelName;
                    lo->chapaterName = chapter;
                    lo->title = "Title of " + level->levelName;
                    // The empty middle quest is deliberate input for the dialog test, which
                    // expects its line to be kept.
                    lo->quest = {"one", "", "three"};
                    lo->PlayUI = dialog;
                    lo->lockCover = Child(button, "Lock", false);
                    button->AddComponent<engine::Button>();
                    for (int s = 0; s < 3; ++s) lo->stars.push_back(Child(button, "Star" + std::to_string(s), false));
                    card->levelObjects.push_back(lo);
                }
    }
    // The active flag is set before returning, so components added to a child created inactive are
    // attached while it is hidden.
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name, bool active) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        g->SetActive(active);
        return g;
    }
    // Steps until the card's state differs from `from`; the frames taken, or -1.
    int FramesUntilStateLeaves(LevelSelection::State from, int limit = 60) {
        // Counting from 1 means a change during the first step returns 1. The limit keeps a card
        // that never changes from hanging the test, and the resulting -1 fails any comparison with
        // an expected count.
        for (int i = 1; i <= limit; ++i) {
            w.world.Step();
            if (card->state != from) return i;
        }
        return -1;
    }
    // The screen goes first: opening it leaves the blocker hidden, and showing the card then
    // raises it.
    void ShowCard() {
        screenObject->SetActive(true);
        cardObject->SetActive(true);
    }

    DataManagerWorld w;
    UIManager* ui = nullptr;
    engine::GameObject* screenObject = nullptr;
    LevelSelectionUI* screen = nullptr;
    Managers::PlayUI* dialog = nullptr;
    engine::GameObject* cardObject = nullptr;
    LevelSelection* card = nullptr;
};

// The page shown, with its tab marked, and only that one.
void ExpectChapterShown(const LevelSelectionUI& screen, const std::string& name) {
    for (const auto& entry : screen.chapters) {
        EXPECT_EQ(entry.UI->activeSelf(), entry.name == name) << entry.name;
        EXPECT_EQ(entry.chosen->activeSelf(), entry.name == name) << entry.name;
    }
}

TEST(LevelSelectionUI, OpeningShowsOneChapterAndFlagsFollowFlagUnlockNotUnlock) {
    SelectionWorld s;
    s.w.dm->data->chapters[0]->unlock = true;  // bought, not reached
    s.w.dm->data->chapters[1]->flagUnlock = true;
    s.screenObject->SetActive(true);
    ExpectChapterShown(*s.screen, "A");  // no level is open yet: the first chapter
    EXPECT_FALSE(s.screen->blocker->activeSelf());
    EXPECT_FALSE(s.screen->chapters[0].flag->activeSelf());
    EXPECT_TRUE(s.screen->chapters[1].flag->activeSelf());
    EXPECT_TRUE(s.screen->chapters[2].flag->activeSelf());
    s.screen->ShowChapter("B");
    // An unknown name must leave the current page alone rather than hide them all.
    s.screen->ShowChapter("Nowhere");
    ExpectChapterShown(*s.screen, "B");
}

// The screen opens where the player goes on: the chapter of the first open level not yet won,
// else of the last open level; a level in a chapter not bought is not open.
TEST(LevelSelectionUI, OpensOnTheChapterOfTheLevelToPlayNext) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> open;  // (chapter, level) unlocked
        std::vector<std::pair<int, int>> won;
        bool buyA;
        const char* shown;
    };
    // Indices 0, 1 and 2 stand for chapters A, B and C. In the third row A's first level is
    // unlocked but A is not bought, so the search passes over it and lands on C's first level.
    const Case cases[] = {
        {"the second level of C not yet won", {{2, 0}, {2, 1}}, {{2, 0}}, false, "C"},
        {"A comes first in chapter order", {{0, 0}, {2, 0}}, {}, true, "A"},
        {"A's level in a chapter not bought", {{0, 0}, {2, 0}}, {}, false, "C"},
        {"every open level won: the last one", {{0, 0}, {2, 0}}, {{0, 0}, {2, 0}}, true, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectionWorld s;
        auto& chapters = s.w.dm->data->chapters;
        // Clears stars from the configured record, so that just the levels listed in `won` count
        // as won; one star is enough for that.
        for (const auto& ch : chapters)
            for (const auto& level : ch->levels) level->starCounts = 0;
        chapters[0]->unlock = c.buyA;
        for (auto [ch, l] : c.open) chapters[ch]->levels[l]->unlock = true;
        for (auto [ch, l] : c.won) chapters[ch]->levels[l]->starCounts = 1;
        s.screenObject->SetActive(true);
        ExpectChapterShown(*s.screen, c.shown);
    }
}

TEST(LevelSelectionUI, ChoosingAnotherChapterShowsOnlyItsPage) {
    SelectionWorld s;
    s.screenObject->SetActive(true);
    // The screen already opens on A, so the first turn repeats the current choice; the later ones
    // move forward and then back.
    for (const char* name : {"A", "C", "B"}) {
        SCOPED_TRACE(name);
        s.screen->ShowChapter(name);
        ExpectChapterShown(*s.screen, name);
    }
}

TEST(LevelSelection, TheCardChangesStateOnlyAtTheEndOfItsTwelveFrameDelay) {
    SelectionWorld s;
    s.ShowCard();
    EXPECT_TRUE(s.screen->blocker->activeSelf());
    EXPECT_FALSE(s.card->lockCover->activeSelf());  // chapter C is open
    // Activation alone starts this first change, without a tap. The state names read backwards:
    // `on` is the card with its cover and back button up, `off` is the card opened onto its
    // levels.
    EXPECT_EQ(s.FramesUntilStateLeaves(LevelSelection::State::off), 12);
    EXPECT_TRUE(s.card->cover->activeSelf());
    EXPECT_TRUE(s.card->backBtn->activeSelf());

    // A second tap inside the delay still sees `on`, so it opens again rather than closing.
    s.card->Click();
    s.w.world.Step();
    s.card->Click();
    EXPECT_EQ(s.ui->s.get(), s.card);
    // The first tap's delay has one frame behind it, so 11 of its 12 remain.
    EXPECT_EQ(s.FramesUntilStateLeaves(LevelSelection::State::on), 11);
    EXPECT_FALSE(s.card->cover->activeSelf());
    EXPECT_FALSE(s.card->backBtn->activeSelf());
    // This is the second tap's own twelfth frame. Had it chosen its direction now instead of when
    // tapped, it would have found `off` and switched back to `on`.
    s.w.world.Step();
    EXPECT_EQ(s.card->state, LevelSelection::State::off);

    // Closing from `off` hides the dialog opened meanwhile.
    s.ui->playUI = s.dialog;
    // Together with the assignment above, this reproduces what a level button's Click leaves
    // behind, without needing an open level.
    s.dialog->gameObject()->SetActive(true);
    s.card->Click();
    EXPECT_EQ(s.FramesUntilStateLeaves(LevelSelection::State::off), 12);
    EXPECT_FALSE(s.dialog->gameObject()->activeSelf());

    s.card->Close();
    // Eleven frames leave Close one short of its delay, so the card must still be active; the next
    // step hides it and releases the blocker.
    for (int i = 0; i < 11; ++i) s.w.world.Step();
    EXPECT_TRUE(s.cardObject->activeSelf());
    s.w.world.Step();
    EXPECT_FALSE(s.cardObject->activeSelf());
    EXPECT_FALSE(s.screen->blocker->activeSelf());
}

TEST(LevelObject, LockedLevelsShowTheirLockAndTakeNoTapUnlockedOnesTheirStars) {
    SelectionWorld s;
    auto& levels = s.w.dm->data->chapters[2]->levels;
    levels[0]->unlock = true;
    levels[0]->starCounts = 2;
    s.ShowCard();
    // The card has to reach `on` before the tap, because a tap made earlier would act on `off` and
    // close instead of opening. The second wait lets the buttons, created hidden, appear.
    s.FramesUntilStateLeaves(LevelSelection::State::off);
    s.card->Click();
    s.FramesUntilStateLeaves(LevelSelection::State::on);
    LevelObject* c1 = s.card->levelObjects[0].get();
    LevelObject* c2 = s.card->levelObjects[1].get();
    EXPECT_TRUE(c1->gameObject()->activeSelf());
    EXPECT_FALSE(c1->lockCover->activeSelf());
    EXPECT_TRUE(c1->GetComponent<engine::Button>()->IsInteractable());
    EXPECT_TRUE(c2->gameObject()->activeSelf());
    EXPECT_TRUE(c2->lockCover->activeSelf());
    EXPECT_FALSE(c2->GetComponent<engine::Button>()->IsInteractable());
    // A count of 2 lights the stars at indices 0 and 1 and leaves index 2 dark.
    EXPECT_TRUE(c1->stars[0]->activeSelf());
    EXPECT_TRUE(c1->stars[1]->activeSelf());
    EXPECT_FALSE(c1->stars[2]->activeSelf());
    EXPECT_TRUE(Logged("C1"));
}

TEST(LevelObject, ATapMakesItsLevelCurrentAndFillsTheDialog) {
    SelectionWorld s;
    LevelObject* c2 = s.card->levelObjects[1].get();
    // Called straight on the component while screen and card are still hidden, so no frames need
    // stepping.
    c2->UpdateLevel();
    c2->Click();
    EXPECT_EQ(s.w.dm->currentChapter, s.w.dm->data->chapters[2]);
    EXPECT_EQ(s.w.dm->currentLevel, s.w.dm->data->chapters[2]->levels[1]);
    EXPECT_EQ(s.ui->playUI.get(), s.dialog);
    // activeSelf reads the dialog's own flag, which is why it can be true under a hidden screen.
    EXPECT_TRUE(s.dialog->gameObject()->activeSelf());
    EXPECT_EQ(s.dialog->Title->text, "Title of C2");
    EXPECT_EQ(s.dialog->QuestText->text, "- one\n- \n- three\n");
}

TEST(LevelSelection, BuyingNeedsMoreCoinsThanThePriceAndSaves) {
    struct Case {
        int coins;
        bool bought;
    };
    // The price itself is the boundary: 1000 coins are refused, and 1001 buy the chapter and leave
    // 1.
    for (const Case& c : {Case{1000, false}, Case{999, false}, Case{1001, true}}) {
        SCOPED_TRACE(c.coins);
        SelectionWorld s("B");  // price 1000, locked
        s.w.dm->data->playerProperties->coin = c.coins;
        s.ShowCard();
        EXPECT_TRUE(s.card->lockCover->activeSelf());
        // Read after the card is shown, so a difference later can come only from BuyChapter.
        const std::string before = Slurp(s.w.SaveFile());
        s.card->BuyChapter();
        EXPECT_EQ(s.w.dm->data->chapters[1]->unlock, c.bought);
        EXPECT_EQ(s.card->lockCover->activeSelf(), !c.bought);
        EXPECT_EQ(s.ui->mainMenuUI.notEnoughGoldUI->activeSelf(), !c.bought);
        EXPECT_EQ(Logged("Not enough gold to buy this Chapter !"), !c.bought);
        if (!c.bought) {
            EXPECT_EQ(Slurp(s.w.SaveFile()), before);  // nothing saved
            EXPECT_EQ(s.w.dm->data->playerProperties->coin, c.coins);
            continue;
        }
        // Parsed back from disk, since the checks above would also pass if the purchase had
        // changed only the data in memory.
        Data saved = ReadSave(s.w.SaveFile());
        EXPECT_TRUE(saved.chapters[1]->unlock);
        EXPECT_EQ(saved.playerProperties->coin, c.coins - 1000);
    }
}

}  // namespace
}  // namespace Halvex::v1::UI::test
