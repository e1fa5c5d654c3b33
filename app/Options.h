#pragma once
// Command-line flags of the halvex executable.
#include <optional>
#include <string>

namespace Halvex::App {

struct Options {
    bool headless = false;
    std::string contentDir = "content";
    std::string dataDir;    // empty: the platform's default data folder
    std::string scene;      // loaded at the end of the first frame
    long long frames = -1;  // -1: until the game quits
    unsigned seed = 0;
    bool seedGiven = false;  // --seed was on the command line (a recording's seed yields)
    std::string clock;       // ISO 8601 local time, empty: system clock
    std::string inputFile;
    std::string dumpFile;
    long long dumpEvery = 0;
    std::string screenshotFile;
    // --capture DIR: in a window, every drawn frame as DIR/frame-NNNNNN.png (numbered by frame),
    // in fixed steps; what the cinematic clips are made from.
    std::string captureDir;
    // --window WIDTHxHEIGHT: the window's size in points; 0 for the size remembered from the
    // last interactive run (1280x720 at first).
    int windowWidth = 0, windowHeight = 0;
    std::string logFile;
    // Writes every input the run consumed to this file at the end, as an input file that replays
    // the run exactly (implies --fixed-step in a window).
    std::string recordFile;
    // Windowed runs in fixed 1/60 s frames, as headless ones (implied by --input).
    bool fixedStep = false;
    bool help = false;
};

// Parses argv; returns an error message (and leaves `out` partly filled) on bad flags.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& out);
// The flags of a build with a window (`windowed`) or without one.
std::string Usage(bool windowed);

}  // namespace Halvex::App
