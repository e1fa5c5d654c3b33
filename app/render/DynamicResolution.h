#pragma once
// A window playing in real time keeps its frame rate on a slow GPU by drawing the 3D picture at
// fewer pixels while its frames take longer than their time, and more again once they are
// quick: a step at most every quarter second, and only when most frames of that time agree, so a
// single slow frame (a load, a hitch) changes nothing and the picture does not pump.
namespace Halvex::App {

class DynamicResolution {
public:
    static constexpr float kStep = 0.05f;           // of the window's side, per change
    static constexpr double kSettleSeconds = 0.25;  // between changes
    static constexpr double kOver = 1.1, kUnder = 0.75;  // of the budget: lower above, raise below

    // The last frame's work (seconds, sleeping excluded) against the frame's budget, and the
    // profile's range; the scale to draw at next, from `lowest` to `highest`. A `lowest` of 0
    // or at `highest` keeps `highest`.
    float Next(double frameSeconds, double budgetSeconds, float highest, float lowest);

private:
    float scale_ = 0;  // 0: not yet chosen, the profile's own
    // Since the last look: the time, the frames, and those over and under the thresholds.
    double seconds_ = 0;
    int frames_ = 0, over_ = 0, under_ = 0;
};

}  // namespace Halvex::App
