/*
 * Blocks the caller while it runs frames at a steady pace, until one returns false.
 */
#include "app/window/FrameLoop.h"

#include <SDL.h>

namespace Halvex::App {

int RunFrames(FrameLoop loop) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!loop.frame()) break;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        const double period = loop.period();
        // Truncated to whole milliseconds: with a 16.7 ms period and 5.2 ms spent, it sleeps 11
        // ms.
        if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
    }
    return loop.finish();
}

}  // namespace Halvex::App
