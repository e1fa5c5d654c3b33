#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

std::vector<std::pair<int, Touch::Phase>> Touches() {
    std::vector<std::pair<int, Touch::Phase>> out;
    for (int i = 0; i < Input::touchCount(); ++i) out.emplace_back(Input::GetTouch(i).fingerId, Input::GetTouch(i).phase);
    return out;
}

// Each finger keeps its own place and phase; the first one down also drives the pointer, and
// another finger never takes the pointer over while the first stays down.
TEST_F(InputTest, FingersHaveTheirOwnPhasesAndTheFirstDrivesThePointer) {
    using P = Touch::Phase;
    Input::SetTouch(4, {100, 100}, true);
    Input::Sample();
    EXPECT_EQ(Touches(), (std::vector<std::pair<int, P>>{{4, P::Began}}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::pointerIsTouch());

    Input::SetTouch(7, {900, 100}, true);
    Input::SetTouch(4, {120, 100}, true);
    Input::Sample();
    EXPECT_EQ(Touches(), (std::vector<std::pair<int, P>>{{4, P::Moved}, {7, P::Began}}));
    EXPECT_EQ(Input::mousePosition().x, 120);

    Input::SetTouch(7, {950, 100}, false);
    Input::Sample();
    EXPECT_EQ(Touches(), (std::vector<std::pair<int, P>>{{4, P::Stationary}, {7, P::Ended}}));
    EXPECT_EQ(Input::GetTouch(1).position.x, 950);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition().x, 120);

    // A tap that touched and lifted between two samples is Began on one frame, Ended on the next.
    Input::SetTouch(9, {500, 500}, true);
    Input::SetTouch(9, {500, 500}, false);
    Input::SetTouch(4, {120, 100}, false);
    Input::Sample();
    EXPECT_EQ(Touches(), (std::vector<std::pair<int, P>>{{4, P::Ended}, {9, P::Began}}));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::Sample();
    EXPECT_EQ(Touches(), (std::vector<std::pair<int, P>>{{9, P::Ended}}));
    Input::Sample();
    EXPECT_EQ(Input::touchCount(), 0);

    // A mouse after the fingers drives the pointer as a mouse again.
    Input::SetPointer({10, 10});
    Input::Sample();
    EXPECT_FALSE(Input::pointerIsTouch());
}

}  // namespace
}  // namespace engine::test
