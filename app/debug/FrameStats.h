#pragma once
// Where the time of windowed frames goes: simulation (the world's frame without drawing) and
// drawing (the renderer, the overlay and the buffer swap), in milliseconds. Keeps the recent
// frames for plots and sums each second of real time into a summary.
#include <array>
#include <cstddef>
#include <optional>

namespace Halvex::App {

class FrameStats {
public:
    static constexpr size_t kHistory = 240;

    struct Summary {
        int frames = 0;
        double seconds = 0;  // real time the summary covers
        double framesPerSecond = 0;
        double simulationMs = 0;  // mean per frame
        double drawingMs = 0;
        double slowestMs = 0;  // simulation + drawing of the slowest frame
    };

    // One frame that ended at `now` (seconds of real time). Returns the summary of the second
    // that this frame completes, if it does.
    std::optional<Summary> Add(double now, double simulationMs, double drawingMs);

    // The last complete second (zeros before the first one).
    const Summary& last() const { return last_; }
    // Recent frames, oldest first from `offset()` (a ring of kHistory entries).
    const std::array<float, kHistory>& simulation() const { return simulation_; }
    const std::array<float, kHistory>& drawing() const { return drawing_; }
    size_t offset() const { return next_; }

private:
    std::array<float, kHistory> simulation_{}, drawing_{};
    size_t next_ = 0;
    double windowStart_ = -1;
    int frames_ = 0;
    double simulationSum_ = 0, drawingSum_ = 0, slowest_ = 0;
    Summary last_;
};

}  // namespace Halvex::App
