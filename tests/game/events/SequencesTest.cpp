/*
 * Plays through the boat ride, the visit to the Tagi room and the framing of its camera as a
 * player would meet them. Two fixtures lay out the scene and wire the events to each other; the
 * camera test builds its own for each case. A test then places the hero with HeroAt, lets the
 * triggers react through Steps, and calls the UI's button methods directly. Results are read from
 * transforms, camera switches, the HUD and the events registered with the game manager. Sixty
 * steps make one second, so step counts stand for exact times.
 */
#include <gtest/gtest.h>

#include "engine/media/Camera.h"
#include "game/cameras/TagiCam.h"
#include "game/events/BoatEvent.h"
#include "game/events/ExitTagiEvent.h"
#include "game/events/Stick.h"
#include "game/events/TagiEvent.h"
#include "tests/game/events/EventsTestSupport.h"

namespace Halvex::v1::test {
namespace {

using Events::BoatEvent;

// A boat 2 ahead of the hero with its seat, sailing +z; its start trigger at the hero's place and
// its end trigger 20 further on, landing the hero at x = 30.
struct River {
    River() {
        w.Start();
        boat = w.Object("Boat", {0, 0, 2});
        seat = w.Object("Seat", {0, 2.1f, 2});
        seat->transform()->SetParent(boat->transform(), true);
        shore = w.Object("Shore", {30, 1.1f, 22});
        start = w.Zone("BoatStart", {0, 1, 0})->AddComponent<BoatEvent>();
        start->shipPosition = seat->transform();
        start->boat = boat->transform();
        end = w.Zone("BoatEnd", {0, 1, 22}, {6, 4, 1})->AddComponent<BoatEvent>();
        end->boatType = BoatEvent::Type::End;
        end->endPosition = shore->transform();
        end->fadeOutDuration = 2;
    }
    EventWorld w;
    engine::GameObject* boat = nullptr;
    engine::GameObject* seat = nullptr;
    engine::GameObject* shore = nullptr;
    BoatEvent* start = nullptr;
    BoatEvent* end = nullptr;
};

TEST(BoatEvent, TheRideSetsTheHeroAshoreHalfwayThroughTheFadeAndTheHudReturnsAtItsEnd) {
    River r;
    r.w.Steps(1);
    Player* hero = r.w.h.hero;
    EXPECT_EQ(hero->transform()->parent(), r.seat->transform());
    EXPECT_NEAR(hero->transform()->position().y, 1.1f, 0.05f);
    EXPECT_FALSE(r.w.Shown(r.w.h.ui->gameUI.UI));
    EXPECT_EQ(r.w.h.gm->cacheBoatEvent.get(), r.start);
    int frames = 0;
    // The cap of 600 frames, 10 s of sailing, turns a boat that never arrives into a failed
    // assertion instead of an endless loop.
    while (!r.w.Shown(r.w.h.ui->fadeInFadeOutUI.UI) && frames < 600) {
        r.w.Steps(1);
        ++frames;
    }
    // This has to be an ASSERT, because the step counts below are measured from the frame in which
    // the fade first shows.
    ASSERT_LT(frames, 600);
    // The hero leaves the seat as soon as the fade shows, but is moved ashore only at its
    // midpoint.
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    engine::Vector3 stopped = r.boat->transform()->position();
    // A fade of 2 s is 120 steps, so the landing is due on step 60. After 59 the hero must still
    // be near x = 0, and the next step puts him at the shore's x = 30.
    r.w.Steps(59);
    EXPECT_LT(hero->transform()->position().x, 1);
    r.w.Steps(1);  // 1 s
    EXPECT_NEAR(hero->transform()->position().x, 30, 0.01f);
    EXPECT_FALSE(r.w.Shown(r.w.h.ui->gameUI.UI));
    r.w.Steps(59);
    EXPECT_TRUE(r.w.Shown(r.w.h.ui->fadeInFadeOutUI.UI));
    r.w.Steps(1);  // 2 s
    EXPECT_FALSE(r.w.Shown(r.w.h.ui->fadeInFadeOutUI.UI));
    EXPECT_TRUE(r.w.Shown(r.w.h.ui->gameUI.UI));
    // Only the start trigger sails the boat, yet the landing stopped it.
    EXPECT_TRUE(r.boat->transform()->position() == stopped);
}

TEST(BoatEvent, TheLandingWithoutARideDoesNothing) {
    River r;
    // The hero begins on the start trigger, so he has to move before the first step or the ride
    // would begin. x = 10 is also clear of the end zone, which makes the next move a real entry
    // into it.
    r.w.HeroAt(10, 22);
    r.w.Steps(1);
    r.w.HeroAt(0, 22);
    r.w.Steps(2);
    EXPECT_FALSE(r.w.Shown(r.w.h.ui->fadeInFadeOutUI.UI));
}

// The Tagi room: entrance at z = 6, the room itself at x = 50 with its exit, a stick inside, and
// the two cameras.
struct Room {
    Room() {
        battle = w.h.world.AddComponentDormant(w.look->gameObject(), engine::TypeOf<engine::Camera>());
        w.Start();
        auto* inside = w.Object("TagiCamera", {50, 5, -5})->AddComponent<engine::Camera>();
        // The interior camera starts off, so the tests can see the entrance and the exit swap the
        // two cameras.
        inside->SetEnabled(false);
        tagiCam = inside;
        inner = w.Object("Inside", {50, 1.1f, 0});
        // The half turn gives the spawn point a yaw that the camera target can be checked against
        // after the hero enters.
        inner->transform()->SetEulerAngles({0, 180, 0});
        outer = w.Object("Outside", {0, 1.1f, 10});
        exitZone = w.Zone("TagiExit", {50, 1, -4});
        exit = exitZone->AddComponent<Events::ExitTagiEvent>();
        // The exit starts switched off; the entrance event switches it on once the hero has the
        // stick.
        exitZone->SetActive(false);
        engine::GameObject* entrance = w.Zone("TagiEntrance", {0, 1, 6});
        tagi = entrance->AddComponent<Events::TagiEvent>();
        tagi->interiorSpawnPoint = inner->transform();
        tagi->camTarget = w.cameraTarget->transform();
        // The downcast holds because the component was created with the type of engine::Camera.
        tagi->battleCam = static_cast<engine::Camera*>(battle);
        tagi->tagiCam = inside;
        tagi->exitEvent = exitZone;
        exit->spawnPoint = outer->transform();
        exit->camTarget = w.cameraTarget->transform();
        exit->battleCam = tagi->battleCam;
        exit->tagiCam = inside;
        // Through this link, leaving the room can switch the entrance off.
        exit->tagiEvent = tagi;
        shotZone = w.Object("ShotZone");
        shotZone->SetActive(false);
        // The empty entry checks that the exit skips gaps in the list and still activates the real
        // zone.
        exit->cameraViewEvents = {shotZone, nullptr};
    }
    EventWorld w;
    engine::Component* battle = nullptr;
    engine::Camera* tagiCam = nullptr;
    engine::GameObject* inner = nullptr;
    engine::GameObject* outer = nullptr;
    engine::GameObject* exitZone = nullptr;
    engine::GameObject* shotZone = nullptr;
    Events::ExitTagiEvent* exit = nullptr;
    Events::TagiEvent* tagi = nullptr;
};

TEST(TagiEvent, TheEnterButtonMovesTheHeroInsideUnderTheInteriorCamera) {
    Room r;
    r.w.HeroAt(0, 6);
    r.w.Steps(2);
    EXPECT_TRUE(r.w.Shown(r.w.h.ui->gameUI.enterTagiRoomButton));
    r.w.h.ui->EnterTagiRoom();
    // No step runs between the button and these checks, so the move and the camera swap must
    // happen within the call itself.
    EXPECT_TRUE(r.w.h.heroObject->transform()->position() == r.inner->transform()->position());
    EXPECT_NEAR(r.w.cameraTarget->transform()->eulerAngles().y, 180, 0.01f);
    EXPECT_FALSE(r.tagi->battleCam->enabled());
    EXPECT_TRUE(r.tagiCam->enabled());
    r.w.Steps(1);
    EXPECT_FALSE(r.w.Shown(r.w.h.ui->gameUI.enterTagiRoomButton));
    EXPECT_EQ(r.w.h.gm->tagiEvent.get(), nullptr);
}

TEST(TagiEvent, TheExitShowsOnTheFirstPhysicsStepAfterTheStickWhereverTheHeroIs) {
    Room r;
    // Without the stick, steps alone must not reveal the exit.
    r.w.Steps(3);
    EXPECT_FALSE(r.exitZone->activeSelf());
    r.w.h.hero->hasStick = true;  // as a Stick pickup sets it, here far from the room
    r.w.Steps(1);
    EXPECT_TRUE(r.exitZone->activeSelf());
}

TEST(ExitTagiEvent, LeavingSnapsTheCameraFor02SecondsAndSwitchesTheEntranceOff) {
    Room r;
    r.w.HeroAt(0, 6);
    r.w.Steps(2);
    r.w.h.ui->EnterTagiRoom();
    r.w.h.hero->hasStick = true;
    // The exit zone is inactive until this step sees the stick, so it must run before the hero is
    // placed in the zone.
    r.w.Steps(1);
    r.w.HeroAt(50, -4);
    r.w.Steps(2);
    EXPECT_TRUE(r.w.Shown(r.w.h.ui->gameUI.exitTagiRoomButton));
    EXPECT_EQ(r.w.h.gm->exitTagiEvent.get(), r.exit);
    r.w.h.ui->ExitTagiRoom();
    EXPECT_TRUE(r.w.h.heroObject->transform()->position() == r.outer->transform()->position());
    EXPECT_FLOAT_EQ(r.w.look->smooth, 0);
    EXPECT_TRUE(r.tagi->battleCam->enabled());
    EXPECT_FALSE(r.tagiCam->enabled());
    EXPECT_FALSE(r.w.Shown(r.w.h.ui->gameUI.exitTagiRoomButton));
    EXPECT_FALSE(r.tagi->gameObject()->activeSelf());
    EXPECT_TRUE(r.shotZone->activeSelf());
    // 0.2 s is 12 steps: after 11 the smoothing is still 0, and the twelfth brings back 5.
    r.w.Steps(11);
    EXPECT_FLOAT_EQ(r.w.look->smooth, 0);
    r.w.Steps(1);  // 0.2 s
    EXPECT_FLOAT_EQ(r.w.look->smooth, 5);
}

TEST(TagiCam, FramesTowardTheSpotTheHeroIsNearAndBWinsWithinBoth) {
    struct Case {
        const char* name;
        float heroX;
        float expectedZ;  // of the camera's local position after many frames
    };
    // A at x = -2, B at x = 2: x = 0 is within 2.5 of both, where each frame eases towards A and
    // then B, settling on the B side (0.04 / 0.19 with a factor of 0.1; A last would give the negative).
    for (const Case& c :
         {Case{"near A", -3, -4}, Case{"near B", 3, 4}, Case{"near both", 0, 0.04f / 0.19f}, Case{"far", 20, 0}}) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the eased camera position of one from leaking into the
        // next.
        EventWorld w;
        w.Start();
        engine::GameObject* rig = w.Object("Rig");
        engine::GameObject* cam = w.Object("Cam");
        cam->transform()->SetParent(rig->transform(), false);
        auto* framing = rig->AddComponent<Cameras::TagiCam>();
        framing->cam = cam->transform();
        framing->posA = {0, 3, -4};
        framing->posB = {0, 3, 4};
        framing->lerpSpeed = 0.1f;
        framing->pointA = w.Object("A", {-2, 1.1f, 0})->transform();
        framing->pointB = w.Object("B", {2, 1.1f, 0})->transform();
        w.HeroAt(c.heroX, 0);
        // 200 frames let the easing settle. Near one point the remaining error shrinks by 0.9 a
        // frame. Near both, a frame turns z into 0.9z - 0.4 and then 0.81z + 0.04, which stands
        // still at 0.04 / 0.19, about 0.21. At x = 20 neither point is in range and z stays 0.
        w.Steps(200);
        EXPECT_NEAR(cam->transform()->localPosition().z, c.expectedZ, 0.01f);
    }
}

}  // namespace
}  // namespace Halvex::v1::test
