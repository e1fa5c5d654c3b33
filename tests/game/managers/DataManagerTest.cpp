/*
 * Runs the data manager against a temporary data folder and compares three things: the record in
 * memory, the file reread from disk, and the logged lines. The start-up cases cover a missing, a
 * valid, an unreadable and an unwritable file, with the developer switches set before Start
 * because that is when they are applied. Later cases follow the links between levels and chapters,
 * and check how a running hero's stats reach the saved record. Most of them start from
 * ConfiguredData, whose values differ from the new game's, so a reset can be told from an
 * untouched record.
 */
#include <gtest/gtest.h>

#include "ManagersTestSupport.h"
#include "engine/core/Time.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace Halvex::v1::Managers::test {
namespace {

using Characters::Player;

int UnlockedLevels(const Data& d) {
    int n = 0;
    for (const auto& c : d.chapters)
        for (const auto& l : c->levels) n += l->unlock;
    return n;
}

TEST(DataManager, FreshStartWritesTheNewGameDefaultsAndLogsEachStep) {
    DataManagerWorld w;
    w.Start();
    std::string path = w.SaveFile().string();
    // The exact count matters as much as the order, because LinesInOrder accepts extra lines
    // between the wanted ones.
    EXPECT_EQ(w.Lines().size(), 4u);
    EXPECT_TRUE(LinesInOrder(
        w.Lines(),
        {"<color=gray>Loading data from " + path + "</color>",
         "<color=red>Data file doesn't exit, current data will be overwitten by default one !!",
         "<color=yellow>properties set to default</color>", "<color=gray>Data saved to " + path + "</color>"}));
    ASSERT_TRUE(std::filesystem::exists(w.SaveFile()));
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);

    // The same expectations run on the live record and on the file read back, so a default that is
    // set but not written, or written but not set, fails.
    for (const Data& d : {*w.dm->data, ReadSave(w.SaveFile())}) {
        const Props& p = *d.playerProperties;
        EXPECT_FLOAT_EQ(p.runSpeed, 6.5f);
        EXPECT_FLOAT_EQ(p.lookSpeed, 40);
        EXPECT_FLOAT_EQ(p.pullSpeed, 2);
        EXPECT_FLOAT_EQ(p.attackExitTime, 0.6f);
        EXPECT_FLOAT_EQ(p.doDamageTime, 0.4f);
        EXPECT_EQ(p.level, 1);
        EXPECT_FLOAT_EQ(p.nextExp, 10);
        EXPECT_FLOAT_EQ(p.exp, 0);
        EXPECT_EQ(p.manaPortionAmount, 10);
        EXPECT_EQ(p.healthPortionAmount, 10);
        EXPECT_FLOAT_EQ(p.maxHealth, 1000);
        EXPECT_FLOAT_EQ(p.maxMana, 1000);
        EXPECT_FLOAT_EQ(p.mana, 1000);
        EXPECT_EQ(p.baseDamage, 23);
        // The configured record has 555 coins, so 2300 shows that the reset replaced them, while
        // the 7 tokens checked further down are the configured ones.
        EXPECT_EQ(p.coin, 2300);
        EXPECT_EQ(p.gen, 10);
        EXPECT_EQ(p.battlePoint, 0);
        EXPECT_EQ(d.spell1StyleIndex, 1);
        EXPECT_EQ(d.spell3StyleIndex, 1);
        // MakeStyle starts with style2 owned; a new game takes it back and leaves style1 as the
        // owned one.
        EXPECT_TRUE(d.spell2Style->style1);
        EXPECT_FALSE(d.spell2Style->style2);
        EXPECT_EQ(d.spell2Style->style3Cost, 3000);  // prices stay as configured
        EXPECT_TRUE(d.shadow && d.music && d.fog);
        EXPECT_EQ(d.resoValue, 2);
        EXPECT_EQ(d.shadowResoValue, 2);
        EXPECT_EQ(d.tokenAmount, 7);

        // Exactly the first level of the first two chapters; every star count back to 0; the
        // first chapter open and the others' flags as configured.
        EXPECT_EQ(UnlockedLevels(d), 2);
        EXPECT_TRUE(d.chapters[0]->levels[0]->unlock);
        EXPECT_TRUE(d.chapters[1]->levels[0]->unlock);
        for (const auto& c : d.chapters)
            for (const auto& l : c->levels) EXPECT_EQ(l->starCounts, 0) << l->levelName;
        EXPECT_TRUE(d.chapters[0]->unlock);
        EXPECT_FALSE(d.chapters[1]->unlock);
        EXPECT_TRUE(d.chapters[2]->unlock);
        EXPECT_TRUE(d.chapters[2]->flagUnlock);
        // C2 is the last level of the last chapter, so it has no successor of either kind, while
        // B1 ends chapter B and therefore names C.
        EXPECT_EQ(d.chapters[2]->levels[1]->nextLevelName, "");
        EXPECT_EQ(d.chapters[1]->levels[0]->nextChapterName, "C");
    }
}

TEST(DataManager, DeveloperSwitchesChangeOnlyMemoryUntilTheNextSave) {
    DataManagerWorld w;
    w.dm->godMode = true;
    w.dm->unlockAllLevel = true;
    w.Start();

    const Props& live = *w.dm->data->playerProperties;
    EXPECT_EQ(live.coin, 1000000000);
    EXPECT_EQ(live.baseDamage, 10000000);
    EXPECT_EQ(live.level, 99);
    EXPECT_FLOAT_EQ(live.maxMana, 1000000);
    EXPECT_FLOAT_EQ(live.maxHealth, 10000000);
    EXPECT_EQ(live.manaPortionAmount, 99);
    EXPECT_EQ(live.healthPortionAmount, 99);
    EXPECT_EQ(live.battlePoint, 99);
    EXPECT_FLOAT_EQ(live.mana, 1000);  // mana and gems keep their values
    EXPECT_EQ(live.gen, 10);
    for (const auto& c : w.dm->data->chapters)
        for (const auto& l : c->levels) {
            EXPECT_TRUE(l->unlock);
            EXPECT_EQ(l->starCounts, 3);
        }
    EXPECT_FALSE(w.dm->data->chapters[1]->unlock);  // a chapter not bought stays locked

    // The defaults were written before the switches were applied, so the file still has 2300 coins
    // and two open levels.
    Data onDisk = ReadSave(w.SaveFile());
    EXPECT_EQ(onDisk.playerProperties->coin, 2300);
    EXPECT_EQ(UnlockedLevels(onDisk), 2);

    // Saving writes the live record as it stands, so the values set by the switches become
    // permanent here.
    w.dm->SaveData(true);
    EXPECT_EQ(ReadSave(w.SaveFile()).playerProperties->coin, 1000000000);
}

TEST(DataManager, ExistingFileReplacesTheConfiguredDataAndGetsTheSwitches) {
    DataManagerWorld w;
    // ConfiguredData builds a new record on each call, so 4321 goes into the file only and the
    // manager's own record keeps 555 until the load replaces it.
    Data saved = *ConfiguredData();
    saved.playerProperties->coin = 4321;
    WriteSave(w.SaveFile(), saved);
    w.dm->unlockAllLevel = true;
    w.Start();
    EXPECT_TRUE(LinesInOrder(w.Lines(), {"Loading data from", "Data loaded from " + w.SaveFile().string()}));
    // Two lines mean that neither the reset to defaults nor a save took place, as each of those
    // logs a line of its own.
    EXPECT_EQ(w.Lines().size(), 2u);
    EXPECT_EQ(w.dm->data->playerProperties->coin, 4321);
    // All five levels count: A1, A2, B1, C1 and C2.
    EXPECT_EQ(UnlockedLevels(*w.dm->data), 5);
    EXPECT_FALSE(ReadSave(w.SaveFile()).chapters[0]->levels[1]->unlock);  // nothing was saved
}

TEST(DataManager, EraseOnLoadOverwritesAnExistingFileWithTheDefaults) {
    DataManagerWorld w;
    Data saved = *ConfiguredData();
    saved.playerProperties->coin = 4321;
    WriteSave(w.SaveFile(), saved);
    // The file is readable, so only this flag makes the start discard its 4321 coins and write the
    // default 2300.
    w.dm->EraseDataOnLoad = true;
    w.Start();
    EXPECT_TRUE(LinesInOrder(w.Lines(), {"<color=yellow>Data erase to default !! [Path]" + w.SaveFile().string(),
                                         "properties set to default", "Data saved to"}));
    EXPECT_EQ(w.Lines().size(), 3u);
    EXPECT_EQ(ReadSave(w.SaveFile()).playerProperties->coin, 2300);
}

TEST(DataManager, UnreadableFileLeavesTheConfiguredDataAndIsKeptAsideByTheNextSave) {
    DataManagerWorld w;
    const std::string garbage = "not a save file";
    Spit(w.SaveFile(), garbage);
    w.dm->godMode = true;
    w.Start();
    // This has to stop the test on failure, because the next line indexes the second entry.
    ASSERT_EQ(w.Lines().size(), 2u);
    EXPECT_NE(w.Lines()[1].find("<color=red>Cannot load data from file !!  [Reason] "), std::string::npos);
    // The scene's record, not reset to a new game, with the switches applied.
    EXPECT_EQ(w.dm->data->chapters[0]->levels[1]->starCounts, 2);
    EXPECT_EQ(w.dm->data->playerProperties->coin, 1000000000);
    // A failed load must leave the file's bytes alone, as they are the only copy until a save sets
    // them aside.
    EXPECT_EQ(Slurp(w.SaveFile()), garbage);

    w.dm->SaveData(true);
    EXPECT_EQ(Slurp(w.SaveFile().string() + ".bad"), garbage);
    EXPECT_EQ(ReadSave(w.SaveFile()).playerProperties->coin, 1000000000);
    // Only the first save sets the file aside.
    w.dm->SaveData(true);
    // By now the save file is a valid one; setting it aside again would overwrite the player's
    // original bytes in the .bad file.
    EXPECT_EQ(Slurp(w.SaveFile().string() + ".bad"), garbage);
}

TEST(DataManager, SaveFailureIsLoggedAndPlayGoesOn) {
    DataManagerWorld w;
    // A regular file stands where a parent folder is needed, so the data folder below it cannot be
    // created and the save has to fail. The override must be set before Start, which does the
    // first save.
    Spit(w.dir.File("blocker"), "a file where the data folder should be");
    engine::Storage::SetDataDirOverride(w.dir.File("blocker") / "data");
    w.Start();
    // The first three lines are those of a normal fresh start; the failure takes the place of the
    // fourth, "Data saved to".
    ASSERT_EQ(w.Lines().size(), 4u);
    EXPECT_NE(w.Lines()[3].find("<color=red>Cannot save data to file !!  [Reason] "), std::string::npos);
    EXPECT_EQ(w.dm->data->playerProperties->coin, 2300);
}

TEST(DataManager, NextLevelAndNextChapterFollowTheCurrentLevelsLinks) {
    DataManagerWorld w;
    auto& chapters = w.dm->data->chapters;
    // A second level named A2 in chapter A: lookups take the first.
    chapters[0]->levels.push_back(MakeLevel("A2", "", "", "A"));
    struct Case {
        const char* name;
        size_t chapter;
        std::shared_ptr<Level> current;
        std::shared_ptr<Level> nextLevel;
        std::shared_ptr<Chapter> nextChapter;
    };
    // The expected values are pointers into the live chapters, so the comparison is by identity.
    // That is what tells the first A2 from the second one, which has the same name.
    const Case cases[] = {
        {"next level in the chapter", 0, chapters[0]->levels[0], chapters[0]->levels[1], nullptr},
        {"last level names the next chapter", 0, chapters[0]->levels[1], nullptr, chapters[1]},
        {"a successor in another chapter is not found", 1, MakeLevel("X", "C1", "", "B"), nullptr, nullptr},
        {"unknown names", 0, MakeLevel("X", "Nowhere", "Nowhere", "A"), nullptr, nullptr},
        {"names compare exactly", 0, MakeLevel("X", "a2", "b", "A"), nullptr, nullptr},
        {"first of two equal names", 0, MakeLevel("X", "A2", "", "A"), chapters[0]->levels[1], nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The search for the next level stays inside the current chapter: with B current, the
        // successor C1 gives null although chapter C has a level of that name.
        w.dm->currentChapter = chapters[c.chapter];
        w.dm->currentLevel = c.current;
        EXPECT_EQ(w.dm->NextLevel(), c.nextLevel);
        EXPECT_EQ(w.dm->NextChapter(), c.nextChapter);
    }
    // The current chapter is still A here, so the null results come from the missing level alone.
    w.dm->currentLevel = nullptr;
    EXPECT_EQ(w.dm->NextLevel(), nullptr);
    EXPECT_EQ(w.dm->NextChapter(), nullptr);
}

// A level running with its hero, whose stats are a copy of the saved ones.
struct RunningLevel {
    // Build this after Start: the stats are copied at this moment, and before the start-up they
    // would be the configured 555 coins instead of 2300. The copy is a separate object, so later
    // changes to the hero do not reach the saved record by themselves.
    explicit RunningLevel(DataManagerWorld& w) {
        engine::GameObject* hero = engine::GameObject::Create("Hero");
        player = hero->AddComponent<Player>();
        player->cProps = std::make_shared<Props>(*w.dm->data->playerProperties);
        engine::GameObject* manager = engine::GameObject::Create("GameManager");
        manager->AddComponent<GameManager>()->player = player;
    }
    Player* player;
};

TEST(DataManager, SaveDataTakesTheHerosStatsOnlyWhenNotHandled) {
    DataManagerWorld w;
    w.Start();
    RunningLevel level(w);
    // The two records now differ in one field each: the hero has 2400 coins against 2300 saved,
    // and the saved record has 9 health potions against the hero's 10.
    level.player->cProps->coin += 100;                      // collected in the level
    w.dm->data->playerProperties->healthPortionAmount = 9;  // written by a potion's use

    // With true the saved record is written as it is, so the potion count of 9 survives and the
    // hero's 100 extra coins stay out of the file.
    w.dm->SaveData(true);
    Data onDisk = ReadSave(w.SaveFile());
    EXPECT_EQ(onDisk.playerProperties->healthPortionAmount, 9);
    EXPECT_EQ(onDisk.playerProperties->coin, 2300);
    EXPECT_NE(w.dm->data->playerProperties, level.player->cProps);

    // With false the hero's stats object itself becomes the saved one, which is why the file shows
    // 2400 and the pointers are equal afterwards.
    w.dm->SaveData(false);
    EXPECT_EQ(ReadSave(w.SaveFile()).playerProperties->coin, 2400);
    // From now on the saved stats are the hero's stats.
    ASSERT_EQ(w.dm->data->playerProperties, level.player->cProps);
    level.player->cProps->exp = 5;
    EXPECT_FLOAT_EQ(w.dm->data->playerProperties->exp, 5);
}

TEST(DataManager, SaveCoinCopiesOnlyTheCoins) {
    DataManagerWorld w;
    w.Start();
    RunningLevel level(w);
    level.player->cProps->coin = 3000;
    // The experience is changed as well, so that copying the whole record instead of the coins
    // would show up as 7 in the file.
    level.player->cProps->exp = 7;
    w.dm->SaveCoin();
    Data onDisk = ReadSave(w.SaveFile());
    EXPECT_EQ(onDisk.playerProperties->coin, 3000);
    EXPECT_FLOAT_EQ(onDisk.playerProperties->exp, 0);
    EXPECT_NE(w.dm->data->playerProperties, level.player->cProps);
}

TEST(CharacterProperties, ACopyStartsWithFullManaAndKeepsEverythingElse) {
    Props p;
    EXPECT_EQ(p.coin, 0);
    EXPECT_FLOAT_EQ(p.maxMana, 0);
    // Mana is set apart from its maximum on purpose: a memberwise copy would carry over 0, whereas
    // the copy constructor fills it to 750.
    p.mana = 0;
    p.maxMana = 750;
    p.coin = 12;
    p.exp = 3.5f;
    p.battlePoint = 2;
    Props copy(p);
    EXPECT_FLOAT_EQ(copy.mana, 750);
    EXPECT_FLOAT_EQ(copy.maxMana, 750);
    EXPECT_EQ(copy.coin, 12);
    EXPECT_FLOAT_EQ(copy.exp, 3.5f);
    EXPECT_EQ(copy.battlePoint, 2);
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
