#pragma once
#include "app/Options.h"

namespace Halvex::App {

// Runs the game without a window in fixed 1/60 s frames as fast as possible. Returns the
// process exit status: 0 after a normal end, 1 on bad content or input (with a message on
// stderr).
int RunHeadless(const Options& options);

}  // namespace Halvex::App
