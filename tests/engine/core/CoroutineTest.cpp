/*
 * Checks that coroutines and delayed calls resume on exact frame numbers. A test behaviour appends
 * the current frame count to a list at each resume point, and the tests compare that list with
 * frames worked out by hand at 60 steps per second. The fixture starts sequences from an action
 * queued into a step, so the start frame is known.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

class Sequencer : public Behaviour {
    HALVEX_TYPE(Sequencer)
public:
    std::vector<int64_t> marks;
    // One wait object is awaited twice in Waits, and each await must measure its full 0.4 s
    // afresh.
    WaitForSeconds wait{0.4f};
    void Mark() { marks.push_back(World::current()->frameCount()); }
    Coroutine Waits() {
        Mark();
        co_await wait;
        Mark();
        co_await wait;
        Mark();
    }
    Coroutine Frames() {
        co_await NextFrame{};
        Mark();
        co_await NextFrame{};
        Mark();
    }
    Coroutine Inner() {
        co_await WaitForSeconds(0.1f);
        Mark();
    }
    Coroutine Outer() {
        co_await Inner();
        Mark();
    }
    Coroutine Forever() {
        for (;;) {
            co_await NextFrame{};
            Mark();
        }
    }
};

// Registration by name is what lets Invoke find Mark from a string.
HALVEX_REGISTER(Sequencer, Behaviour) { t.Method("Mark", &Sequencer::Mark); }

class CoroutineTest : public ::testing::Test {
protected:
    Sequencer* Make() {
        GameObject* g = world.NewObject("S", world.activeScene());
        auto* s = g->AddComponent<Sequencer>();
        world.Awaken(g);
        return s;
    }
    // Runs `f` inside the next frame, as game code would.
    void During(std::function<void()> f) {
        world.QueueAction(std::move(f));
        world.Step();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step();
    }
    World world;
};

TEST_F(CoroutineTest, WaitOfPointFourSecondsResumesExactlyTwentyFourFramesLater) {
    Sequencer* s = Make();
    Run(10);  // frames 1..10
    During([&] { s->StartCoroutine(s->Waits()); });
    Run(60);
    // The start is frame 11 and 0.4 s is 24 frames, which gives 11, 35 and 59.
    EXPECT_EQ(s->marks, (std::vector<int64_t>{11, 35, 59}));
}

TEST_F(CoroutineTest, NextFrameAndNestedSequences) {
    Sequencer* s = Make();
    world.Step();
    During([&] {
        s->StartCoroutine(s->Frames());
        s->StartCoroutine(s->Outer());
    });
    Run(10);
    // Frames: 3 and 4. Inner waits 0.1 s (6 frames) from frame 2; Outer resumes the frame after.
    EXPECT_EQ(s->marks, (std::vector<int64_t>{3, 4, 8, 9}));
}

TEST_F(CoroutineTest, DeactivationStopsSequencesButDisablingDoesNot) {
    Sequencer* s = Make();
    world.Step();
    During([&] { s->StartCoroutine(s->Forever()); });
    world.Step();
    s->SetEnabled(false);
    world.Step();
    // Started in frame 2, the loop marks frame 3, then frame 4 although the behaviour is disabled.
    EXPECT_EQ(s->marks.size(), 2u);
    s->gameObject()->SetActive(false);
    world.Step();
    s->gameObject()->SetActive(true);
    Run(3);
    // Reactivating the object doesn't revive the stopped sequence, so the count stays at 2.
    EXPECT_EQ(s->marks.size(), 2u);
}

TEST_F(CoroutineTest, InvokeCallsByNameAfterDelayAndSurvivesDeactivation) {
    Sequencer* s = Make();
    world.Step();
    During([&] { s->Invoke("Mark", 0.5f); });  // frame 2 + 30
    // Deactivating before the delay has run out shows that a pending Invoke, unlike a coroutine,
    // is kept.
    s->gameObject()->SetActive(false);
    Run(40);
    EXPECT_EQ(s->marks, (std::vector<int64_t>{32}));
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectIsRefused) {
    Sequencer* s = Make();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->StartCoroutine(s->Forever()));
    Run(3);
    EXPECT_TRUE(s->marks.empty());
}

}  // namespace
}  // namespace engine::test
