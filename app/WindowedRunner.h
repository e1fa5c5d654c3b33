#pragma once
#include "app/Options.h"

namespace Halvex::App {

// Runs the game in a window: real-time frames (capped at 1/3 s) paced by vsync or a cap at the
// game's target frame rate (60 unless it sets one), or fixed 1/60 s frames with --input or
// --fixed-step, so a scripted run gives the same dump as headless. With --input the devices are
// left out of the game for the same reason (the overlay still works). Without a display it
// says so and runs headless, unless a screenshot was asked for: then frames are drawn off
// screen where SDL can, and the run fails where it cannot. Returns the exit status.
int RunWindowed(const Options& options);

}  // namespace Halvex::App
