/*
 * Steps small physics worlds and checks where dynamic and kinematic bodies end up, and which
 * colliders count as moved while bodies on an object or its parent go on and off. The second is
 * read indirectly, from the trigger reports that the recorded zone appends to the shared
 * PhysicsLog.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace engine::test {
namespace {

TEST(Rigidbody, DynamicBodyFallsOntoTheGroundAndStopsKinematicOneStays) {
    World w;
    LiveBox(w, {"Ground", {0, -0.5f, 0}, {10, 1, 10}});
    GameObject* crate = LiveBox(w, {"Crate", {0, 3, 0}});
    auto* body = crate->AddComponent<Rigidbody>();
    GameObject* held = LiveBox(w, {"Held", {3, 3, 0}});
    held->AddComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 90; ++i) w.Step();
    // The ground is centred at -0.5 and is 1 high, so its top lies at 0 and the crate comes to
    // rest half its height above that.
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.01f);
    EXPECT_NEAR(body->velocity.y, 0, 1e-4);
    EXPECT_EQ(held->transform()->position().y, 3.0f) << "kinematic bodies stay where code puts them";
}

// Bodies join and leave as their objects are switched on and off; what a body moves is worked
// out again each time, from the bodies still there.
TEST(Rigidbody, CollidersMoveWithWhicheverBodyOfTheirObjectOrAParentIsLeft) {
    World w;
    LiveRecordedBox(w, {"Zone", {}, {4, 4, 4}, true});
    GameObject* owner = w.NewObject("Owner", w.activeScene());
    auto* first = AddDormant<Rigidbody>(w, owner);
    auto* second = AddDormant<Rigidbody>(w, owner);
    first->isKinematic = second->isKinematic = true;
    GameObject* hand = w.NewObject("Hand", nullptr, owner->transform());
    auto* own = AddDormant<Rigidbody>(w, hand);
    own->isKinematic = true;
    NewBox(w, {"Blade", {}, Vector3::one(), false, hand->transform()});
    w.Awaken(owner);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool moving;  // the blade, solid, pairs with the static zone only while a body moves it
    };
    // The steps build on each other in one world, so their order matters: by "the owner's second
    // body off" all three bodies are off, and nothing is left to move the blade.
    const Step steps[] = {
        {"three bodies", [] {}, true},
        {"its own body off", [&] { own->SetEnabled(false); }, true},
        {"the owner's first body off", [&] { first->SetEnabled(false); }, true},
        {"the owner's second body off", [&] { second->SetEnabled(false); }, false},
        {"the first back", [&] { first->SetEnabled(true); }, true},
        {"the hand's body back, the owner's off", [&] {
             own->SetEnabled(true);
             first->SetEnabled(false);
         },
         true},
        {"the hand's body off again", [&] { own->SetEnabled(false); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        PhysicsLog().clear();
        w.Step();
        // Only the zone has a recorder. An enter or stay as the last entry means the pair exists;
        // an empty log or a closing exit means it does not.
        const bool paired = !PhysicsLog().empty() && PhysicsLog().back() != "Zone exit Blade";
        EXPECT_EQ(paired, s.moving);
    }
}

}  // namespace
}  // namespace engine::test
