/*
 * Checks a checkpoint that ends a level: coming near makes it glow, coming closer starts a count
 * that leads to the win, and the win rates the quests, unlocks what follows and fills the win
 * panel. CheckPointWorld builds that scene and starts it; tests move the hero with HeroAt and then
 * step frames, since nothing reacts to a move until a step runs. The quest rules are also tested
 * on their own, without a checkpoint. Results are read from the level data held by the data
 * manager and from the panel's texts.
 */
#include <gtest/gtest.h>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioService.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "game/events/CheckPoint.h"
#include "tests/game/characters/HeroTestSupport.h"

namespace Halvex::v1::test {
namespace {

using Events::CheckPoint;
using Quest = CheckPoint::Quest;

Quest TimeQuest(int minute, int second) {
    Quest q;
    q.questType = Quest::QuestType::Time;
    q.timeQuestSetting = {minute, second};
    return q;
}

Quest HealthQuest(int percent) {
    Quest q;
    q.questType = Quest::QuestType::HealthRemain;
    q.healthRemainQuestSetting.remainPercent = percent;
    return q;
}

// The hero's fixture level with a checkpoint 20 units ahead, a current level "L1" of chapter
// "A" followed by "L2", and chapter "B" after it, plus a win panel with three stars.
// The chapter table of the fixture's save: "L1" then "L2" in chapter "A", and chapter "B" after it.
std::shared_ptr<DataManager::Data> CheckPointData() {
    auto data = HeroData();
    auto chapterA = std::make_shared<DataManager::Chapter>();
    chapterA->chapterName = "A";
    chapterA->unlock = true;
    // Both levels are built with chapter "B", and the win test expects that chapter to be flagged
    // after "L1" although "L2" comes in between.
    chapterA->levels = {Managers::test::MakeLevel("L1", "L2", "B", "A"), Managers::test::MakeLevel("L2", "", "B", "A")};
    // Neither unlock nor flagUnlock is set here, so the win test can tell them apart: a win raises
    // flagUnlock and leaves unlock false.
    auto chapterB = std::make_shared<DataManager::Chapter>();
    chapterB->chapterName = "B";
    data->chapters = {chapterA, chapterB};
    data->music = true;
    return data;
}

// The hero's fixture level with a checkpoint 20 units ahead, "L1" as the current level, a win
// panel with three stars, and the hero's sound source with the music and sound switch on.
class CheckPointWorld {
public:
    // Builds the panel and the checkpoint dormant, starts the level, and only then picks the
    // current chapter and level. The quests are handed over before the start, in the order in
    // which they are rated and listed.
    explicit CheckPointWorld(std::vector<Quest> quests = {}) : h(CheckPointData()) {
        engine::GameObject* ui = h.ui->gameObject();
        winPanel = h.world.NewObject("Win", h.world.activeScene(), ui->transform());
        winPanel->SetActive(false);
        h.ui->winUI.UI = winPanel;
        engine::GameObject* info = h.world.NewObject("Info", h.world.activeScene(), winPanel->transform());
        h.ui->winUI.information = h.world.AddComponentDormant<engine::Text>(info);
        for (int i = 0; i < 3; ++i) {
            h.ui->winUI.stars.push_back(
                h.world.NewObject("Star" + std::to_string(i), h.world.activeScene(), winPanel->transform()));
            engine::GameObject* line =
                h.world.NewObject("Quest" + std::to_string(i), h.world.activeScene(), winPanel->transform());
            h.ui->winUI.quests.push_back(h.world.AddComponentDormant<engine::Text>(line));
            // Old text in each line lets the case without quests prove that a win empties the
            // lines it does not use.
            h.ui->winUI.quests.back()->text = "left over";
        }

        object = h.world.NewObject("CheckPoint", h.world.activeScene());
        // The same x and height as HeroAt uses, so the distance to the hero is simply the
        // difference in z: HeroAt(18) is 2 away and HeroAt(16) is 4 away.
        object->transform()->SetPosition({0, 1.1f, 20});
        renderer = h.world.AddComponentDormant<engine::MeshRenderer>(object);
        renderer->sharedMaterials = {engine::Material::Create("Glow")};
        cp = h.world.AddComponentDormant<CheckPoint>(object);
        // Within 6 units the checkpoint glows; within half of that, 3 units, the win count starts.
        cp->activateDistance = 6;
        cp->quests = std::move(quests);
        h.pending.push_back(object);
        h.world.AddComponentDormant(h.heroObject, engine::TypeOf<engine::AudioSource>());
        h.Start();
        // The data manager has read the save written from the same table by now.
        auto& chapters = h.dm->data->chapters;
        // Taken from the data manager after the start, so the tests change and check the levels
        // that a win works on, not the table the save was written from.
        l1 = chapters[0]->levels[0];
        l2 = chapters[0]->levels[1];
        chapterB = chapters[1];
        h.dm->currentChapter = chapters[0];
        h.dm->currentLevel = l1;
    }
    // Puts the hero at `z` on the way to the checkpoint.
    void HeroAt(float z) { h.heroObject->transform()->SetPosition({0, 1.1f, z}); }
    float Glow() { return renderer->material()->GetFloat(CheckPoint::kGlowProperty); }
    int StarsShown() const {
        int n = 0;
        for (const auto& s : h.ui->winUI.stars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    // Steps until the level is won; returns the frames taken, or -1.
    int StepsUntilWin(int limit = 400) {
        // Counts from 1, so the result is the number of frames stepped, including the one that
        // won. The -1 on running out of frames makes the callers' ASSERT_GT fail.
        for (int i = 1; i <= limit; ++i) {
            h.world.Step();
            if (cp->done()) return i;
        }
        return -1;
    }

    HeroWorld h;
    std::shared_ptr<DataManager::Level> l1, l2;
    std::shared_ptr<DataManager::Chapter> chapterB;
    engine::GameObject* winPanel = nullptr;
    engine::GameObject* object = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    CheckPoint* cp = nullptr;
};

TEST(CheckPointQuest, PassRulesAreStrictAndPercentIsTruncated) {
    struct Case {
        int minute, second, targetMinute, targetSecond;
        bool pass;
    };
    // The mixed pairs show that minutes and seconds are compared as one time: 3:10 misses a 2:30
    // target although 10 is less than 30, and 1:59 meets 2:00 although 59 is more than 0. An equal
    // time fails.
    for (const Case& c : {Case{2, 30, 2, 30, false}, Case{2, 29, 2, 30, true}, Case{3, 10, 2, 30, false},
                          Case{1, 59, 2, 0, true}, Case{2, 0, 2, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.minute) + ":" + std::to_string(c.second));
        Quest q = TimeQuest(c.targetMinute, c.targetSecond);
        // One call is one second, so 2:30 takes 150 calls and the seconds must carry into the
        // minutes at 60.
        for (int i = 0; i < c.minute * 60 + c.second; ++i) q.UpdateTimer();
        EXPECT_EQ(q.currentMinute, c.minute);
        EXPECT_EQ(q.currentSecond, c.second);
        EXPECT_EQ(q.PassTimeTarget(), c.pass);
    }

    // UpdatePercent takes no argument and follows the hero's health, so a started level with a
    // hero is needed here.
    HeroWorld h;
    h.Start();
    struct HealthCase {
        float health;
        int percent;
        bool pass;
    };
    // The percent column is the expected reading, while the target stays at 50. With a maximum of
    // 1000, 509 is 50.9 %, cut to 50 and so not above the target; 510 gives 51 and passes.
    for (const HealthCase& c : {HealthCase{500, 50, false}, HealthCase{510, 51, true}, HealthCase{509, 50, false},
                                HealthCase{1000, 100, true}}) {
        SCOPED_TRACE(c.health);
        h.hero->baseProperties.health = c.health;
        Quest q = HealthQuest(50);
        q.UpdatePercent();
        EXPECT_EQ(q.currentHealthPercent, c.percent);
        EXPECT_EQ(q.PassHealthPercent(), c.pass);
        q.UpdateTimer();  // a health quest keeps no clock
        EXPECT_EQ(q.currentSecond, 0);
    }
}

TEST(CheckPoint, EnteringWinsOnTheHundredAndFirstFrameEvenAfterLeavingAgain) {
    CheckPointWorld w;
    w.h.hero->wonEffect = engine::AudioClip::Silent("StingerWon", 4);
    // Held by reference, so clips started later show up in it without asking the service again.
    const auto& heard = w.h.world.GetService<engine::AudioService>().started();
    w.h.Steps(10);
    EXPECT_FALSE(w.cp->done());
    EXPECT_TRUE(w.h.ui->gameUI.UI->activeSelf());
    w.HeroAt(18);  // inside half the radius (3 of 6)
    w.h.Steps(1);
    EXPECT_FALSE(w.h.ui->gameUI.UI->activeSelf());
    w.HeroAt(0);  // and out again: the count goes on
    // The entering frame and these 99 make 100, one short of the win.
    w.h.Steps(99);
    EXPECT_FALSE(w.cp->done());
    EXPECT_FALSE(w.winPanel->activeSelf());
    EXPECT_FALSE(heard.contains("StingerWon"));
    w.h.Steps(1);
    EXPECT_TRUE(w.cp->done());
    EXPECT_TRUE(w.winPanel->activeSelf());
    ASSERT_TRUE(heard.contains("StingerWon")) << "the fanfare sounds with the win panel";
    EXPECT_EQ(heard.at("StingerWon").firstFrame, w.h.world.frameCount());
}

TEST(CheckPoint, GlowsTowardItsFullValueNearAndFadesAway) {
    CheckPointWorld w;
    w.h.Steps(5);
    EXPECT_FLOAT_EQ(w.Glow(), 0);
    w.HeroAt(16);  // within 6, not within 3
    w.h.Steps(1);
    // Each frame near the checkpoint closes this share of the gap to 1.3, so the first one gives
    // 1.3 * 0.8 / 60, about 0.0173. The steps shrink as the gap does: after 201 frames the glow is
    // about 1.21, still below 1.3.
    const float factor = 0.8f / 60;
    EXPECT_NEAR(w.Glow(), 1.3f * factor, 1e-6);
    w.h.Steps(200);
    float high = w.Glow();
    EXPECT_GT(high, 1.0f);
    EXPECT_LT(high, 1.3f);
    // 201 frames at 4 units would have been enough for a win, so glowing range alone does not
    // start the count.
    EXPECT_FALSE(w.cp->done());
    w.HeroAt(0);
    w.h.Steps(1);
    // Fading takes 2/60 of the current value in one frame, a larger share than the rise uses.
    EXPECT_NEAR(w.Glow(), high - high * (2.0f / 60), 1e-5);
}

// Met and Missed spell out a whole quest line, a coloured tick or cross followed by the text, so
// the comparison covers the markup as well as the wording.
std::string Met(const std::string& quest) { return "<color=#7ee07e>\u2713</color> " + quest; }
std::string Missed(const std::string& quest) { return "<color=#ff7070>\u2717</color> " + quest; }

// One star is for reaching the checkpoint and one more for each of the first two quests that
// passes, which gives 1 to 3. The line for reaching it follows the rated quests, so it comes third
// with two quests and first with none.
TEST(CheckPoint, WinRatesUnlocksAndWritesTheSummary) {
    struct Case {
        const char* name;
        std::vector<Quest> quests;
        int stars;
        std::vector<std::string> lines;  // the win panel's quest lines
    };
    const std::string reach = Met("Reach the checkpoint");
    // The hero's health is 1000 of 1000; the run takes a few seconds.
    const std::vector<Case> cases = {
        {"both pass",
         {TimeQuest(1, 0), HealthQuest(50)},
         3,
         {Met("Reach the checkpoint in under 1:00"), Met("Finish with more than 50 % health"), reach}},
        {"none pass",
         {TimeQuest(0, 1), HealthQuest(100)},
         1,
         {Missed("Reach the checkpoint in under 0:01"), Missed("Finish with more than 100 % health"), reach}},
        {"first only",
         {HealthQuest(99), TimeQuest(0, 1)},
         2,
         {Met("Finish with more than 99 % health"), Missed("Reach the checkpoint in under 0:01"), reach}},
        {"a third quest is never rated",
         {TimeQuest(0, 1), TimeQuest(0, 1), TimeQuest(9, 0)},
         1,
         {Missed("Reach the checkpoint in under 0:01"), Missed("Reach the checkpoint in under 0:01"), reach}},
        {"no quests", {}, 1, {reach, "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckPointWorld w(c.quests);
        w.h.gm->initialCoin = 2000;  // the hero carries 2300
        // Start's frame and these 179 make 180. The win comes 101 frames later, still far below
        // the one-minute target of the first case.
        w.h.Steps(179);              // 3 s in, so a 1 s target has passed
        w.HeroAt(19);
        ASSERT_EQ(w.StepsUntilWin(), 101);
        EXPECT_EQ(w.cp->stars(), c.stars);
        EXPECT_EQ(w.StarsShown(), c.stars);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(w.h.ui->winUI.quests[i]->text, c.lines[i]) << "line " << i + 1;
        EXPECT_EQ(w.l1->starCounts, c.stars);
        EXPECT_TRUE(w.l1->unlock);
        EXPECT_TRUE(w.l2->unlock);
        EXPECT_TRUE(w.chapterB->flagUnlock);
        EXPECT_FALSE(w.chapterB->unlock);
        EXPECT_EQ(w.h.ui->winUI.information->text, "Coin : 2000<color=Green>+300</color>\nTotal Exp : 0");
        // Changed after the win to show when the summary is written again: the old text stays for
        // 179 frames, and the 180th, three seconds after the win, shows the current coins without
        // the bonus.
        w.h.hero->cProps->coin = 2350;
        w.h.Steps(179);
        EXPECT_EQ(w.h.ui->winUI.information->text, "Coin : 2000<color=Green>+300</color>\nTotal Exp : 0");
        w.h.Steps(1);
        EXPECT_EQ(w.h.ui->winUI.information->text, "Coin : 2350\nTotal Exp : 0");
    }
}

TEST(CheckPoint, KeepsTheBetterStarCount) {
    for (int saved : {0, 2, 3}) {
        SCOPED_TRACE(saved);
        CheckPointWorld w({TimeQuest(1, 0), HealthQuest(99)});  // full health, fast: three stars
        w.l1->starCounts = saved;
        w.HeroAt(19);
        ASSERT_GT(w.StepsUntilWin(), 0);
        EXPECT_EQ(w.cp->stars(), 3);
        EXPECT_EQ(w.l1->starCounts, 3);
    }
    // The opposite direction: a run worth one star must not lower a saved three. A target of 0:00
    // can't be met, because the time has to be below it.
    CheckPointWorld w({TimeQuest(0, 0)});
    w.l1->starCounts = 3;
    w.HeroAt(19);
    ASSERT_GT(w.StepsUntilWin(), 0);
    EXPECT_EQ(w.cp->stars(), 1);
    EXPECT_EQ(w.l1->starCounts, 3);
}

TEST(CheckPoint, TheLastLevelOfTheDataUnlocksOnlyItself) {
    CheckPointWorld w;
    // Removes the link to chapter "B", so a win on "L2" has no chapter left to flag.
    w.l2->nextChapterName = "";
    w.h.dm->currentLevel = w.l2;
    w.HeroAt(19);
    ASSERT_GT(w.StepsUntilWin(), 0);
    EXPECT_TRUE(w.l2->unlock);
    // The win works on the data manager's current level; an earlier level in the table stays as it
    // was.
    EXPECT_FALSE(w.l1->unlock);
    EXPECT_FALSE(w.chapterB->flagUnlock);
}

TEST(CheckPoint, TheQuestClockStopsOnceTheLevelIsDone) {
    CheckPointWorld w({TimeQuest(5, 0)});
    w.h.Steps(120);  // frame 121: two seconds have passed
    EXPECT_EQ(w.cp->quests[0].currentSecond, 2);
    w.HeroAt(19);
    ASSERT_GT(w.StepsUntilWin(), 0);
    int at = w.cp->quests[0].currentSecond;
    // Three more seconds, which would add 3 to the clock if it were still running.
    w.h.Steps(180);
    EXPECT_EQ(w.cp->quests[0].currentSecond, at);
}

}  // namespace
}  // namespace Halvex::v1::test
