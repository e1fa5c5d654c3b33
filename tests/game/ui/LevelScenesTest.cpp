/*
 * Loads the level scenes one after another in a booted world and checks what they contain. The
 * first test sets each level's checkpoint quests against the table below and against the texts the
 * main menu's level buttons hold, then looks for the prefab manager's effects. The second compares
 * the health bars' orientation with the main camera. Both need the game content and step the world
 * after each load before looking anything up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/media/Camera.h"
#include "game/ai/HealthBar.h"
#include "game/events/CheckPoint.h"
#include "game/managers/PrefabManager.h"
#include "game/ui/LevelObject.h"
#include "tests/game/managers/ManagersTestSupport.h"

namespace Halvex::v1::Managers::test {
namespace {

using Events::CheckPoint;

// The quests of each level's checkpoint: time target in minutes, health target in percent.
struct LevelQuests {
    const char* level;
    int minutes;
    int health;
};
// Order matters: the first test matches row i to the i-th level met when walking the default
// data's chapters, so a new level must be inserted at the same position here.
constexpr LevelQuests kLevels[] = {
    {"TrainingGround", 3, 50}, {"RiverCrossing", 4, 40}, {"StoneGate", 5, 60}, {"NatSayarShrine", 6, 30},
    {"EscortPath", 5, 50},     {"HogRidge", 4, 40},      {"PayitPeak", 8, 30}, {"SunkenHall", 6, 50},
    {"TwinGates", 5, 60},      {"LastStand", 7, 40},
};

CheckPoint* FindCheckPoint() {
    auto all = engine::Object::FindObjectsOfType<CheckPoint>();
    return all.empty() ? nullptr : all.front();
}

TEST(LevelScenes, EveryLevelOfTheDefaultDataHasItsCheckpointQuestsAndEffects) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load([](DataManager& dm) { dm.checkUpgradeURL = "http://127.0.0.1:9/"; });
    boot.world.Step();
    // The quests as the play dialog words them, which the win panel ticks or crosses.
    boot.world.LoadScene("MainMenu");
    boot.world.Step();
    // Filled while the main menu is loaded and kept by value, so the level loop can compare texts
    // after other scenes have been loaded.
    std::map<std::string, UI::LevelObject::Quest> worded;
    for (UI::LevelObject* button :
         boot.Find("MenuCanvas/LevelSelection")->GetComponentsInChildren<UI::LevelObject>(true))
        worded[button->levelName] = button->quest;
    std::vector<std::string> named;
    for (const auto& chapter : boot.dm().data->chapters)
        for (const auto& level : chapter->levels) named.push_back(level->levelName);
    // Stops the test on a mismatch, since the loop indexes kLevels by position in the data.
    ASSERT_EQ(named.size(), std::size(kLevels));
    for (size_t i = 0; i < named.size(); ++i) {
        SCOPED_TRACE(named[i]);
        EXPECT_EQ(named[i], kLevels[i].level);
        boot.world.LoadScene(named[i]);
        boot.world.Step();
        ASSERT_EQ(boot.scene(), named[i]);
        CheckPoint* cp = FindCheckPoint();
        ASSERT_NE(cp, nullptr);
        ASSERT_EQ(cp->quests.size(), 2u);
        EXPECT_EQ(cp->quests[0].questType, CheckPoint::Quest::QuestType::Time);
        EXPECT_EQ(cp->quests[0].timeQuestSetting.targetMinute, kLevels[i].minutes);
        EXPECT_EQ(cp->quests[1].questType, CheckPoint::Quest::QuestType::HealthRemain);
        EXPECT_EQ(cp->quests[1].healthRemainQuestSetting.remainPercent, kLevels[i].health);
        // Checked first because operator[] would insert an empty quest for a missing name.
        ASSERT_EQ(worded.count(named[i]), 1u);
        EXPECT_EQ(worded[named[i]].quest1, cp->quests[0].Describe());
        EXPECT_EQ(worded[named[i]].quest2, cp->quests[1].Describe());
        // The third text has no entry in cp->quests; it is a fixed constant.
        EXPECT_EQ(worded[named[i]].quest3, CheckPoint::kReachQuest);
        PrefabManager* prefabs = PrefabManager::instance.get();
        ASSERT_NE(prefabs, nullptr);
        EXPECT_TRUE(prefabs->explodeVFX && prefabs->lvlUpVFX && prefabs->damageText && !prefabs->hitEffects.empty());
    }
}

// A bar is a thin plate: its face is seen when its thinnest axis points along the view.
TEST(LevelScenes, EnemyHealthBarsShowTheirFaceToTheCamera) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load([](DataManager& dm) { dm.checkUpgradeURL = "http://127.0.0.1:9/"; });
    boot.world.Step();
    int bars = 0;
    for (const LevelQuests& level : kLevels) {
        SCOPED_TRACE(level.level);
        boot.world.LoadScene(level.level);
        for (int i = 0; i < 3; ++i) boot.world.Step();
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        for (AI::HealthBar* bar : engine::Object::FindObjectsOfType<AI::HealthBar>()) {
            if (!bar->bar) continue;
            SCOPED_TRACE(bar->transform()->Path());
            engine::Vector3 s = bar->bar->localScale();
            // For a scale of (1, 0.1, 0.02), y is not the smaller of y and z, so forward is taken,
            // and x is too large to replace it.
            engine::Vector3 thin = s.y <= s.z ? engine::Vector3::up() : engine::Vector3::forward();
            if (s.x < std::min(s.y, s.z)) thin = engine::Vector3::right();
            engine::Vector3 face = bar->bar->rotation() * thin;
            // The absolute value accepts either side of the plate; 0.9 allows a tilt of roughly 25
            // degrees.
            EXPECT_GT(std::abs(engine::Vector3::Dot(face, cam->transform()->forward())), 0.9f);
            ++bars;
        }
    }
    // Without this, scenes holding no bars would pass unchecked.
    EXPECT_GT(bars, 0);
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
