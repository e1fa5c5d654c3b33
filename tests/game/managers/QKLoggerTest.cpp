/*
 * Checks the logger's two outputs: the stored lines, with their colour and time stamp, and the
 * shorter text put on screen. Messages go in through `WriteLog`, and time passes only when the
 * test steps the world, at sixty frames a second, so ages and stamps are exact.
 */
#include <gtest/gtest.h>

#include "ManagersTestSupport.h"

namespace Halvex::v1::Managers::test {
namespace {

TEST(QKLogger, KeepsTheLastTenLinesColouredByLevelBehindTheClocksSeconds) {
    engine::World world;
    // The clock reads 10:15:07 plus the world's own time, so the stamp is 7 at first and 10 after
    // 180 frames. The function refers to `world`, so the system clock has to be put back before
    // the world goes.
    engine::Clock::UseFixedStart(engine::DateTime(2026, 3, 1, 10, 15, 7, engine::DateTimeKind::Local),
                                 [&world] { return world.time(); });
    engine::GameObject* g = engine::GameObject::Create("Log");
    g->AddComponent<engine::Text>();
    auto* logger = g->AddComponent<QKLogger>();
    ASSERT_EQ(QKLogger::instance.get(), logger);

    logger->WriteLog("first", QKLogger::LogType::Debug);
    EXPECT_EQ(logger->lines()[0], "<color=white>7  >>  </color><color=gray>first</color>");
    StepFrames(world, 180);  // three seconds later
    logger->WriteLog("careful", QKLogger::LogType::Warning);
    logger->WriteLog("broken", QKLogger::LogType::Error);
    EXPECT_EQ(logger->lines()[1], "<color=white>10  >>  </color><color=yellow>careful</color>");
    EXPECT_EQ(logger->lines()[2], "<color=white>10  >>  </color><color=red>broken</color>");

    // Eight more lines after the first three make eleven, one over the limit, so "first" is
    // dropped and "careful" moves to the front.
    for (int i = 4; i <= 11; ++i) logger->WriteLog("message " + std::to_string(i), QKLogger::LogType::Debug);
    ASSERT_EQ(logger->lines().size(), 10u);
    EXPECT_NE(logger->lines().front().find("careful"), std::string::npos);  // the first one went out
    EXPECT_NE(logger->lines().back().find("message 11"), std::string::npos);
    engine::Clock::UseSystemTime();
}

// On screen: the newest five lines, each shown for four seconds and then faded out over one;
// file paths by their file name, web addresses whole.
TEST(QKLogger, TheScreenShowsTheNewestLinesBrieflyWithFileNamesOnly) {
    engine::World world;
    engine::GameObject* g = engine::GameObject::Create("Log");
    auto* text = g->AddComponent<engine::Text>();
    auto* logger = g->AddComponent<QKLogger>();
    logger->WriteLog("Data saved to /home/someone/.local/share/halvex/halvex.QK", QKLogger::LogType::Debug);
    EXPECT_EQ(text->text, "\n<color=#c0c0c0ff>Data saved to halvex.QK</color>");
    // The stored line keeps the whole path; the shortening applies to the screen text alone.
    EXPECT_NE(logger->lines()[0].find("/home/someone/.local/share/halvex/halvex.QK"), std::string::npos);
    StepFrames(world, 120);
    logger->WriteLog("C:\\Games\\halvex\\Boot.json: broken", QKLogger::LogType::Error);
    EXPECT_EQ(text->text,
              "\n<color=#c0c0c0ff>Data saved to halvex.QK</color>\n<color=#ff4040ff>Boot.json: broken</color>");
    // These frames bring the first line to 270 frames, while the second is only 2.5 s old and
    // still has its full `ff` alpha. The `88` is 136 of 255, about half.
    StepFrames(world, 150);  // the first is 4.5 s old: half faded
    EXPECT_EQ(text->text,
              "\n<color=#c0c0c088>Data saved to halvex.QK</color>\n<color=#ff4040ff>Boot.json: broken</color>");
    // The first line is now 310 frames old, past its five seconds, and goes; the second is at 190
    // frames and stays unfaded.
    StepFrames(world, 40);
    EXPECT_EQ(text->text, "\n<color=#ff4040ff>Boot.json: broken</color>");
    StepFrames(world, 300);
    EXPECT_EQ(text->text, "");
    for (int i = 1; i <= 7; ++i) logger->WriteLog("line " + std::to_string(i), QKLogger::LogType::Warning);
    EXPECT_EQ(text->text.find("line 2"), std::string::npos);
    EXPECT_NE(text->text.find("line 3"), std::string::npos);
    // The address keeps its port and path, while the quoted path loses its folder and its closing
    // slash but keeps the quotes and the full stop.
    EXPECT_EQ(QKLogger::ShortPaths("from http://127.0.0.1:9/version, see 'content/scenes/'."),
              "from http://127.0.0.1:9/version, see 'scenes'.");
    // Colour tags keep their slash; a path inside coloured text is still cut.
    EXPECT_EQ(QKLogger::ShortPaths("Player collected <color=yellow>+5</color> coins"),
              "Player collected <color=yellow>+5</color> coins");
    EXPECT_EQ(QKLogger::ShortPaths("saved to <color=gray>/a/b/halvex.QK</color>"),
              "saved to <color=gray>halvex.QK</color>");
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
