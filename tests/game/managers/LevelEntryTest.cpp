/*
 * Opens a level through a LevelEntry by chapter and level name, and checks which level and chapter
 * the data manager then holds as current.
 */
#include <gtest/gtest.h>

#include "ManagersTestSupport.h"
#include "game/managers/LevelEntry.h"

namespace Halvex::v1::Managers::test {
namespace {

TEST(LevelEntry, MakesTheConfiguredLevelCurrentAndIgnoresAnUnknownOne) {
    DataManagerWorld w;
    w.dm->checkUpgradeURL = "http://127.0.0.1:9/";
    w.Start();
    auto* entry = engine::GameObject::Create("Entry")->AddComponent<LevelEntry>();
    entry->chapterName = "C";
    // Chapter C exists, so only the level name is unknown here.
    entry->levelName = "Nowhere";
    entry->Open();
    EXPECT_EQ(w.dm->currentLevel, nullptr);
    entry->levelName = "C2";
    entry->Open();
    ASSERT_NE(w.dm->currentLevel, nullptr);
    EXPECT_EQ(w.dm->currentLevel, w.dm->data->chapters[2]->levels[1]);
    EXPECT_EQ(w.dm->currentChapter, w.dm->data->chapters[2]);
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
