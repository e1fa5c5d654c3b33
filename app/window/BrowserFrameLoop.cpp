// The browser's frame loop: emscripten_set_main_loop calls one frame per animation frame, and the
// page reads the game's state through window.halvex.dump() (halvex_dump below).
#include <emscripten.h>

#include <memory>

#include "app/window/FrameLoop.h"

namespace Halvex::App {
namespace {

std::unique_ptr<FrameLoop> running;
std::string lastDump;

void Frame() {
    if (running->frame()) return;
    emscripten_cancel_main_loop();
    running->finish();
    running->dump = nullptr;
}

}  // namespace

int RunFrames(FrameLoop loop) {
    running = std::make_unique<FrameLoop>(std::move(loop));
    // 0: as often as the browser draws; false: main returns and the page keeps running.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}

}  // namespace Halvex::App

// The state of the frame last run, as a JSON text valid until the next call; "" when no game runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* halvex_dump() {
    using Halvex::App::running;
    Halvex::App::lastDump = running && running->dump ? running->dump() : std::string();
    return Halvex::App::lastDump.c_str();
}
