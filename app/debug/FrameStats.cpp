/*
 * Stores each frame's times in a ring for the plots and adds them to running sums, which become a
 * summary once at least a second has passed.
 */
#include "app/debug/FrameStats.h"

#include <algorithm>

namespace Halvex::App {

std::optional<FrameStats::Summary> FrameStats::Add(double now, double simulationMs, double drawingMs) {
    simulation_[next_] = static_cast<float>(simulationMs);
    drawing_[next_] = static_cast<float>(drawingMs);
    next_ = (next_ + 1) % kHistory;
    if (windowStart_ < 0) {
        // The first frame only starts the clock: when it began is unknown.
        windowStart_ = now;
        return std::nullopt;
    }
    ++frames_;
    simulationSum_ += simulationMs;
    drawingSum_ += drawingMs;
    slowest_ = std::max(slowest_, simulationMs + drawingMs);
    const double elapsed = now - windowStart_;
    if (elapsed < 1.0) return std::nullopt;
    Summary s;
    s.frames = frames_;
    s.seconds = elapsed;
    // Divided by the real length, not by one second: 60 frames in 1.2 s give 50.
    s.framesPerSecond = frames_ / elapsed;
    s.simulationMs = simulationSum_ / frames_;
    s.drawingMs = drawingSum_ / frames_;
    s.slowestMs = slowest_;
    last_ = s;
    // The next window starts where this one ended, leaving no gap.
    windowStart_ = now;
    frames_ = 0;
    simulationSum_ = drawingSum_ = slowest_ = 0;
    return s;
}

}  // namespace Halvex::App
