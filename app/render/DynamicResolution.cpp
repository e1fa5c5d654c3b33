#include "app/render/DynamicResolution.h"

#include <algorithm>

namespace Halvex::App {

float DynamicResolution::Next(double frameSeconds, double budgetSeconds, float highest, float lowest) {
    if (lowest <= 0 || lowest >= highest || budgetSeconds <= 0) {
        scale_ = highest;
        return highest;
    }
    if (scale_ <= 0) scale_ = highest;
    scale_ = std::clamp(scale_, lowest, highest);  // the profile may have changed
    seconds_ += std::max(frameSeconds, 0.0);
    ++frames_;
    over_ += frameSeconds > budgetSeconds * kOver;
    under_ += frameSeconds < budgetSeconds * kUnder;
    constexpr int kLeastFrames = 4;
    if (seconds_ < kSettleSeconds || frames_ < kLeastFrames) return scale_;
    // Three frames in four: a hitch among quick frames, or one quick frame among slow ones, is noise.
    if (over_ * 4 >= frames_ * 3)
        scale_ = std::max(lowest, scale_ - kStep);
    else if (under_ * 4 >= frames_ * 3)
        scale_ = std::min(highest, scale_ + kStep);
    seconds_ = 0;
    frames_ = over_ = under_ = 0;
    return scale_;
}

}  // namespace Halvex::App
