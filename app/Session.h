#pragma once
// One run of the game as both front ends share it: checks the options, sets up content, data
// folder, random seed, clock, input script and log, creates the world and its first scene, runs
// frames with the scripted input, and writes the dumps at the end. The headless runner and the
// window differ only in how they pace frames and what they do around them.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "engine/core/World.h"
#include "engine/io/StateDump.h"

namespace Halvex::App {

class Session {
public:
    struct Setup {
        engine::World::TimeMode timeMode = engine::World::TimeMode::Fixed;
        // Runs after the world exists and before the first scene loads (audio output, screen
        // size: what the scene's objects meet when they wake).
        std::function<void(engine::World&)> beforeLoad;
        // Each frame waits for the HTTP requests in flight, and each save is written before the
        // game goes on (headless runs: answers and save outcomes land on a fixed frame).
        bool waitForIo = false;
        // Keeps every input from the first frame on, so that the run can be saved as a recording
        // at any moment (SaveRecording), not only with --record.
        bool keepRecording = false;
    };

    // The session ready for its first frame, or nullptr after a message on stderr, with the exit
    // status in `status` (1 for bad content or input, 2 for a bad flag value).
    static std::unique_ptr<Session> Open(const Options& options, const Setup& setup, int& status);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::World& world() { return *world_; }
    const Options& options() const { return options_; }
    // Frames run so far by this session.
    long long frame() const { return frame_; }
    // Whether the next frame is the last one --frames allows.
    bool NextIsLast() const { return options_.frames >= 0 && frame_ + 1 >= options_.frames; }
    // Whether the run is over: --frames reached, the game quit, or the requested scene failed.
    bool done() const { return done_; }

    // Runs one frame of `realDeltaTime` seconds (ignored in fixed time) with the scripted input
    // due for it. Does nothing once done().
    void Step(double realDeltaTime);
    // Notes an input that a device wrote into the model for the next frame.
    void Record(const InputEvent& event);
    // Writes the recording so far into the data folder's "recordings" folder under a name made of
    // the date and time; returns its path, or an empty path and `error`.
    std::string SaveRecording(std::string& error) const;
    // Writes a line to the --log file only: the debug log (and so the dump) stays the same
    // whatever the front end reports about itself.
    void LogLine(const std::string& line);
    // The state of the frame last run, as --dump writes it.
    std::string Dump() const { return engine::DumpState(*world_, dumpOptions_); }
    // Ends the run: writes the dump or prints the summary. Returns the exit status.
    int Finish();

private:
    explicit Session(const Options& options) : options_(options) {}

    Options options_;
    InputScript script_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<std::ofstream> logFile_;
    std::unique_ptr<engine::World> world_;
    engine::DumpOptions dumpOptions_;
    std::vector<std::string> snapshots_;
    std::string fatal_;
    long long frame_ = 0;
    bool realTime_ = false;
    bool done_ = false;
};

}  // namespace Halvex::App
