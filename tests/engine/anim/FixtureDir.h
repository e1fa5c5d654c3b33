#pragma once
// The test fixtures folder: under HALVEX_SOURCE_DIR when ctest sets it, else under the source
// tree this test was built from.
#include <cstdlib>
#include <string>

namespace engine::test {

inline std::string FixtureDir() {
    const char* root = std::getenv("HALVEX_SOURCE_DIR");
    return std::string(root ? root : HALVEX_ANIM_SOURCE_DIR) + "/tests/fixtures";
}

}  // namespace engine::test
