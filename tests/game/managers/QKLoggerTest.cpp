#include <gtest/gtest.h>

#include "ManagersTestSupport.h"

namespace Halvex::v1::Managers::test {
namespace {

TEST(QKLogger, KeepsTheLastTenLinesColouredByLevelBehindTheClocksSeconds) {
    engine::World world;
    engine::Clock::UseFixedStart(engine::DateTime(2026, 3, 1, 10, 15, 7, engine::DateTimeKind::Local),
                                 [&world] { return world.time(); });
    engine::GameObject* g = engine::GameObject::Create("Log");
    auto* text = g->AddComponent<engine::Text>();
    auto* logger = g->AddComponent<QKLogger>();
    ASSERT_EQ(QKLogger::instance.get(), logger);

    logger->WriteLog("first", QKLogger::LogType::Debug);
    EXPECT_EQ(text->text, "\n<color=white>7  >>  </color><color=gray>first</color>");
    StepFrames(world, 180);  // three seconds later
    logger->WriteLog("careful", QKLogger::LogType::Warning);
    logger->WriteLog("broken", QKLogger::LogType::Error);
    EXPECT_EQ(logger->lines()[1], "<color=white>10  >>  </color><color=yellow>careful</color>");
    EXPECT_EQ(logger->lines()[2], "<color=white>10  >>  </color><color=red>broken</color>");

    for (int i = 4; i <= 11; ++i) logger->WriteLog("message " + std::to_string(i), QKLogger::LogType::Debug);
    ASSERT_EQ(logger->lines().size(), 10u);
    EXPECT_NE(logger->lines().front().find("careful"), std::string::npos);  // the first one went out
    EXPECT_NE(logger->lines().back().find("message 11"), std::string::npos);
    std::string expected;
    for (const std::string& line : logger->lines()) expected += "\n" + line;
    EXPECT_EQ(text->text, expected);
    engine::Clock::UseSystemTime();
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
