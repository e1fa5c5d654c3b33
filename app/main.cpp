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
    halvex::app::Options options;
    if (auto error = halvex::app::ParseOptions(argc, argv, options)) {
        std::cerr << "halvex: " << *error << '\n' << halvex::app::Usage(kWindowed);
        return 2;
    }
    if (options.help) {
        std::cout << halvex::app::Usage(kWindowed);
        return 0;
    }
    if (options.headless) return halvex::app::RunHeadless(options);
#ifdef HALVEX_HAS_WINDOW
    return halvex::app::RunWindowed(options);
#else
    if (!options.screenshotFile.empty()) {
        std::cerr << "halvex: --screenshot needs the window, and this build has none\n";
        return 2;
    }
    std::cerr << "halvex: this build has no window; running headless\n";
    return halvex::app::RunHeadless(options);
#endif
}
