#pragma once
// Keeps every input a run consumes, by frame, so that the run can be written out as an input
// file that replays it exactly (the format is in InputScript.h).
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/InputScript.h"
#include "engine/platform/Storage.h"

namespace Halvex::App {

class Recorder {
public:
    explicit Recorder(RunHeader header) : header_(std::move(header)) {}

    void Note(long long frame, const InputEvent& event) { events_.emplace_back(frame, event); }
    // Only runs in real time need these: a fixed-step run's frames are all 1/60 s.
    void NoteFrameSeconds(long long frame, double seconds) { frameSeconds_[frame] = seconds; }
    // Writes the recording of the first `frames` frames to `path` (atomically). One that would be
    // larger than an input file may be is refused: it could not be replayed.
    engine::FileStatus Write(const std::filesystem::path& path, long long frames) const;

private:
    RunHeader header_;
    std::vector<std::pair<long long, InputEvent>> events_;
    std::map<long long, double> frameSeconds_;
};

}  // namespace Halvex::App
