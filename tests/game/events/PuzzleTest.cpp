/*
 * Puts the puzzle pieces of a level (plates, gates, a pushed stone, a stick door) into a small
 * world, steps it frame by frame and checks what they leave on animators, objects and the HUD. A
 * plate turns the colliders in its zone into a received flag, which a paired event reads to open
 * its door; the stone and the door also go through the HUD's button handlers and the game
 * manager's cached pointers. Step counts stand for time at 60 steps a second, so changing one
 * moves the moment being checked. Worlds are built per test or per case, but the input axes are
 * static and have to be put back to 0.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/media/AudioClip.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/StoneOwnl.h"
#include "game/events/BlockReceiver.h"
#include "game/events/EventActivator.h"
#include "game/events/GateEvent.h"
#include "game/events/MultiBlockEvent.h"
#include "game/events/MultipleBlockEvent.h"
#include "game/events/SingleBlockEvent.h"
#include "game/events/Stick.h"
#include "game/events/StonePlacerEvent.h"
#include "game/events/TwoDoorEvent.h"
#include "tests/game/events/EventsTestSupport.h"

namespace Halvex::v1::test {
namespace {

using Events::EventActivator;
using Events::SingleBlockEvent;

// One controller serves every door here: Blend follows a single plate, Amount a pair of receivers,
// and State is set by the events that switch a door once. The only state has an empty clip, so the
// tests read parameters and no motion.
std::shared_ptr<engine::AnimatorController> DoorController() {
    return engine::AnimatorController::Parse(
        R"({"parameters": [{"name": "State", "type": "int"}, {"name": "Blend", "type": "float"},
                           {"name": "Amount", "type": "float"}],
            "states": [{"name": "Rest", "clip": {"length": 0}}]})",
        "door");
}

engine::Animator* Door(EventWorld& w, const std::string& name) {
    auto* ani = w.Object(name)->AddComponent<engine::Animator>();
    ani->controller = DoorController();
    return ani;
}

// A plate 2 wide at (x, 0, z) whose sounds are 0.1 s long.
SingleBlockEvent* Plate(EventWorld& w, float x, float z, bool ignorePlayer) {
    engine::GameObject* g = w.Zone("Plate", {x, 0.5f, z}, {2, 1, 2});
    // Silent on waking, so a playing source means that the plate itself started a sound.
    g->AddComponent<engine::AudioSource>()->playOnAwake = false;
    auto* plate = g->AddComponent<SingleBlockEvent>();
    plate->ignorePlayer = ignorePlayer;
    plate->enableSFX = engine::AudioClip::Silent("down", 0.1);
    plate->disableSFX = engine::AudioClip::Silent("up", 0.1);
    return plate;
}

// A movable block (a kinematic body), with or without an activator.
engine::GameObject* Block(EventWorld& w, engine::Vector3 at, bool activator) {
    engine::GameObject* g = w.Object("Block", at);
    g->AddComponent<engine::BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
    // Kinematic, so gravity and overlapping blocks do not move it: it stays where SetPosition puts
    // it.
    g->AddComponent<engine::Rigidbody>()->isKinematic = true;
    if (activator) g->AddComponent<EventActivator>();
    return g;
}

TEST(EventActivator, DrawsItsIdFromTheHalfOpenRange) {
    EventWorld w;
    w.Start();
    for (int i = 0; i < 20; ++i) {
        // The ID is read before any step, so it has to be drawn by the time AddComponent returns.
        int id = w.Object("A")->AddComponent<EventActivator>()->ID;
        EXPECT_GE(id, 0);
        EXPECT_LT(id, EventActivator::kIdLimit);
    }
}

TEST(SingleBlockEvent, WhoCanPressAPlate) {
    struct Case {
        const char* name;
        bool ignorePlayer;
        bool heroActivator;  // the hero stands on it, carrying an activator or not
        bool block;          // a pushed block with an activator stands on it instead
        bool pressed;
    };
    // An activator is what presses a plate, and ignorePlayer rules out the hero even when he
    // carries one, while a block still counts.
    const Case cases[] = {
        {"hero with activator", false, true, false, true},
        {"hero without activator", false, false, false, false},
        {"hero on an ignorePlayer plate", true, true, false, false},
        {"block on an ignorePlayer plate", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventWorld w;
        if (c.heroActivator) w.h.world.AddComponentDormant(w.h.heroObject, engine::TypeOf<EventActivator>());
        w.Start();
        SingleBlockEvent* plate = Plate(w, 0, 10, c.ignorePlayer);
        engine::Animator* door = Door(w, "Door");
        plate->targetAnimator = door;
        if (c.block)
            Block(w, {0, 0.5f, 10}, true);
        else
            w.HeroAt(0, 10);
        w.Steps(30);
        EXPECT_EQ(plate->received, c.pressed);
        // Closing a tenth of the gap each frame leaves 0.9^29, about 0.047, after 29 frames, so
        // Blend should be near 0.953. One frame more or less shifts that by about 0.005, well
        // inside the tolerance.
        float blend = door->GetFloat("Blend");
        if (c.pressed)
            EXPECT_NEAR(blend, 1 - std::pow(0.9f, 29.0f), 0.02f);  // a tenth of the way each frame
        else
            EXPECT_EQ(blend, 0);
    }
}

TEST(SingleBlockEvent, AnyColliderLeavingReleasesForOneStepWithTheReleaseSound) {
    EventWorld w;
    w.Start();
    SingleBlockEvent* plate = Plate(w, 0, 10, false);
    Block(w, {0, 0.5f, 10}, true);
    // The pebble has no activator, so the press comes from the block alone. The two overlap, both
    // inside the plate's zone.
    engine::GameObject* pebble = Block(w, {0.5f, 0.5f, 10}, false);
    w.Steps(5);
    ASSERT_TRUE(plate->received);
    auto* sound = plate->GetComponent<engine::AudioSource>();
    w.Steps(10);  // the press sound has ended
    EXPECT_FALSE(sound->isPlaying());
    pebble->transform()->SetPosition({20, 0.5f, 10});
    // Release and new press are one step apart, because the block is still on the plate. Stepping
    // further at once would miss the release.
    w.Steps(1);
    EXPECT_FALSE(plate->received);
    EXPECT_TRUE(sound->isPlaying());
    w.Steps(1);
    EXPECT_TRUE(plate->received);
}

TEST(MultiBlockEvent, OpensForGoodOnlyWhenBothPlatesArePressedTogether) {
    EventWorld w;
    w.Start();
    SingleBlockEvent* a = Plate(w, -5, 10, false);
    SingleBlockEvent* b = Plate(w, 5, 10, false);
    engine::Animator* door = Door(w, "Door");
    auto* pair = w.Object("Pair")->AddComponent<Events::MultiBlockEvent>();
    pair->targetAnimator = door;
    pair->block1 = a;
    pair->block2 = b;
    engine::GameObject* block = Block(w, {-5, 0.5f, 10}, true);
    w.Steps(5);
    block->transform()->SetPosition({5, 0.5f, 10});  // released before the second is pressed
    w.Steps(5);
    EXPECT_TRUE(b->received);
    EXPECT_EQ(door->GetInteger("State"), 0);
    // With the first block still on the second plate, this one makes both pressed at the same
    // time.
    Block(w, {-5, 0.5f, 10}, true);
    w.Steps(3);
    EXPECT_EQ(door->GetInteger("State"), 1);
    block->transform()->SetPosition({20, 0.5f, 10});
    w.Steps(5);
    EXPECT_EQ(door->GetInteger("State"), 1);
    // The pair signals through State alone, and the plates were given no targetAnimator, so
    // nothing drives Blend.
    EXPECT_EQ(door->GetFloat("Blend"), 0);
}

TEST(MultipleBlockEvent, BlendsWithBothReceiversAndLifetimeActivationFreezesIt) {
    for (bool lifetime : {false, true}) {
        SCOPED_TRACE(lifetime ? "lifetime" : "no lifetime");
        EventWorld w;
        w.Start();
        auto* ra = w.Object("A")->AddComponent<Events::BlockReceiver>();
        auto* rb = w.Object("B")->AddComponent<Events::BlockReceiver>();
        engine::Animator* door = Door(w, "Door");
        auto* gate = w.Object("Gate")->AddComponent<Events::MultipleBlockEvent>();
        gate->blockReceiverA = ra;
        gate->blockReceiverB = rb;
        gate->targetAnimator = door;
        gate->lifeTimeActivation = lifetime;
        // Setting the receivers directly takes plates and physics out of the test, so the frames
        // can be counted exactly and the tolerance kept tight.
        ra->SetReceived(true);
        w.Steps(10);
        EXPECT_EQ(door->GetFloat("Amount"), 0);
        rb->SetReceived(true);
        w.Steps(10);
        float open = door->GetFloat("Amount");
        EXPECT_NEAR(open, 1 - std::pow(0.9f, 10.0f), 1e-3f);
        rb->SetReceived(false);
        w.Steps(10);
        // Ten frames open the door to 1 - 0.9^10, about 0.651. Ten more after the release bring it
        // down to about 0.227, unless lifetime activation holds it at 0.651.
        if (lifetime)
            EXPECT_FLOAT_EQ(door->GetFloat("Amount"), open);
        else
            EXPECT_NEAR(door->GetFloat("Amount"), open * std::pow(0.9f, 10.0f), 1e-3f);
    }
}

TEST(GateEvent, AHitCostsNothingPullsTheHandleAndOpensTheDoorAfter12Seconds) {
    EventWorld w;
    w.Start();
    engine::Animator* handle = Door(w, "Handle");
    engine::Animator* door = Door(w, "Door");
    auto* gate = w.Object("Lever")->AddComponent<Events::GateEvent>();
    // Less than the hit of 50, so a lever that took damage would show it.
    gate->baseProperties.health = 10;
    gate->handleAni = handle;
    gate->doorAni = door;
    gate->TakeDamage(50);
    EXPECT_FLOAT_EQ(gate->baseProperties.health, 10);
    w.Steps(1);
    EXPECT_EQ(handle->GetInteger("State"), 1);
    EXPECT_EQ(door->GetInteger("State"), 0);
    // 71 steps since the hit, about 1.18 s: one short of the 72 that make 1.2 s.
    w.Steps(70);
    EXPECT_EQ(door->GetInteger("State"), 0);
    w.Steps(1);  // 1.2 s
    EXPECT_EQ(door->GetInteger("State"), 1);
}

// A stone 2.5 ahead of the hero with its pull zone, a placer at z = 8 and the placed stone.
struct StoneCourt {
    StoneCourt() {
        w.h.hero->pullOffset = {0, 0, -1.5f};
        w.h.hero->pullspeed = 2;
        w.Start();
        w.h.ui->gameUI.pullButton->SetActive(false);
        stone = w.Object("Stone", {0, 1, 2.5f});
        stone->AddComponent<engine::CharacterController>();
        auto* box = stone->AddComponent<engine::BoxCollider>();
        box->size = {3, 2, 4};
        // The CharacterController is the stone's solid body. This larger box only senses the hero,
        // reaching from z = 0.5 to 4.5 while the stone is at its start.
        box->isTrigger = true;
        stone->AddComponent<Characters::StoneOwnl>();
        placed = w.Object("Placed", {0, 1, 10});
        // Hidden at first, so finding it active later shows that the placer did it.
        placed->SetActive(false);
        engine::GameObject* slot = w.Zone("Placer", {0, 1, 8}, {3, 2, 1});
        auto* placer = slot->AddComponent<Events::StonePlacerEvent>();
        placer->targetStone = placed;
        placer->currentStone = stone;
    }
    EventWorld w;
    engine::GameObject* stone = nullptr;
    engine::GameObject* placed = nullptr;
};

TEST(StonePlacerEvent, TheHeroPushingTheStoneInPlacesItLetsGoAndTheButtonGoes) {
    StoneCourt c;
    c.w.Steps(3);
    ASSERT_TRUE(c.w.Shown(c.w.h.ui->gameUI.pullButton));
    ASSERT_NE(c.w.h.gm->cacheStoneOwl.get(), nullptr);
    c.w.h.ui->PullBlock();
    ASSERT_EQ(c.w.h.hero->state, State::Pulling);
    engine::Input::SetAxis("Vertical", 1);
    // Stops as soon as the stone is placed. The cap of 600 steps, 10 s, makes a stone that never
    // arrives fail the checks below instead of looping forever.
    for (int i = 0; i < 600 && c.stone->activeSelf(); ++i) c.w.Steps(1);
    engine::Input::SetAxis("Vertical", 0);
    EXPECT_FALSE(c.stone->activeSelf());
    EXPECT_TRUE(c.placed->activeSelf());
    EXPECT_EQ(c.w.h.hero->state, State::Idle);
    // The hero lets go in the step that places the stone, but the buttons and the cached stone are
    // given two more steps to clear.
    c.w.Steps(2);
    EXPECT_FALSE(c.w.Shown(c.w.h.ui->gameUI.pullButton));
    EXPECT_FALSE(c.w.Shown(c.w.h.ui->gameUI.releaseBlockButton));
    EXPECT_EQ(c.w.h.gm->cacheStoneOwl.get(), nullptr);
}

// A pull is refused while the hero runs, so the button is not offered then: running against the
// stone shows none; standing still there shows it, and it takes the stone.
TEST(StoneOwnl, ThePullButtonShowsOnlyWhileAPullWouldTakeTheStone) {
    StoneCourt c;
    engine::Input::SetAxis("Vertical", 1);
    c.w.Steps(20);
    ASSERT_EQ(c.w.h.hero->state, State::Running);
    // The stone is already registered, so it is the running, not the distance, that keeps the
    // button hidden.
    ASSERT_NE(c.w.h.gm->cacheStoneOwl.get(), nullptr) << "against the stone";
    EXPECT_FALSE(c.w.Shown(c.w.h.ui->gameUI.pullButton));
    // Calls the handler although the button is hidden, to show that the pull itself is refused
    // too.
    c.w.h.ui->PullBlock();
    EXPECT_EQ(c.w.h.hero->state, State::Running);
    engine::Input::SetAxis("Vertical", 0);
    c.w.Steps(2);
    EXPECT_TRUE(c.w.Shown(c.w.h.ui->gameUI.pullButton));
    c.w.h.ui->PullBlock();
    EXPECT_EQ(c.w.h.hero->state, State::Pulling);
}

TEST(StonePlacerEvent, TheHeroAloneDoesNothing) {
    StoneCourt c;
    // Beside the slot, which ends at x = 1.5, so that the next move is a real entry into it.
    c.w.HeroAt(5, 8);
    c.w.Steps(3);
    c.w.HeroAt(0, 8);
    c.w.Steps(3);
    EXPECT_TRUE(c.stone->activeSelf());
    EXPECT_FALSE(c.placed->activeSelf());
}

// A stick at z = 5 and a two-leaf door with its trigger at z = 12.
struct DoorCourt {
    DoorCourt() {
        w.Start();
        w.Zone("Stick", {0, 1, 5})->AddComponent<Events::Stick>();
        engine::GameObject* g = w.Zone("TwoDoor", {0, 1, 12}, {4, 2, 2});
        door = g->AddComponent<Events::TwoDoorEvent>();
        leaves = Door(w, "Leaves");
        door->ani = leaves;
        shownStick = w.Object("DoorStick");
        // The stick seen in the door stays hidden until the hero puts his own in.
        shownStick->SetActive(false);
        door->stick = shownStick;
    }
    bool Hint() { return w.Shown(w.h.ui->gameUI.gateDoorInfo); }
    bool Button() { return w.Shown(w.h.ui->gameUI.putstickButton); }
    EventWorld w;
    Events::TwoDoorEvent* door = nullptr;
    engine::Animator* leaves = nullptr;
    engine::GameObject* shownStick = nullptr;
};

TEST(TwoDoorEvent, WithoutTheStickTheHintWithItTheButtonAndLeavingHidesBoth) {
    DoorCourt c;
    c.w.HeroAt(0, 12);
    c.w.Steps(3);
    EXPECT_TRUE(c.Hint());
    EXPECT_FALSE(c.Button());
    // Outside both zones: the stick is at z = 5 and the door's trigger starts at z = 11.
    c.w.HeroAt(0, 0);
    c.w.Steps(2);
    EXPECT_FALSE(c.Hint());
    c.w.HeroAt(0, 5);  // the stick
    c.w.Steps(1);
    EXPECT_TRUE(c.w.h.hero->hasStick);
    EXPECT_TRUE(c.w.Shown(c.w.h.ui->gameUI.stickIcon));
    EXPECT_TRUE(c.w.Shown(c.w.h.ui->gameUI.itemUI));
    c.w.HeroAt(0, 12);
    c.w.Steps(3);
    EXPECT_FALSE(c.Hint());
    EXPECT_TRUE(c.Button());
    // The door registers itself with the game manager while the button is offered and is cleared
    // when the hero leaves; without a registered event the button's handler does nothing.
    EXPECT_EQ(c.w.h.gm->twoDoorEvent.get(), c.door);
    c.w.HeroAt(0, 0);
    c.w.Steps(2);
    EXPECT_FALSE(c.Button());
    EXPECT_EQ(c.w.h.gm->twoDoorEvent.get(), nullptr);
}

TEST(TwoDoorEvent, AnyColliderRestingInTheDoorShowsTheHintWithoutTheHero) {
    DoorCourt c;
    // The hero stays at the start without the stick, and the block has no activator, so its
    // collider alone brings up the hint.
    Block(c.w, {0, 1, 12}, false);
    c.w.Steps(3);
    EXPECT_TRUE(c.Hint());
    EXPECT_FALSE(c.Button());
}

TEST(TwoDoorEvent, PuttingTheStickInOpensTheLeavesASecondLater) {
    DoorCourt c;
    c.w.HeroAt(0, 5);
    c.w.Steps(1);
    c.w.HeroAt(0, 12);
    c.w.Steps(3);
    // All but the opening happens within this call, so the checks up to the collider need no step.
    // With its collider off, the zone no longer reacts to the hero standing in it.
    c.w.h.ui->PutStick();
    EXPECT_TRUE(c.shownStick->activeSelf());
    EXPECT_FALSE(c.w.h.hero->hasStick);
    EXPECT_FALSE(c.Button());
    EXPECT_FALSE(c.w.Shown(c.w.h.ui->gameUI.stickIcon));
    EXPECT_FALSE(c.door->GetComponent<engine::BoxCollider>()->enabled());
    // 59 steps are just short of the second; the 60th opens the leaves.
    c.w.Steps(59);
    EXPECT_EQ(c.leaves->GetInteger("State"), 0);
    c.w.Steps(1);
    EXPECT_EQ(c.leaves->GetInteger("State"), 1);
}

}  // namespace
}  // namespace Halvex::v1::test
