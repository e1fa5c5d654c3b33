#include <gtest/gtest.h>

#include "app/render/DynamicResolution.h"

namespace Halvex::App {
namespace {

constexpr double kBudget = 1.0 / 60;

// The scale after `seconds` of frames that each take `frame` seconds.
float Frames(DynamicResolution& d, double frame, double seconds, float highest = 1, float lowest = 0.7f) {
    float scale = highest;
    for (double t = 0; t < seconds; t += frame) scale = d.Next(frame, kBudget, highest, lowest);
    return scale;
}

TEST(DynamicResolution, LateFramesLowerTheScaleStepByStepAndQuickOnesRaiseItAgain) {
    DynamicResolution d;
    EXPECT_FLOAT_EQ(Frames(d, kBudget * 0.9, 2), 1) << "frames on time keep the full picture";
    // Twice the budget: a step per quarter second, not faster, down to the least.
    const float soon = Frames(d, kBudget * 2, 0.6);
    EXPECT_LT(soon, 1);
    EXPECT_GE(soon, 1 - 2 * DynamicResolution::kStep - 1e-5f);
    EXPECT_FLOAT_EQ(Frames(d, kBudget * 2, 5), 0.7f);
    // Between the two thresholds nothing moves: no pumping around the budget.
    EXPECT_FLOAT_EQ(Frames(d, kBudget * 0.9, 3), 0.7f);
    EXPECT_FLOAT_EQ(Frames(d, kBudget * 0.5, 8), 1);
}

TEST(DynamicResolution, OneSlowFrameChangesNothing) {
    DynamicResolution d;
    Frames(d, kBudget * 0.5, 1);
    EXPECT_FLOAT_EQ(d.Next(0.5, kBudget, 1, 0.7f), 1);
    EXPECT_FLOAT_EQ(Frames(d, kBudget * 0.5, 1), 1);
}

TEST(DynamicResolution, AProfileWithoutARangeKeepsItsScale) {
    for (float lowest : {0.0f, 0.75f, 0.9f}) {
        DynamicResolution d;
        EXPECT_FLOAT_EQ(Frames(d, kBudget * 3, 3, 0.75f, lowest), 0.75f) << lowest;
    }
    // A profile changed to a narrower range clamps the scale into it at once.
    DynamicResolution d;
    Frames(d, kBudget * 3, 5, 1, 0.5f);
    EXPECT_FLOAT_EQ(d.Next(kBudget, kBudget, 1, 0.8f), 0.8f);
}

}  // namespace
}  // namespace Halvex::App
