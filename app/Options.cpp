/*
 * Fills an Options value from argv in one pass, then settles the rules that tie flags together.
 * Each argument is tried as a bare switch, a flag with text, one with a count, a window size and a
 * seed; the first match takes its value and moves on, and no match ends the parse with a message.
 * The joint rules come after the loop, so they hold for flags in any order.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>

namespace Halvex::App {
namespace {

// The whole text must be used up: 12x is refused although from_chars itself accepts the leading
// 12, and so are an empty string, a leading space or plus sign, and a value too large for T.
template <class T>
bool ParseNumber(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

std::string Usage(bool windowed) {
    std::string text =
        "usage: halvex [--headless] [--content DIR] [--data-dir DIR] [--scene NAME] [--frames N]\n"
        "              [--seed N] [--clock TIME] [--input FILE] [--dump FILE] [--dump-every N]\n"
        "              [--record FILE] [--log FILE]";
    if (windowed) text += " [--screenshot FILE] [--capture DIR] [--fixed-step] [--window WxH]";
    return text + "\n";
}

std::optional<std::string> ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--headless") {
            o.headless = true;
            continue;
        }
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            continue;
        }
        if (flag == "--fixed-step") {
            o.fixedStep = true;
            continue;
        }
        // Taking the value advances i, so the loop does not read it as a flag. Whatever comes next
        // counts, so --scene --headless asks for a scene named --headless.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        std::string* text = flag == "--content"      ? &o.contentDir
                            : flag == "--data-dir"   ? &o.dataDir
                            : flag == "--scene"      ? &o.scene
                            : flag == "--clock"      ? &o.clock
                            : flag == "--input"      ? &o.inputFile
                            : flag == "--dump"       ? &o.dumpFile
                            : flag == "--screenshot" ? &o.screenshotFile
                            : flag == "--capture"    ? &o.captureDir
                            : flag == "--log"        ? &o.logFile
                            : flag == "--record"     ? &o.recordFile
                                                     : nullptr;
        if (text) {
            const char* v = value();
            if (!v || !*v) return flag + " needs a value";
            *text = v;
            continue;
        }
        if (flag == "--frames" || flag == "--dump-every") {
            const char* v = value();
            long long n;
            // 0 frames is a valid request that ends the run before its first step, while a dump
            // interval of 0 is how Options says that no interval was given.
            if (!v || !ParseNumber(v, n) || n < (flag == "--frames" ? 0 : 1))
                return flag + " needs a whole number" + (flag == "--frames" ? "" : " of at least 1");
            (flag == "--frames" ? o.frames : o.dumpEvery) = n;
            continue;
        }
        if (flag == "--window") {
            const char* raw = value();
            // A missing value becomes an empty string, which has no x and so ends in the same
            // message.
            const std::string v = raw ? raw : "";
            const size_t x = v.find('x');
            int w = 0, h = 0;
            // Split at the first x: 800x600 gives 800 and 600, and 800x600x2 fails because 600x2
            // is not a number.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x).c_str(), w) ||
                !ParseNumber(v.substr(x + 1).c_str(), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
                return "--window needs a size WIDTHxHEIGHT from 64x64 to 16384x16384";
            o.windowWidth = w;
            o.windowHeight = h;
            continue;
        }
        if (flag == "--seed") {
            const char* v = value();
            if (!v || !ParseNumber(v, o.seed)) return "--seed needs a whole number from 0 to 4294967295";
            o.seedGiven = true;
            continue;
        }
        return "unknown flag '" + flag + "'";
    }
    if (o.dumpEvery > 0 && o.dumpFile.empty()) return "--dump-every needs --dump";
    // A recording replays exactly only when its frames are the replay's 1/60 s; captured frames
    // make a movie of even 1/60 s steps.
    if (!o.recordFile.empty() || !o.captureDir.empty()) o.fixedStep = true;
    if (o.headless && !o.screenshotFile.empty()) return "--screenshot needs the window (not --headless)";
    if (o.headless && !o.captureDir.empty()) return "--capture needs the window (not --headless)";
    if (o.headless && o.windowWidth > 0) return "--window needs the window (not --headless)";
    return std::nullopt;
}

}  // namespace Halvex::App
