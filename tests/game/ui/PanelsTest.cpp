/*
 * Drives the game's panels frame by frame in a simulated hero world and checks what is visible,
 * where things stand and what was saved. Sixty steps make one second, so the timing tests stop one
 * frame short of a deadline and then step across it. Panels that the UI manager itself refers to
 * are attached before the world starts, while the animator and the inventory are added to a world
 * already running. The respawn tests share a fixture that leaves the hero dead with the lose
 * screen up.
 */
#include <gtest/gtest.h>

#include "engine/media/RenderTexture.h"
#include "engine/media/Screen.h"
#include "game/ui/MiniInventory.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/videoPlay.h"
#include "tests/game/characters/HeroTestSupport.h"

namespace Halvex::v1::test {

namespace {

// Makes an inactive child of the UI object, so that a later check for an active widget proves the
// tested call switched it on. Passing false keeps the local transform as it is under the new
// parent.
engine::GameObject* Widget(HeroWorld& h, const char* name) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetParent(h.ui->transform(), false);
    g->SetActive(false);
    return g;
}

TEST(UIManagerNotices, EachHidesAfterItsTimeAndASecondCallDoesNotExtendIt) {
    struct Case {
        const char* name;
        void (UIManager::*call)();
        // Both the call and its widget are member pointers, which lets one loop body cover all
        // three notices.
        Managers::Widget Managers::GameUI::*widget;
        int frames;
    };
    const Case cases[] = {
        {"mana warning", &UIManager::ShowManaWarning, &Managers::GameUI::manaWarning, 60},
        {"item", &UIManager::ShowItemUI, &Managers::GameUI::itemUI, 180},
        {"challenge failed", &UIManager::ChallengeFailed, &Managers::GameUI::challengeFailedUI, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps one notice's timer away from the next.
        HeroWorld h;
        h.ui->gameUI.*c.widget = Widget(h, c.name);
        h.Start();
        engine::GameObject* w = (h.ui->gameUI.*c.widget).get();
        (h.ui->*c.call)();
        EXPECT_TRUE(w->activeSelf());
        h.Steps(10);
        (h.ui->*c.call)();
        // The total is now one frame short of the limit: for the mana warning 10 + 49 = 59 of 60.
        // Had the second call restarted the timer, the widget would still be active after the next
        // step.
        h.Steps(c.frames - 11);
        EXPECT_TRUE(w->activeSelf());
        h.Steps(1);
        EXPECT_FALSE(w->activeSelf());
    }
}

// The hero dies in the level; the saved balance is `saved` coins.
class RespawnWorld {
public:
    // The balance has to be in the data before the world is built, hence the static Data call in
    // the initializer.
    explicit RespawnWorld(int saved) : h(Data(saved)) {
        h.ui->loseUI.ErrorUI = Widget(h, "Error");
        h.Start();
        // The place of death differs from the respawn point set below, so the position alone shows
        // whether a respawn took place.
        h.heroObject->transform()->SetPosition({5, 1.1f, 5});
        h.hero->TakeDamage(100000);
        h.gm->playerRespawnPoint = {3, 1.1f, 3};
        h.gm->currentState = h.hero->cProps;
        h.gm->currentPlayerCharacter = h.hero;
        // One raise brings the price to 200, the figure the balances in these tests are chosen
        // around.
        h.gm->RaiseSpawnCost();
        // Puts the screens in their after-death state, so the tests can see Respawn swap them or
        // leave them alone.
        h.ui->loseUI.UI->SetActive(true);
        h.ui->gameUI.UI->SetActive(false);
    }
    static std::shared_ptr<DataManager::Data> Data(int saved) {
        auto d = HeroData();
        d->playerProperties->coin = saved;
        return d;
    }
    HeroWorld h;
};

// The price comes off both balances: the live 260 drops to 60, the coins picked up in the level,
// and the saved 200 drops to 0. The file is read back as well, because correct data in memory
// would not prove that it was written.
TEST(UIManagerRespawn, ExactlyThePriceRevivesTheHeroAndSavesTheBalance) {
    RespawnWorld r(200);
    r.h.hero->cProps->coin = 260;  // 60 picked up in the level
    r.h.hero->cProps->mana = 10;
    r.h.ui->Respawn();
    Player& hero = *r.h.hero;
    EXPECT_EQ(hero.state, State::Idle);
    EXPECT_TRUE(hero.transform()->position() == engine::Vector3(3, 1.1f, 3));
    EXPECT_FLOAT_EQ(hero.baseProperties.health, 1000);
    EXPECT_FLOAT_EQ(hero.cProps->mana, 1000);
    EXPECT_EQ(hero.cProps->coin, 60);
    EXPECT_EQ(r.h.dm->data->playerProperties->coin, 0);
    EXPECT_EQ(Managers::test::ReadSave(r.h.dir.File("save.QK")).playerProperties->coin, 0);
    EXPECT_TRUE(r.h.ui->gameUI.UI->activeSelf());
    EXPECT_FALSE(r.h.ui->loseUI.UI->activeSelf());
    EXPECT_FALSE(r.h.ui->loseUI.ErrorUI->activeSelf());
    EXPECT_EQ(r.h.gm->currentPlayerCharacter.get(), nullptr);
    EXPECT_EQ(r.h.gm->spawnCost, 200);  // the next death doubles it again
}

// The hero comes back where he fell, among those who killed him: for two seconds no hit lands
// (a roll in that time does not end it) and his body blinks; then hits land again.
TEST(UIManagerRespawn, TheRespawnedHeroIsGuardedForTwoSecondsWhileHisBodyBlinks) {
    RespawnWorld r(200);
    Player& hero = *r.h.hero;
    engine::GameObject* body = r.h.world.NewObject("Body", r.h.world.activeScene(), r.h.heroObject->transform());
    hero.body = body;
    r.h.ui->Respawn();
    bool hidden = false, shown = false;
    // Stops at 118 of the guard's 120 frames, with a hit after every step, so a single unguarded
    // frame would show up as lost health.
    for (int frame = 0; frame < 118; ++frame) {
        if (frame == 30) hero.RollingInput();
        r.h.Steps(1);
        hero.TakeDamage(100);
        // Both flags must end up set, which rules out a body that stays hidden as well as one that
        // never blinks.
        hidden |= !body->activeSelf();
        shown |= body->activeSelf();
    }
    EXPECT_FLOAT_EQ(hero.baseProperties.health, 1000);
    EXPECT_TRUE(hidden && shown) << "the body blinks";
    // Frame 121 is just past the guard. The body must have been left visible, whichever half of a
    // blink the guard ended in.
    r.h.Steps(3);
    EXPECT_TRUE(body->activeSelf());
    hero.TakeDamage(100);
    EXPECT_FLOAT_EQ(hero.baseProperties.health, 900);
}

TEST(UIManagerRespawn, CoinsNotYetSavedDoNotCount) {
    // One coin below the price of 200, while the live count set next would cover it many times
    // over.
    RespawnWorld r(199);
    r.h.hero->cProps->coin = 5000;
    r.h.ui->Respawn();
    EXPECT_TRUE(r.h.ui->loseUI.ErrorUI->activeSelf());
    EXPECT_TRUE(r.h.ui->loseUI.UI->activeSelf());
    EXPECT_EQ(r.h.dm->data->playerProperties->coin, 199);
    EXPECT_TRUE(r.h.hero->transform()->position() == engine::Vector3(5, 1.1f, 5));
    bool logged = false;
    // Other messages may be in the log too, so every line is compared.
    for (const auto& line : engine::Debug::Lines()) logged |= line == "Not enough coin !!";
    EXPECT_TRUE(logged);
}

// After a full save inside the level (the P key, or a save before the next level) the live and
// the saved stats are one record; the respawn price and a potion must still be taken once.
TEST(UIManagerRespawn, RespawnAndPotionsTakeOnceWhetherOrNotTheLevelSavedBefore) {
    using Props = Player::CharacterProperties;
    struct Case {
        const char* name;
        void (*spend)(RespawnWorld&);
        int Props::*count;
        int before;
        int after;
    };
    const Case cases[] = {
        {"respawn", [](RespawnWorld& r) { r.h.ui->Respawn(); }, &Props::coin, 300, 100},
        {"mana potion", [](RespawnWorld& r) { r.h.hero->UseMana(); }, &Props::manaPortionAmount, 3, 2},
        {"health potion", [](RespawnWorld& r) { r.h.hero->UseHealth(); }, &Props::healthPortionAmount, 3, 2},
    };
    for (const Case& c : cases) {
        for (bool savedInLevel : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (savedInLevel ? " after an in-level save" : ""));
            RespawnWorld r(300);
            // From here the live and saved stats are the same record. Taking the cost from each in
            // turn would then charge twice, leaving 300 - 400 = -100 coins or one potion instead
            // of two.
            if (savedInLevel) r.h.dm->SaveData(false);
            c.spend(r);
            EXPECT_EQ(*r.h.hero->cProps.*c.count, c.after);
            EXPECT_EQ(*r.h.dm->data->playerProperties.*c.count, c.after);
            EXPECT_EQ(*Managers::test::ReadSave(r.h.dir.File("save.QK")).playerProperties.*c.count, c.after);
        }
    }
}

TEST(UIManagerCinematic, PlayingSizesTheSurfaceToTheScreenAndStoppingOrSkippingFreesIt) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        HeroWorld h;
        engine::GameObject* panel = Widget(h, "Cinematic");
        h.ui->cinameticUI.UI = panel;
        h.ui->cinameticUI.videoPlayer = panel->AddComponent<engine::VideoPlayer>();
        // The small starting size differs from the screen's, so both the resize and the return to
        // 10 can be observed.
        h.ui->cinameticUI.renderTexture = engine::RenderTexture::Make("Cinematic", 10, 10);
        h.Start();
        h.ui->PlayCinameticVideo(nullptr);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(h.ui->cinameticUI.renderTexture->width, engine::Screen::width());
        EXPECT_EQ(h.ui->cinameticUI.renderTexture->height, engine::Screen::height());
        if (skip)
            h.ui->SkipCinematicVideo();
        else
            h.ui->StopCinematicVideo();
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(h.ui->cinameticUI.renderTexture->width, 10);
        EXPECT_FALSE(h.ui->cinameticUI.renderTexture->IsCreated());
        EXPECT_EQ(h.ui->cinameticUI.videoPlayer->clip, nullptr);
    }
}

TEST(videoPlay, AClipNotPreparedAtStartGetsExactlyOneSecondThenPlaysAndItsEndRestoresTheHud) {
    HeroWorld h;
    engine::GameObject* g = h.world.NewObject("Intro", h.world.activeScene());
    // Components are added dormant so that their fields can be filled in before the object wakes.
    auto* video = h.world.AddComponentDormant<engine::VideoPlayer>(g);
    video->playOnAwake = false;
    auto* image = h.world.AddComponentDormant<engine::RawImage>(g);
    // Black at first; the red channel turning to 1 is the sign that the wait is over and the
    // picture is shown.
    image->color = engine::Color(0, 0, 0, 1);
    auto* intro = h.world.AddComponentDormant<UI::videoPlay>(g);
    intro->videoPlayer = video;
    intro->rawImage = image;
    h.pending.push_back(g);
    h.Start();  // no clip: never prepared
    EXPECT_FALSE(h.ui->gameUI.UI->activeSelf());
    h.Steps(59);
    EXPECT_EQ(image->color.r, 0);
    h.Steps(1);
    EXPECT_EQ(image->color.r, 1);
    // With no clip there is no natural end, so the end event is raised by hand.
    video->loopPointReached.Invoke(video);
    EXPECT_TRUE(h.ui->gameUI.UI->activeSelf());
    EXPECT_FALSE(g->activeSelf());
}

// Open shows the panel but does not cancel the pending close. Close is called at frame 0 and Open
// at frame 10, and the panel still goes off at frame 24, counted from Close.
TEST(UIAnimator, AnOpenInsideTheCloseDelayIsUndoneWhenTheDelayEnds) {
    HeroWorld h;
    h.Start();
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    auto* anim = engine::GameObject::Create("Animator")->AddComponent<UIAnimator>();
    anim->target = panel;
    anim->Close();
    h.Steps(10);
    anim->Open();
    EXPECT_TRUE(panel->activeSelf());
    h.Steps(13);
    EXPECT_TRUE(panel->activeSelf());
    h.Steps(1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST(MiniInventory, ClosesTheSameFractionOfTheRemainingDistanceEachFrame) {
    HeroWorld h;
    h.Start();
    engine::GameObject* g = engine::GameObject::Create("Inventory");
    auto* rect = g->AddComponent<engine::RectTransform>();
    auto* inv = g->AddComponent<MiniInventory>();
    inv->minX = 0;
    inv->maxX = 100;
    // A smooth step maps 0.5 to itself (3 * 0.25 - 2 * 0.125), which gives the plain sequence 0,
    // 50, 75.
    inv->openSpeed = 0.5f;  // smooth-stepped: half of the distance per frame
    h.Steps(1);
    inv->Toggle();
    h.Steps(1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 50);
    h.Steps(1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 75);
    h.Steps(20);
    // Each frame halves the gap, so after 20 more it is about 25 / 2^20: tiny, yet still above
    // zero in a float near 100.
    EXPECT_LT(rect->anchoredPosition.x, 100);
}

}  // namespace
}  // namespace Halvex::v1::test
