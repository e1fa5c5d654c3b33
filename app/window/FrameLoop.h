#pragma once
// What drives the window's frames. On the desktop a loop calls `frame` until it returns false,
// sleeping after each to keep `period()` seconds a frame, then returns `finish()`. In the browser
// the page's animation frames call `frame` (the browser paces them: nothing may wait inside a
// frame), RunFrames returns 0 at once, and `finish` runs after the last frame: whatever the
// functions use must not live on the caller's stack. `dump` answers the page's
// window.halvex.dump() with the current frame's state, as --dump writes it.
#include <functional>
#include <string>

namespace Halvex::App {

struct FrameLoop {
    std::function<bool()> frame;
    std::function<double()> period;
    std::function<int()> finish;
    std::function<std::string()> dump;
};

int RunFrames(FrameLoop loop);

}  // namespace Halvex::App
