#include <iostream>

#include "app/HeadlessRunner.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    halvex::app::Options options;
    if (auto error = halvex::app::ParseOptions(argc, argv, options)) {
        std::cerr << "halvex: " << *error << '\n' << halvex::app::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << halvex::app::Usage();
        return 0;
    }
    if (!options.headless) std::cerr << "halvex: this build has no window; running headless\n";
    return halvex::app::RunHeadless(options);
}
