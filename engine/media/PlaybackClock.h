#pragma once
// A play position (seconds into a clip) that advances with game time while running. Positions
// are computed from timestamps rather than accumulated per frame, so a clip started at game time
// t0 reaches position p exactly at t0 + p / rate, whatever the frame rate.
namespace engine {

class PlaybackClock {
public:
    // Runs from `position` at `rate` clip seconds per game second, starting at game time `now`.
    void Start(double position, double rate, double now) {
        base_ = position;
        rate_ = rate;
        since_ = now;
        running_ = true;
    }
    // Freezes the position reached at `now`.
    void Pause(double now) {
        base_ = Position(now);
        running_ = false;
    }
    void Reset() {
        base_ = 0;
        running_ = false;
    }
    double Position(double now) const { return running_ ? base_ + (now - since_) * rate_ : base_; }
    // Moves the position by `delta` clip seconds (a loop wrapping back by the clip length).
    void Shift(double delta) { base_ += delta; }
    bool running() const { return running_; }
    double rate() const { return rate_; }

private:
    double base_ = 0;  // position at `since_`
    double rate_ = 1;
    double since_ = 0;  // game time the current run started
    bool running_ = false;
};

}  // namespace engine
