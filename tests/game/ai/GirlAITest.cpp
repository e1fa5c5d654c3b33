/*
 * Plays the escort challenge from its offer to its reward or failure on a small built world rather
 * than a shipped level. Each test constructs an Escort, which starts the world and runs one frame,
 * so the offer is already showing when the test body begins. Most tests then accept through the
 * UI, move the hero by hand and step frames, reading the result from the companion, the two event
 * objects, the game manager's current event and the panels. Moments that belong to an animation's
 * end are triggered by calling the event method directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/ai/GirlAI.h"
#include "game/events/GirlEvent.h"
#include "tests/game/events/EventsTestSupport.h"

namespace Halvex::v1::test {
namespace {

using AI::GirlAI;
using Events::GirlEvent;

// The companion 4 ahead of the hero with the start object beside her, and the finish object
// 30 further on.
struct Escort {
    Escort() {
        static_cast<engine::BoxCollider*>(w.h.ground->GetComponent<engine::BoxCollider>())->walkable = true;
        w.Start();
        engine::GameObject* g = w.Object("Girl", {0, 1.1f, 4});
        g->AddComponent<engine::NavMeshAgent>()->speed = 4;
        girl = g->AddComponent<GirlAI>();
        girl->maxHealth = 100;
        girl->stopDistance = 2;
        girl->moveAniState = 1;
        girl->idleAniState = 0;
        girl->deadAniState = 3;
        girl->rewardAmount = 250;
        // The hero begins 4 from this object, inside its radius of 6, so the first frame already
        // makes the offer.
        start = w.Object("GirlStart", {0, 0, 4})->AddComponent<GirlEvent>();
        start->activeDistance = 6;
        start->info = "Take me to the shrine";
        finish = w.Object("GirlFinish", {0, 0, 34})->AddComponent<GirlEvent>();
        finish->endEvent = true;
        finish->challengeCompleteDistance = 4;
        w.Steps(1);
    }
    // Goes through the UI handler rather than setting fields, then runs one frame so that the
    // following checks see the settled state.
    void Accept() {
        w.h.ui->AcceptGirlChallenge();
        w.Steps(1);
    }
    EventWorld w;
    GirlAI* girl = nullptr;
    GirlEvent* start = nullptr;
    GirlEvent* finish = nullptr;
};

TEST(GirlAI, HitsBeforeTheChallengeIsAcceptedLeaveHerHealthAlone) {
    Escort e;
    e.girl->TakeDamage(30);
    // The first hit came with miss off, this one comes with it on: neither may cost health or send
    // her aside before acceptance.
    e.girl->miss = true;
    e.girl->TakeDamage(30);
    EXPECT_FLOAT_EQ(e.girl->baseProperties.health, 100);
    EXPECT_FALSE(e.girl->goRandon);
}

TEST(GirlEvent, TheOfferShowsInTheStartRadiusHidesOutsideAndAcceptingSetsHerGoing) {
    Escort e;
    EXPECT_TRUE(e.w.Shown(e.w.h.ui->gameUI.girlUI));
    EXPECT_EQ(e.w.h.ui->gameUI.girlUI_Info->text, "Take me to the shrine");
    EXPECT_EQ(e.w.h.gm->girlEvent.get(), e.start);
    // At z = -10 the hero is 14 from the start object, past its radius of 6, so the panel must
    // close and the manager must drop its event.
    e.w.HeroAt(0, -10);
    e.w.Steps(1);
    EXPECT_FALSE(e.w.Shown(e.w.h.ui->gameUI.girlUI));
    EXPECT_EQ(e.w.h.gm->girlEvent.get(), nullptr);
    e.w.HeroAt(0, 0);
    e.w.Steps(1);
    EXPECT_TRUE(e.w.Shown(e.w.h.ui->gameUI.girlUI));
    e.Accept();
    EXPECT_TRUE(e.girl->AiActivate);
    EXPECT_FALSE(e.start->gameObject()->activeSelf());
    EXPECT_FALSE(e.w.Shown(e.w.h.ui->gameUI.girlUI));
}

TEST(GirlAI, FollowsTheHeroAndStopsShortOfHim) {
    Escort e;
    e.Accept();
    e.w.HeroAt(0, 20);
    e.w.Steps(400);
    float gap = engine::Vector3::Distance(e.girl->transform()->position(), e.w.h.heroObject->transform()->position());
    // She stops 2 short of him; the bounds of 1 and 2.5 allow for the last step yet catch her
    // walking into him.
    EXPECT_LT(gap, 2.5f);
    EXPECT_GT(gap, 1.0f);
}

TEST(GirlAI, AfterComingCloseShePausesFor71FramesBeforeFollowingAgain) {
    Escort e;
    e.Accept();
    e.w.HeroAt(0, 5.5);  // within her stop distance: she waits
    e.w.Steps(1);
    e.w.HeroAt(0, 20);
    engine::Vector3 at = e.girl->transform()->position();
    // With the frame before it this makes 70 at rest; five more must see her moving, which
    // brackets the 71.
    e.w.Steps(69);
    EXPECT_TRUE(e.girl->transform()->position() == at);
    e.w.Steps(5);
    EXPECT_GT(e.girl->transform()->position().z, at.z);
}

TEST(GirlAI, AHitSendsHerFiveUnitsAsideAndAfterFourSecondsSheFollowsAgain) {
    Escort e;
    e.Accept();
    engine::Vector3 at = e.girl->transform()->position();
    e.girl->TakeDamage(10);
    EXPECT_FLOAT_EQ(e.girl->baseProperties.health, 90);
    ASSERT_TRUE(e.girl->goRandon);
    e.w.Steps(200);
    engine::Vector3 aside = e.girl->transform()->position();
    // The side may be left or right, hence the absolute value. Stopping up to 2 early leaves about
    // 3 of the 5 units.
    EXPECT_NEAR(std::abs(aside.x - at.x), 5, 2.1f);  // she stops within stopDistance of the spot
    EXPECT_GT(std::abs(aside.x - at.x), 2.9f);
    // 200 + 39 = 239 frames, one short of 4 s at 60 frames a second.
    e.w.Steps(39);
    EXPECT_TRUE(e.girl->goRandon);
    e.w.Steps(1);  // 4 s
    EXPECT_FALSE(e.girl->goRandon);
    e.w.HeroAt(0, 20);
    e.w.Steps(400);
    EXPECT_LT(engine::Vector3::Distance(e.girl->transform()->position(), e.w.h.heroObject->transform()->position()),
              2.5f);
}

TEST(GirlEvent, TheFinishNeedsBothHerAndTheHero) {
    Escort e;
    e.Accept();
    // The hero alone at the finish: she is still 30 away, held there by a long pause.
    e.girl->GetComponent<engine::NavMeshAgent>()->speed = 0;
    e.w.HeroAt(0, 34);
    e.w.Steps(5);
    EXPECT_FALSE(e.girl->victory);
    EXPECT_TRUE(e.finish->gameObject()->activeSelf());
    EXPECT_EQ(e.w.h.gm->girlEvent.get(), e.finish);
    e.girl->GetComponent<engine::NavMeshAgent>()->speed = 4;
    // She has to cover about 26 units to come within 4 of the finish; at speed 4 that is some 390
    // frames, so 900 is ample and still ends a run in which she never arrives.
    for (int i = 0; i < 900 && !e.girl->victory; ++i) e.w.Steps(1);
    EXPECT_TRUE(e.girl->victory);
    EXPECT_FALSE(e.finish->gameObject()->activeSelf());
    EXPECT_FALSE(e.w.Shown(e.w.h.ui->gameUI.UI));
    e.girl->EndEvent();  // her victory animation's end
    EXPECT_TRUE(e.w.Shown(e.w.h.ui->gameUI.girlUI_Complete));
    EXPECT_EQ(e.w.h.ui->gameUI.girlEventReward->text, "250");
    // Read after the completion panel is up, so the 250 is shown to be paid by the claim and not
    // by the victory itself.
    int coins = e.w.h.hero->cProps->coin;
    e.w.h.ui->ClainReward();
    EXPECT_EQ(e.w.h.hero->cProps->coin, coins + 250);
}

TEST(GirlAI, DeathFailsTheChallengeAndRemovesTheFinish) {
    Escort e;
    e.Accept();
    // Lets the finish become the manager's current event first, so that its removal after her
    // death can be observed.
    e.w.Steps(2);
    EXPECT_EQ(e.w.h.gm->girlEvent.get(), e.finish);
    e.girl->TakeDamage(1000);
    e.w.Steps(1);
    EXPECT_EQ(e.w.h.gm->girlAI.get(), nullptr);
    EXPECT_EQ(e.girl->GetComponent<engine::Animator>(), nullptr);
    e.girl->DeadEvent();  // her death animation's end
    EXPECT_FALSE(e.girl->gameObject()->activeSelf());
    EXPECT_TRUE(e.w.Shown(e.w.h.ui->gameUI.challengeFailedUI));
    EXPECT_FALSE(e.finish->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Halvex::v1::test
