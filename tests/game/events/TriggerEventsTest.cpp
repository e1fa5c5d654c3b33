#include <gtest/gtest.h>

#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "game/events/CameraRotationEvent.h"
#include "game/events/CameraViewEvent.h"
#include "game/events/EnableExtensions.h"
#include "game/events/Hide.h"
#include "game/events/InfoEvent.h"
#include "game/events/NetEvent.h"
#include "game/events/OneTimeTalkEvent.h"
#include "tests/game/events/EventsTestSupport.h"

namespace Halvex::v1::test {
namespace {

using Events::CameraRotationEvent;
using Events::CameraViewEvent;
using Events::InfoEvent;
using Events::NetEvent;
using Events::OneTimeTalkEvent;

TEST(CameraRotationEvent, TurnsTheCameraShowsBlockersAndSwitchesZonesSkippingEmptyEntries) {
    EventWorld w;
    w.Start();
    engine::GameObject* zone = w.Zone("Turn", {0, 1, 10});
    zone->transform()->SetEulerAngles({0, 90, 0});
    auto* turn = zone->AddComponent<CameraRotationEvent>();
    engine::GameObject* wall = w.Object("Wall");
    wall->SetActive(false);
    auto* armed = w.Object("Armed")->AddComponent<CameraViewEvent>();
    armed->toggleState = true;
    armed->gameObject()->SetActive(false);
    auto* disarmed = w.Object("Disarmed")->AddComponent<CameraViewEvent>();
    disarmed->toggleState = false;
    turn->blocker = {nullptr, wall};
    turn->extensions = {armed, nullptr, disarmed};
    w.Steps(2);
    EXPECT_TRUE(zone->activeSelf());

    w.HeroAt(0, 10);
    w.Steps(1);
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_TRUE(wall->activeSelf());
    EXPECT_TRUE(armed->gameObject()->activeSelf());
    EXPECT_FALSE(disarmed->gameObject()->activeSelf());
    w.Steps(600);
    EXPECT_NEAR(w.cameraTarget->transform()->eulerAngles().y, 90, 0.5);
}

TEST(EnableExtensions, SetsEveryListedZoneAsTheValueSays) {
    EventWorld w;
    w.Start();
    auto* group = w.Object("Group")->AddComponent<EnableExtensions>();
    auto* a = w.Object("A")->AddComponent<CameraViewEvent>();
    auto* b = w.Object("B")->AddComponent<CameraRotationEvent>();
    b->gameObject()->SetActive(false);
    group->events = {a, nullptr, b};
    group->ToggleEvents(false);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    group->ToggleEvents(true);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST(CameraViewEvent, WalkingThroughStartsOneShotOnly) {
    EventWorld w;
    w.Start();
    engine::GameObject* zone = w.Zone("Shot", {0, 1, 0}, {4, 2, 4});
    auto* view = zone->AddComponent<CameraViewEvent>();
    engine::GameObject* drum = w.Object("Drum", {20, 0, 20});
    view->cameraViewTarget = drum->transform();
    view->duration = 1;
    w.Steps(1);  // the hero's first step in it is an enter, not a stay
    EXPECT_TRUE(zone->activeSelf());
    w.Steps(1);
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_EQ(w.look->target.get(), drum->transform());
    EXPECT_FALSE(w.Shown(w.h.ui->gameUI.UI));
    // The hero lingers where the zone was: the shot ends after its second and does not restart.
    w.Steps(60);
    EXPECT_EQ(w.look->target.get(), w.cameraTarget->transform());
    w.Steps(60);
    EXPECT_EQ(w.look->target.get(), w.cameraTarget->transform());
    EXPECT_TRUE(w.Shown(w.h.ui->gameUI.UI));
}

TEST(Hide, VanishesWhenTheHeroTouchesIt) {
    EventWorld w;
    w.Start();
    engine::GameObject* zone = w.Zone("Veil", {0, 1, 6});
    zone->AddComponent<Hide>();
    w.Steps(3);
    EXPECT_TRUE(zone->activeSelf());
    w.HeroAt(0, 6);
    w.Steps(1);
    EXPECT_FALSE(zone->activeSelf());
}

TEST(InfoEvent, HintsShareOnePanelAndOnlyTheOneShowingHidesIt) {
    EventWorld w;
    w.Start();
    auto* near = w.Object("Near", {0, 0, 2})->AddComponent<InfoEvent>();
    near->activateDistance = 4;
    near->infoText = "Press the plate";
    w.Steps(1);
    EXPECT_TRUE(w.Shown(w.h.ui->infoUI.UI));
    EXPECT_EQ(w.h.ui->infoUI.infoText->text, "Press the plate");
    // A second hint far away runs after the first and leaves the near one's panel alone.
    auto* far = w.Object("Far", {0, 0, 40})->AddComponent<InfoEvent>();
    far->activateDistance = 4;
    far->infoText = "Pull the stone";
    w.Steps(2);
    EXPECT_TRUE(w.Shown(w.h.ui->infoUI.UI));
    EXPECT_EQ(w.h.ui->infoUI.infoText->text, "Press the plate");
    // Walking from one to the other: the first hides its panel as the hero leaves, the second shows.
    w.HeroAt(0, 20);
    w.Steps(1);
    EXPECT_FALSE(w.Shown(w.h.ui->infoUI.UI));
    w.HeroAt(0, 38);
    w.Steps(1);
    EXPECT_TRUE(w.Shown(w.h.ui->infoUI.UI));
    EXPECT_EQ(w.h.ui->infoUI.infoText->text, "Pull the stone");
    // A panel taking the HUD's place (the win or lose panel) takes the hint with it.
    w.h.ui->ToggleInGameUI(false);
    w.Steps(1);
    EXPECT_FALSE(w.Shown(w.h.ui->infoUI.UI));
    w.h.ui->ToggleInGameUI(true);
    w.Steps(1);
    EXPECT_TRUE(w.Shown(w.h.ui->infoUI.UI));
    // A hint that goes while it shows (its level left) takes the panel with it; one out of
    // range leaves the panel alone.
    near->gameObject()->SetActive(false);
    EXPECT_TRUE(w.Shown(w.h.ui->infoUI.UI));
    far->gameObject()->SetActive(false);
    EXPECT_FALSE(w.Shown(w.h.ui->infoUI.UI));
    far->gameObject()->SetActive(true);
    w.Steps(1);
    // Leaving the second hint's range hides it again, and the first, long out of range, stays quiet.
    w.HeroAt(0, 60);
    w.Steps(2);
    EXPECT_FALSE(w.Shown(w.h.ui->infoUI.UI));
}

TEST(OneTimeTalkEvent, ThreeLinesPageThroughNextAndTheTalkNeverReturns) {
    EventWorld w;
    w.Start();
    engine::GameObject* zone = w.Zone("Elder", {0, 1, 8});
    auto* talk = zone->AddComponent<OneTimeTalkEvent>();
    talk->messages = {"one", "two", "three"};
    w.HeroAt(0, 8);
    w.Steps(1);
    const auto& text = w.h.ui->oneTimeTalkUI.messageText->text;
    EXPECT_TRUE(w.Shown(w.h.ui->oneTimeTalkUI.UI));
    EXPECT_FALSE(w.Shown(w.h.ui->gameUI.UI));
    EXPECT_EQ(w.h.gm->currentOneTimeTalkEvent.get(), talk);
    EXPECT_EQ(text, "one");
    w.h.ui->OneTimeTalkNext();
    EXPECT_EQ(text, "two");
    w.h.ui->OneTimeTalkNext();
    EXPECT_EQ(text, "three");
    w.h.ui->OneTimeTalkNext();
    EXPECT_FALSE(w.Shown(w.h.ui->oneTimeTalkUI.UI));
    EXPECT_TRUE(w.Shown(w.h.ui->gameUI.UI));
    EXPECT_FALSE(zone->activeSelf());
    w.HeroAt(0, 0);
    w.Steps(2);
    w.HeroAt(0, 8);
    w.Steps(2);
    EXPECT_FALSE(w.Shown(w.h.ui->oneTimeTalkUI.UI));
}

TEST(OneTimeTalkEvent, SkipEndsItAtOnce) {
    EventWorld w;
    w.Start();
    engine::GameObject* zone = w.Zone("Elder", {0, 1, 0});
    zone->AddComponent<OneTimeTalkEvent>()->messages = {"one", "two"};
    w.Steps(1);
    EXPECT_TRUE(w.Shown(w.h.ui->oneTimeTalkUI.UI));
    w.h.ui->OneTimeTalkSkip();
    EXPECT_FALSE(w.Shown(w.h.ui->oneTimeTalkUI.UI));
    EXPECT_TRUE(w.Shown(w.h.ui->gameUI.UI));
    EXPECT_FALSE(zone->activeSelf());
}

// A character 3 units ahead of the hero that talks within 4 and glows (and resets) within 8.
struct Talker {
    Talker() {
        w.Start();
        engine::GameObject* g = w.Object("Sage", {0, 0, 3});
        auto* renderer = g->AddComponent<engine::MeshRenderer>();
        renderer->sharedMaterials = {engine::Material::Create("Glow")};
        net = g->AddComponent<NetEvent>();
        net->mr = renderer;
        net->message = {"first", "second", "third"};
        net->activeDistance = 4;
        net->activateDistance = 8;
    }
    const std::string& Text() { return w.h.ui->natInformationUI.message->text; }
    bool Open() { return w.Shown(w.h.ui->natInformationUI.UI); }
    EventWorld w;
    NetEvent* net = nullptr;
};

TEST(NetEvent, ReadToTheEndStaysClosedUntilTheHeroLeavesTheGlowRadiusAndReturns) {
    Talker t;
    t.w.Steps(1);
    EXPECT_TRUE(t.Open());
    EXPECT_FALSE(t.w.Shown(t.w.h.ui->gameUI.UI));
    EXPECT_EQ(t.Text(), "first");
    t.w.h.ui->NextNetInformation();
    t.w.Steps(1);
    EXPECT_EQ(t.Text(), "second");
    t.w.h.ui->NextNetInformation();
    t.w.h.ui->NextNetInformation();
    EXPECT_TRUE(t.net->done);
    EXPECT_FALSE(t.Open());
    EXPECT_TRUE(t.w.Shown(t.w.h.ui->gameUI.UI));
    // Lingering between the talk and the glow radius, then back in the talk radius: silent.
    t.w.HeroAt(0, -3);
    t.w.Steps(10);
    t.w.HeroAt(0, 1);
    t.w.Steps(10);
    EXPECT_FALSE(t.Open());
    EXPECT_TRUE(t.w.Shown(t.w.h.ui->gameUI.UI));
    // Beyond the glow radius and back: it starts over at the first line.
    t.w.HeroAt(0, -20);
    t.w.Steps(1);
    EXPECT_FALSE(t.net->done);
    EXPECT_EQ(t.net->dialogIndex, 0);
    t.w.HeroAt(0, 1);
    t.w.Steps(1);
    EXPECT_TRUE(t.Open());
    EXPECT_EQ(t.Text(), "first");
}

TEST(NetEvent, GlowsWithinTheGlowRadiusAndFadesBeyondIt) {
    Talker t;
    t.w.HeroAt(0, -3);  // 6 away: glowing, not talking
    t.w.Steps(120);
    float glow = t.net->mr->material()->GetFloat(NetEvent::kGlowProperty);
    EXPECT_GT(glow, 1.0f);
    EXPECT_LT(glow, NetEvent::kGlow);
    EXPECT_FALSE(t.Open());
    t.w.HeroAt(0, -30);
    t.w.Steps(240);
    EXPECT_LT(t.net->mr->material()->GetFloat(NetEvent::kGlowProperty), 0.01f);
}

TEST(ContextButtons, DoNothingWithoutARegisteredEvent) {
    EventWorld w;
    w.Start();
    for (void (UIManager::*press)() :
         {&UIManager::EnterTagiRoom, &UIManager::ExitTagiRoom, &UIManager::PutStick, &UIManager::AcceptGirlChallenge,
          &UIManager::OneTimeTalkNext, &UIManager::OneTimeTalkSkip, &UIManager::NextNetInformation})
        (w.h.ui->*press)();
    w.Steps(1);
    EXPECT_TRUE(w.Shown(w.h.ui->gameUI.UI));
}

}  // namespace
}  // namespace Halvex::v1::test
