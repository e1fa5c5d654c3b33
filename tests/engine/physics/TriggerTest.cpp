/*
 * Builds small worlds of box colliders and compares what their trigger handlers write to the
 * shared PhysicsLog with the expected lines. Objects are put together dormant and then woken, so
 * body and recorder are in place before the first step; each step then reports enter, stay or exit
 * to the recorders on either side. The tests settle which pairs report, in what order, and what is
 * told when a collider moves, is switched off or is destroyed, between steps or inside a handler.
 * Since the log is not tied to a world, it has to be cleared whenever a new measurement starts.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

class TriggerTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture, and with it a new world, for each test, but the log
    // carries over; without this, lines of an earlier test would be compared as well.
    void SetUp() override { PhysicsLog().clear(); }

    // The body is made kinematic while still dormant, so the box never falls and moves only where
    // a test puts it.
    GameObject* KinematicMover(const std::string& name, Vector3 at, Vector3 size = {0.5f, 0.5f, 0.5f}) {
        return LiveRecordedBox(world, {name, at, size},
                               [&](GameObject* go) { AddDormant<Rigidbody>(world, go)->isKinematic = true; });
    }

    World world;
};

TEST_F(TriggerTest, KinematicBodyMovedThroughStaticTriggerGetsEnterStayExitOnBothSides) {
    LiveRecordedBox(world, {"Zone", {0, 0, 0}, {1, 1, 1}, true});
    GameObject* mover = KinematicMover("Mover", {-1.6f, 0, 0});
    Log want;
    // The boxes overlap while |x| < 0.75: x = -0.6 ... 0.65 (six steps), apart again at 0.9.
    for (int k = 0; k < 12; ++k) {
        float x = -1.6f + 0.25f * static_cast<float>(k);
        mover->transform()->SetPosition({x, 0, 0});
        world.Step();
        // At k = 4 the box is at -0.6, the first position within 0.75 of the zone. At k = 9 it is
        // at 0.65 and still stays; at k = 10 it is at 0.9, so the exit comes in the first step
        // spent apart. The zone's line precedes the mover's because the zone was created first.
        if (k == 4) want.insert(want.end(), {"Zone enter Mover", "Mover enter Zone"});
        if (k > 4 && k < 10) want.insert(want.end(), {"Zone stay Mover", "Mover stay Zone"});
        if (k == 10) want.insert(want.end(), {"Zone exit Mover", "Mover exit Zone"});
    }
    EXPECT_EQ(PhysicsLog(), want);
}

TEST_F(TriggerTest, PairsReportOnlyWithATriggerAndABody) {
    struct Case {
        const char* name;
        std::function<void(World&)> build;
        // True if three steps log anything at all; which lines they are is left to the other
        // tests.
        bool reports;
    };
    auto body = [](World& w, GameObject* go, bool kinematic) { AddDormant<Rigidbody>(w, go)->isKinematic = kinematic; };
    // Taken together, the cases give the rule: one side must be a trigger, one side must be moved
    // by a body or be a controller, and the two must not belong to the same body.
    const Case cases[] = {
        {"static trigger over static solid",
         [](World& w) {
             LiveRecordedBox(w, {"Zone", {}, Vector3::one(), true});
             LiveRecordedBox(w, {"Wall", {0.2f, 0, 0}});
         },
         false},
        {"two static triggers",
         [](World& w) {
             LiveRecordedBox(w, {"Zone", {}, Vector3::one(), true});
             LiveRecordedBox(w, {"Other", {0.2f, 0, 0}, Vector3::one(), true});
         },
         false},
        {"trigger and solid of one body",
         [&](World& w) {
             GameObject* owner = NewBox(w, {"Owner", {}});
             body(w, owner, true);
             // The blade is a child of Owner, so Owner's body moves both boxes. They overlap, but
             // a pair within one body stays silent.
             NewBox(w, {"Blade", {0.2f, 0, 0}, Vector3::one(), true, owner->transform()});
             AddDormant<TriggerRecorder>(w, owner);
             w.Awaken(owner);
         },
         false},
        {"two solid bodies",
         [&](World& w) {
             LiveRecordedBox(w, {"A", {}}, [&](GameObject* go) { body(w, go, true); });
             LiveRecordedBox(w, {"B", {0.2f, 0, 0}}, [&](GameObject* go) { body(w, go, true); });
         },
         false},
        {"trigger under a controller without a body, over a static solid",
         [](World& w) {
             CharacterController* cc = LiveController(w, "Hero", {5, 0, 0});
             // The offset of -5 from a controller at 5 brings the sensor back to the origin, over
             // the prop and well away from the controller's own shape. The one pair left to report
             // is sensor and prop, and having a controller as parent does not count as having a
             // body.
             LiveRecordedBox(w, {"Sensor", {-5, 0, 0}, Vector3::one(), true, cc->transform()});
             LiveRecordedBox(w, {"Prop", {0.2f, 0, 0}});
         },
         false},
        {"static trigger and kinematic solid",
         [&](World& w) {
             LiveRecordedBox(w, {"Zone", {}, Vector3::one(), true});
             LiveRecordedBox(w, {"Mover", {0.2f, 0, 0}}, [&](GameObject* go) { body(w, go, true); });
         },
         true},
        {"dynamic body's trigger over a static solid",
         [&](World& w) {
             LiveRecordedBox(w, {"Totem", {}});
             LiveRecordedBox(w, {"Spell", {0.2f, 0, 0}, Vector3::one(), true}, [&](GameObject* go) {
                 auto* rb = AddDormant<Rigidbody>(w, go);
                 // This body is dynamic, unlike the kinematic ones of the other cases; without
                 // gravity it does not drop away from the totem during the steps.
                 rb->useGravity = false;
             });
         },
         true},
        {"trigger on a child of a body over a static solid",
         [&](World& w) {
             LiveRecordedBox(w, {"Totem", {}});
             GameObject* owner = w.NewObject("Owner", w.activeScene());
             body(w, owner, true);
             NewBox(w, {"Sword", {0.2f, 0, 0}, Vector3::one(), true, owner->transform()});
             // The recorder sits on the child that holds the trigger, while the body is on its
             // parent. The sword is the owner's only child, hence index 0.
             AddDormant<TriggerRecorder>(w, owner->transform()->GetChild(0)->gameObject());
             w.Awaken(owner);
         },
         true},
        {"body's trigger over static mesh ground",
         [&](World& w) {
             GameObject* ground = w.NewObject("Ground", w.activeScene());
             auto* mesh = AddDormant<MeshCollider>(w, ground);
             mesh->vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
             mesh->triangles = {0, 1, 2, 0, 2, 3};
             w.Awaken(ground);
             // A unit box centred at 0.2 reaches from -0.3 to 0.7, so it cuts through the flat
             // mesh at height 0, which has no inside to overlap with.
             LiveRecordedBox(w, {"Arrow", {0, 0.2f, 0}, Vector3::one(), true},
                             [&](GameObject* go) { body(w, go, true); });
         },
         true},
        {"controller in a static trigger",
         [](World& w) {
             LiveRecordedBox(w, {"Zone", {0, 1, 0}, {2, 2, 2}, true});
             LiveController(w, "Hero", {0, 0, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsLog().clear();
        // Each case gets its own world, so that colliders left from one case cannot pair with
        // those of the next.
        World w;
        c.build(w);
        for (int i = 0; i < 3; ++i) w.Step();
        EXPECT_EQ(!PhysicsLog().empty(), c.reports);
    }
}

TEST_F(TriggerTest, PairEndedByLeavingTheWorldReportsNoExit) {
    struct Case {
        const char* name;
        // A null rejoin marks a mover that cannot come back, and the last check is then skipped.
        std::function<void(GameObject*mover)> leave, rejoin;
        size_t staysBeforeGone;  // Destroy takes effect at the end of the frame
    };
    const Case cases[] = {
        {"object deactivated", [](GameObject* m) { m->SetActive(false); }, [](GameObject* m) { m->SetActive(true); },
         0},
        {"collider disabled", [](GameObject* m) { m->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject* m) { m->GetComponent<BoxCollider>()->SetEnabled(true); }, 0},
        {"body's parent deactivated", [](GameObject* m) { m->transform()->parent()->gameObject()->SetActive(false); },
         [](GameObject* m) { m->transform()->parent()->gameObject()->SetActive(true); }, 0},
        {"object destroyed", [](GameObject* m) { Object::Destroy(m); }, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsLog().clear();
        World w;
        LiveRecordedBox(w, {"Zone", {}, Vector3::one(), true});
        GameObject* holder = w.NewObject("Holder", w.activeScene());
        // The mover has no recorder, so each line in the log below is the zone's.
        GameObject* mover = NewBox(w, {"Mover", {0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, false, holder->transform()});
        AddDormant<Rigidbody>(w, mover)->isKinematic = true;
        w.Awaken(holder);
        w.Step();
        w.Step();
        EXPECT_EQ(PhysicsLog(), (Log{"Zone enter Mover", "Zone stay Mover"}));
        c.leave(mover);
        w.Step();
        w.Step();
        // Two lines were there before the mover left. Switching off works at once and leaves it at
        // 2; a destroyed mover is still present for the next step and adds one more stay, making
        // 3. An exit would raise either count.
        EXPECT_EQ(PhysicsLog().size(), 2u + c.staysBeforeGone) << "no Exit";
        EXPECT_EQ(PhysicsLog().back(), "Zone stay Mover");
        if (c.rejoin) {
            c.rejoin(mover);
            w.Step();
            // The pair was forgotten when the mover left, so its return is told as a new enter and
            // not as a further stay.
            EXPECT_EQ(PhysicsLog().back(), "Zone enter Mover");
        }
    }
}

// Pairs of colliders that stand still keep their last answer between steps; every change of
// either side's pose or shape, and every switch off and on, must still be seen.
TEST_F(TriggerTest, PairsStandingStillFollowEveryChangeOfEitherSide) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject* zone, GameObject* holder, GameObject* mover)> change;
        Log told;  // in the step after the change
    };
    auto box = [](GameObject* g) { return g->GetComponent<BoxCollider>(); };
    // The mover stands at 0.7, only 0.05 inside the reach of 0.75, so small changes part the pair.
    // A nudge of 0.07 puts it at 0.77; a box of 0.1 cuts the reach to 0.55; halving the zone cuts
    // it to 0.5; a centre of 1 puts the box at 1.7. With the holder at 5 the mover is at 5.7,
    // again 0.7 from the far zone, so the two overlap.
    const Case cases[] = {
        {"still", [](World&, GameObject*, GameObject*, GameObject*) {}, {"Zone stay Mover"}},
        // Still within the broadphase's padded bounds of the zone.
        {"holder nudged out",
         [](World&, GameObject*, GameObject* h, GameObject*) { h->transform()->SetPosition({0.07f, 0, 0}); },
         {"Zone exit Mover"}},
        {"holder moved to the far zone",
         [](World&, GameObject*, GameObject* h, GameObject*) { h->transform()->SetPosition({5, 0, 0}); },
         {"Zone exit Mover", "Far enter Mover"}},
        {"box shrunk", [&](World&, GameObject*, GameObject*, GameObject* m) { box(m)->size = {0.1f, 0.1f, 0.1f}; },
         {"Zone exit Mover"}},
        {"box centre moved", [&](World&, GameObject*, GameObject*, GameObject* m) { box(m)->center = {1, 0, 0}; },
         {"Zone exit Mover"}},
        {"zone scaled down",
         [](World&, GameObject* z, GameObject*, GameObject*) { z->transform()->SetLocalScale({0.5f, 0.5f, 0.5f}); },
         {"Zone exit Mover"}},
        // Back in the world by the report, it is told the old pair's end and the new one's start.
        {"switched off and on where it stood", [](World&, GameObject*, GameObject*, GameObject* m) {
             m->SetActive(false);
             m->SetActive(true);
         },
         {"Zone exit Mover", "Zone enter Mover"}},
        {"switched off, moved to the far zone, on", [](World&, GameObject*, GameObject* h, GameObject* m) {
             m->SetActive(false);
             h->transform()->SetPosition({5, 0, 0});
             m->SetActive(true);
         },
         {"Zone exit Mover", "Far enter Mover"}},
        {"switched off for a step, moved to the far zone, on", [](World& w, GameObject*, GameObject* h, GameObject* m) {
             m->SetActive(false);
             // This step runs while the box is out of the world, so the old pair is dropped
             // without an exit and the expected log holds only the new enter.
             w.Step();
             h->transform()->SetPosition({5, 0, 0});
             m->SetActive(true);
         },
         {"Far enter Mover"}},
        {"switched off for a step, on where it stood", [](World& w, GameObject*, GameObject*, GameObject* m) {
             m->SetActive(false);
             w.Step();
             m->SetActive(true);
         },
         {"Zone enter Mover"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject* zone = LiveRecordedBox(w, {"Zone", {}, Vector3::one(), true});
        LiveRecordedBox(w, {"Far", {5, 0, 0}, Vector3::one(), true});
        GameObject* holder = w.NewObject("Holder", w.activeScene());
        // Overlapping the zone while both are at least this big: |x| < 0.5 + 0.25.
        GameObject* mover = NewBox(w, {"Mover", {0.7f, 0, 0}, {0.5f, 0.5f, 0.5f}, false, holder->transform()});
        AddDormant<Rigidbody>(w, mover)->isKinematic = true;
        w.Awaken(holder);
        // The first step enters and the next two stay, so by the time of the change the pair has
        // stood still and has an answer to keep.
        for (int i = 0; i < 3; ++i) w.Step();
        // Cleared before the change and not after it, because some changes take a step of their
        // own, and anything told there must show up in the comparison.
        PhysicsLog().clear();
        c.change(w, zone, holder, mover);
        w.Step();
        EXPECT_EQ(PhysicsLog(), c.told);
    }
}

// Told through a handler it inherits from a registered type, not one of its own.
class InheritingRecorder : public TriggerRecorder {
    HALVEX_TYPE(InheritingRecorder)
};
HALVEX_REGISTER(InheritingRecorder, TriggerRecorder) {}

TEST_F(TriggerTest, BehavioursAreToldThroughInheritedHandlersAndFromTheirFirstReport) {
    GameObject* zone = NewBox(world, {"Zone", {}, Vector3::one(), true});
    AddDormant<InheritingRecorder>(world, zone);
    world.Awaken(zone);
    GameObject* mover = KinematicMover("Mover", {0.2f, 0, 0});
    // With the mover's own recorder off, the enter is told to the zone alone.
    mover->GetComponent<TriggerRecorder>()->SetEnabled(false);
    world.Step();
    EXPECT_EQ(PhysicsLog(), (Log{"Zone enter Mover"}));
    // A recorder joining an object whose own recorder is off hears the pair go on; once it is
    // destroyed (at the end of the frame), the object's side hears nothing more, until the first
    // recorder is switched on again.
    auto* joined = mover->AddComponent<TriggerRecorder>();
    world.Step();
    EXPECT_EQ(PhysicsLog(), (Log{"Zone enter Mover", "Zone stay Mover", "Mover stay Zone"}));
    Object::Destroy(joined);
    world.Step();
    // The destroyed recorder lasts until the end of the frame, so the step just made may still
    // have told it something; those lines are thrown away and the next step is the one that
    // counts.
    PhysicsLog().clear();
    world.Step();
    EXPECT_EQ(PhysicsLog(), (Log{"Zone stay Mover"}));
    // Switched on in the middle of a pair, the recorder hears a stay: the enter belongs to the
    // pair and is not repeated for a late listener.
    mover->GetComponent<TriggerRecorder>()->SetEnabled(true);
    world.Step();
    EXPECT_EQ(PhysicsLog(), (Log{"Zone stay Mover", "Zone stay Mover", "Mover stay Zone"}));
}

TEST_F(TriggerTest, PairsAreToldInCollidersCreationOrder) {
    // B is created before A so that sorting by name would fail. Pairs are ordered by the collider
    // created first, then by the other one: B with M2, then A with M1, then A with M3. M1 and M3
    // overlap each other too, but both are solid and stay silent.
    LiveRecordedBox(world, {"B", {}, Vector3::one(), true});
    LiveRecordedBox(world, {"A", {5, 0, 0}, Vector3::one(), true});
    KinematicMover("M1", {5.2f, 0, 0});
    KinematicMover("M2", {0.2f, 0, 0});
    KinematicMover("M3", {5.1f, 0.1f, 0});
    world.Step();
    EXPECT_EQ(PhysicsLog(), (Log{"B enter M2", "M2 enter B", "A enter M1", "M1 enter A", "A enter M3", "M3 enter A"}));
}

TEST_F(TriggerTest, ManyPairsAreToldInCollidersCreationOrder) {
    // Enough colliders for their orders to span several bytes; the movers come in a shuffled
    // order, so the broadphase meets the pairs in no particular one.
    constexpr int kZones = 300;
    auto name = [](char letter, int i) { return std::string(1, letter).append(std::to_string(i)); };
    for (int i = 0; i < kZones; ++i)
        LiveRecordedBox(world, {name('Z', i), {3.0f * static_cast<float>(i), 0, 0}, Vector3::one(), true});
    for (int k = 0; k < kZones; ++k) {
        // 7 and 300 share no factor, so the product visits each index once, in jumps: 0, 7, 14 and
        // so on to 294, then 1 at k = 43.
        const int i = (k * 7) % kZones;
        // Zones are 3 apart and a mover reaches 0.75, so an offset of 0.2 lets each mover touch
        // its own zone and no other.
        KinematicMover(name('M', i), {3.0f * static_cast<float>(i) + 0.2f, 0, 0});
    }
    world.Step();
    Log want;
    // The zones were all created before the movers, so the pairs come out by zone index, however
    // the movers were shuffled.
    for (int i = 0; i < kZones; ++i) {
        want.push_back(name('Z', i) + " enter " + name('M', i));
        want.push_back(name('M', i) + " enter " + name('Z', i));
    }
    EXPECT_EQ(PhysicsLog(), want);
}

TEST_F(TriggerTest, HandlersMayDeactivateOrDestroyWhatIsStillToBeTold) {
    GameObject* zone = LiveRecordedBox(world, {"Zone", {}, Vector3::one(), true});
    GameObject* first = KinematicMover("First", {0.1f, 0, 0});
    GameObject* second = KinematicMover("Second", {-0.1f, 0, 0});
    // One handler tries both ways of removal while reports are still pending: SetActive works at
    // once, Destroy only at the end of the frame. First was created before Second, so its branch
    // runs first.
    zone->GetComponent<TriggerRecorder>()->onEnter = [&](Collider* other) {
        if (other->gameObject() == first)
            first->SetActive(false);
        else
            Object::Destroy(zone);
    };
    world.Step();
    // First left before its own side was told; Second is still told (Destroy waits for the end
    // of the frame), then the zone is gone and nothing more reports.
    EXPECT_EQ(PhysicsLog(), (Log{"Zone enter First", "Zone enter Second", "Second enter Zone"}));
    world.Step();
    // First is inactive and the zone is gone, so this step adds nothing to the three lines.
    EXPECT_EQ(PhysicsLog().size(), 3u);
    EXPECT_TRUE(second->activeInHierarchy());
}

TEST_F(TriggerTest, FailingHandlerIsLoggedAndTheOtherSideStillTold) {
    GameObject* zone = LiveRecordedBox(world, {"Zone", {}, Vector3::one(), true});
    KinematicMover("Mover", {0.1f, 0, 0});
    // The recorder logs its line before it calls onEnter, so the zone's enter is in the log
    // although the handler throws.
    zone->GetComponent<TriggerRecorder>()->onEnter = [](Collider*) { throw std::runtime_error("boom"); };
    world.Step();
    EXPECT_EQ(PhysicsLog(), (Log{"Zone enter Mover", "Mover enter Zone"}));
    world.Step();
    // The failed handler did not cost the pair its state: the next step goes on with a stay for
    // the mover's side.
    EXPECT_EQ(PhysicsLog().back(), "Mover stay Zone");
}

}  // namespace
}  // namespace engine::test
