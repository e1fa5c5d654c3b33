/*
 * Turns the command line into one run, headless or windowed, and hands that run's result back as
 * the exit code.
 */
#include <iostream>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#ifdef HALVEX_HAS_WINDOW
#include "app/WindowedRunner.h"
constexpr bool kWindowed = true;
#else
constexpr bool kWindowed = false;
#endif

int main(int argc, char** argv) {
    Halvex::App::Options options;
    // A parse error goes to stderr with code 2, while requested help goes to stdout with code 0.
    if (auto error = Halvex::App::ParseOptions(argc, argv, options)) {
        std::cerr << "halvex: " << *error << '\n' << Halvex::App::Usage(kWindowed);
        return 2;
    }
    if (options.help) {
        std::cout << Halvex::App::Usage(kWindowed);
        return 0;
    }
    if (options.headless) return Halvex::App::RunHeadless(options);
#ifdef HALVEX_HAS_WINDOW
    return Halvex::App::RunWindowed(options);
#else
    // An explicit headless run has already returned above, so this refuses only runs that would
    // otherwise fall back to headless.
    if (!options.screenshotFile.empty() || !options.captureDir.empty()) {
        std::cerr << "halvex: --screenshot and --capture need the window, and this build has none\n";
        return 2;
    }
    std::cerr << "halvex: this build has no window; running headless\n";
    return Halvex::App::RunHeadless(options);
#endif
}
