/*
 * Feeds FrameStats invented times and costs, so the summaries and the history can be checked
 * exactly without a real clock.
 */
#include <gtest/gtest.h>

#include "app/debug/FrameStats.h"

namespace Halvex::App {
namespace {

TEST(FrameStats, SumsEachSecondOfFramesIntoASummary) {
    FrameStats stats;
    std::optional<FrameStats::Summary> summary;
    int summaries = 0;
    // 60 frames a second for three seconds; every tenth frame is slow.
    for (int i = 0; i <= 180; ++i) {
        double draw = i % 10 == 0 ? 9.0 : 4.0;
        if (auto s = stats.Add(i / 60.0, 1.0, draw)) {
            summary = s;
            ++summaries;
        }
    }
    ASSERT_TRUE(summary);
    // The loop's last frame, at 3.0 s, completes the third second.
    EXPECT_EQ(summaries, 3);
    EXPECT_EQ(summary->frames, 60);
    EXPECT_NEAR(summary->framesPerSecond, 60, 1e-6);
    EXPECT_NEAR(summary->simulationMs, 1, 1e-9);
    // Six frames at 9 and 54 at 4: (54 + 216) / 60 = 4.5.
    EXPECT_NEAR(summary->drawingMs, 4.5, 1e-9);
    // Simulation and drawing together: 1 + 9.
    EXPECT_NEAR(summary->slowestMs, 10, 1e-9);
    EXPECT_EQ(stats.last().frames, 60);
}

TEST(FrameStats, KeepsTheRecentFramesForPlots) {
    FrameStats stats;
    EXPECT_FALSE(stats.Add(0, 2, 3));
    EXPECT_FALSE(stats.Add(0.5, 4, 5));
    EXPECT_EQ(stats.last().frames, 0);
    // The newest entry sits just before the offset; adding kHistory first keeps an offset of 0
    // from going below zero.
    size_t newest = (stats.offset() + FrameStats::kHistory - 1) % FrameStats::kHistory;
    EXPECT_FLOAT_EQ(stats.simulation()[newest], 4);
    EXPECT_FLOAT_EQ(stats.drawing()[newest], 5);
}

}  // namespace
}  // namespace Halvex::App
