#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace engine::test {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// A press released again before the frame samples it (a quick tap at a low frame rate) still
// reaches that frame as a press, and is released on the next.
TEST_F(InputTest, ATapWithinOneFrameIsPressedForThatFrame) {
    Input::SetKey(KeyCode::Down, true);
    Input::SetKey(KeyCode::Down, false);
    Input::SetPointerButton(true);
    Input::SetPointerButton(false);
    Input::Sample();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Down));
    EXPECT_TRUE(Input::GetKey(KeyCode::Down));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::Sample();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Down));
    EXPECT_FALSE(Input::GetKey(KeyCode::Down));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::Sample();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Down));

    // A key held over frames is pressed once and stays down.
    Input::SetKey(KeyCode::Space, true);
    Input::Sample();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Input::Sample();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
}

}  // namespace
}  // namespace engine::test
