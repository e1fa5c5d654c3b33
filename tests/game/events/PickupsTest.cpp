#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Debug.h"
#include "engine/media/AudioSource.h"
#include "game/characters/PotEvent.h"
#include "game/combat/SFX.h"
#include "game/events/ChestEvent.h"
#include "game/events/CoinEvent.h"
#include "game/events/MangoTreeEvent.h"
#include "game/utilities/MangoEvent.h"
#include "tests/game/events/PropsTestSupport.h"

namespace Halvex::v1::test {
namespace {

using Characters::PotEvent;
using Events::CoinEvent;
using Events::MangoTreeEvent;
using Utilities::MangoEvent;

// A pickup sound template, as the pickups' SFX field holds one.
Conbact::SFX* SoundTemplate(HeroWorld& h) {
    engine::GameObject* t = h.world.NewTemplate("PickupSound");
    h.world.AddComponentDormant(t, engine::TypeOf<engine::AudioSource>());
    auto* sfx = h.world.AddComponentDormant<Conbact::SFX>(t);
    sfx->duration = 1;
    return sfx;
}

struct PotCase {
    const char* name;
    bool singleDrop;
    bool drop;
    std::set<int> counts;  // coins a pot may give
    double minShare;       // of the pots that give any
    double maxShare;
    bool stays;
};

// Pots broken by a blow play a break animation that calls Broke. A single-drop pot always gives
// one coin; a plain pot gives 3 or 4 one time in three and nothing otherwise; a drop pot always
// gives 3 or 4 and stays. Coins land 1 above the pot, -2..1 whole units off in x and z.
TEST(PotEvent, DropCountsAndOffsetsFollowThePotsKind) {
    HALVEX_NEED_CONTENT_ASSETS();
    const PotCase cases[] = {
        {"single", true, false, {1}, 1.0, 1.0, false},
        {"plain", false, false, {0, 3, 4}, 0.25, 0.42, false},
        {"drop", false, true, {3, 4}, 1.0, 1.0, true},
    };
    constexpr int kPots = 300;
    for (const PotCase& c : cases) {
        SCOPED_TRACE(c.name);
        EventWorld w;
        engine::GameObject* coin = w.h.world.NewTemplate("PotCoin");
        w.Start();
        std::vector<engine::Ref<PotEvent>> pots;
        for (int i = 0; i < kPots; ++i) {
            engine::GameObject* g =
                w.Object("Pot", {static_cast<float>(i % 20) * 10 - 95, 0, 20 + static_cast<float>(i / 20) * 10});
            AddContentAnimator(g, "Pot");
            auto* pot = g->AddComponent<PotEvent>();
            pot->baseProperties.health = 20;
            pot->coin = coin;
            pot->singleDrop = c.singleDrop;
            pot->drop = c.drop;
            pots.push_back(pot);
        }
        w.Steps(3);
        ASSERT_TRUE(Copies("PotCoin").empty());
        std::vector<engine::Vector3> at;
        for (auto& pot : pots) {
            at.push_back(pot->transform()->position());
            pot->TakeDamage(23);
        }
        w.Steps(60);  // both break animations have ended

        std::map<int, int> perPot;
        std::set<float> offsets;
        for (engine::GameObject* copy : Copies("PotCoin")) {
            engine::Vector3 p = copy->transform()->position();
            auto nearest = std::min_element(at.begin(), at.end(), [&](const auto& a, const auto& b) {
                return engine::Vector3::Distance(a, p) < engine::Vector3::Distance(b, p);
            });
            engine::Vector3 d = p - *nearest;
            ASSERT_FLOAT_EQ(d.y, 1);
            for (float o : {d.x, d.z}) {
                ASSERT_EQ(o, std::round(o));
                ASSERT_GE(o, -2);
                ASSERT_LE(o, 1);
                offsets.insert(o);
            }
            ++perPot[static_cast<int>(nearest - at.begin())];
        }
        int giving = 0;
        std::set<int> seen;
        for (int i = 0; i < kPots; ++i) {
            int n = perPot.count(i) ? perPot[i] : 0;
            EXPECT_TRUE(c.counts.count(n)) << "pot " << i << " gave " << n;
            seen.insert(n);
            giving += n > 0;
            EXPECT_EQ(static_cast<bool>(pots[i]), c.stays) << "pot " << i;
        }
        EXPECT_EQ(seen, c.counts) << "every count the kind allows turns up";
        EXPECT_GE(giving, c.minShare * kPots);
        EXPECT_LE(giving, c.maxShare * kPots);
        EXPECT_EQ(offsets, (std::set<float>{-2, -1, 0, 1}));
    }
}

TEST(PotEvent, AWholePotGivesNothingAndABrokenOnePlaysItsSoundOnce) {
    HALVEX_NEED_CONTENT_ASSETS();
    EventWorld w;
    engine::GameObject* coin = w.h.world.NewTemplate("PotCoin");
    w.Start();
    engine::GameObject* g = w.Object("Pot", {0, 0, 5});
    engine::Animator* ani = AddContentAnimator(g, "Pot");
    auto* audio = g->AddComponent<engine::AudioSource>();
    auto* pot = g->AddComponent<PotEvent>();
    pot->baseProperties.health = 40;
    pot->coin = coin;
    pot->drop = true;
    pot->explodeSFX = engine::AudioClip::Silent("Break", 0.5);
    pot->TakeDamage(23);
    w.Steps(60);
    EXPECT_EQ(ani->GetInteger("State"), 0);
    EXPECT_TRUE(Copies("PotCoin").empty());
    pot->TakeDamage(23);
    w.Steps(1);
    const int state = ani->GetInteger("State");
    EXPECT_TRUE(state == 1 || state == 2) << state;
    EXPECT_TRUE(audio->isPlaying());
    w.Steps(60);
    EXPECT_FALSE(audio->isPlaying()) << "the break sound is not started again on later frames";
    EXPECT_EQ(ani->GetInteger("State"), state) << "the broken pot keeps its break";
}

// The first blow chooses the drop point from the hero's facing and drops the one mango 2 s
// later; the second blow only costs health.
TEST(MangoTreeEvent, DropsOneMangoTwoSecondsAfterTheFirstHit) {
    HALVEX_NEED_CONTENT_ASSETS();
    EventWorld w;
    engine::GameObject* mango = w.h.world.NewTemplate("Fruit");
    w.Start();
    engine::GameObject* g = w.Object("Tree", {0, 0, 5});
    auto* tree = g->AddComponent<MangoTreeEvent>();
    tree->baseProperties.health = 1000;
    tree->ani = AddContentAnimator(g, "MangoTree");
    tree->Mango = mango;
    tree->effect = w.Object("Glow");
    tree->hight = 3;
    tree->raduis = -2;
    w.Steps(2);

    tree->TakeDamage(23);  // the hero faces +z
    EXPECT_TRUE(tree->collected);
    EXPECT_EQ(tree->ani->GetInteger("State"), 1);
    w.Steps(60);
    tree->TakeDamage(23);
    w.Steps(59);
    EXPECT_TRUE(Copies("Fruit").empty());
    EXPECT_TRUE(tree->effect->activeSelf());
    w.Steps(1);  // 2 s after the first hit
    std::vector<engine::GameObject*> dropped = Copies("Fruit");
    ASSERT_EQ(dropped.size(), 1u);
    engine::Vector3 p = dropped[0]->transform()->position();
    EXPECT_FLOAT_EQ(p.y, 3);
    EXPECT_LE(std::abs(p.x), 1);
    EXPECT_LE(std::abs(p.z - 3), 1);
    EXPECT_FALSE(tree->effect->activeSelf());
    w.Steps(300);
    EXPECT_EQ(Copies("Fruit").size(), 1u);
    EXPECT_FLOAT_EQ(tree->baseProperties.health, 1000 - 2 * 23);
}

struct MangoCase {
    const char* name;
    bool fillMaximun;
    float healed;
};

// A mango falls `gravity` a frame until the "Terrain" ground is closer than `groundDistance`,
// then the hero eats it: its own amount, or the hero's whole maximum health (no upper clamp).
TEST(MangoEvent, FallsToTheGroundAndHealsTheHeroOnTouch) {
    for (const MangoCase& c : {MangoCase{"plain", false, 250}, MangoCase{"full", true, 1000}}) {
        SCOPED_TRACE(c.name);
        EventWorld w;
        w.h.ground->tag = "Terrain";
        Conbact::SFX* sound = SoundTemplate(w.h);
        w.Start();
        engine::GameObject* caches = w.Object("ObjectCaches");
        w.h.hero->baseProperties.health = 400;
        engine::GameObject* g = w.Object("Mango", {0, 3, 4});
        g->AddComponent<engine::SphereCollider>()->isTrigger = true;
        auto* mango = g->AddComponent<MangoEvent>();
        mango->heathAmount = 250;
        mango->fillMaximun = c.fillMaximun;
        mango->groundDistance = 0.4f;
        mango->gravity = 0.05f;
        mango->SFX = sound;
        w.Steps(1);
        EXPECT_FLOAT_EQ(g->transform()->position().y, 2.95f);
        w.Steps(100);
        EXPECT_NEAR(g->transform()->position().y, 0.35f, 1e-4) << "rests once the ground is closer than 0.4";
        EXPECT_NEAR(g->transform()->localEulerAngles().y, std::fmod(3 * 101, 360), 1e-3);

        w.HeroAt(0, 4);
        w.Steps(1);
        EXPECT_FLOAT_EQ(w.h.hero->baseProperties.health, 400 + c.healed);
        EXPECT_FLOAT_EQ(mango->heathAmount, c.healed);
        EXPECT_FALSE(g->activeSelf());
        EXPECT_EQ(g->transform()->parent(), caches->transform());
        EXPECT_EQ(Copies("PickupSound").size(), 1u);
    }
}

TEST(MangoEvent, WithoutTerrainBelowItKeepsFalling) {
    EventWorld w;  // the fixture's ground is not tagged "Terrain"
    w.Start();
    engine::GameObject* g = w.Object("Mango", {30, 3, 0});
    auto* mango = g->AddComponent<MangoEvent>();
    mango->groundDistance = 0.4f;
    mango->gravity = 0.05f;
    w.Steps(120);
    EXPECT_NEAR(g->transform()->position().y, 3 - 120 * 0.05f, 1e-3);
}

// Within collectDistance / 10 a coin flies at the hero's position + offset at 10 units a second,
// and keeps chasing once started, even when the hero runs out of range.
TEST(CoinEvent, FliesAtTenUnitsASecondOnceInRangeAndChasesTheHero) {
    EventWorld w;
    Conbact::SFX* sound = SoundTemplate(w.h);
    w.Start();
    engine::GameObject* caches = w.Object("ObjectCaches");
    engine::GameObject* g = w.Object("Coin", {0, 1, 5});
    g->AddComponent<engine::SphereCollider>()->isTrigger = true;
    auto* coin = g->AddComponent<CoinEvent>();
    coin->collectDistance = 30;
    coin->coinAmount = 5;
    coin->offset = {0, 1, 0};
    coin->SFX = sound;
    const int coins = w.h.props().coin;
    w.HeroAt(0, 1.5f);  // 3.5 units away: out of range
    w.Steps(20);
    EXPECT_EQ(g->transform()->position(), engine::Vector3(0, 1, 5)) << "a coin out of range stays";
    EXPECT_NEAR(g->transform()->localEulerAngles().y, 60, 1e-3) << "and spins 3 degrees a frame";

    w.HeroAt(0, 2.5f);  // 2.5 units: in range
    w.Steps(1);
    engine::Vector3 before = g->transform()->position();
    w.Steps(1);
    EXPECT_NEAR(engine::Vector3::Distance(before, g->transform()->position()), 10.0f / 60, 1e-4);

    w.HeroAt(0, -12);  // runs away, far out of range
    for (int i = 0; i < 5; ++i) {
        before = g->transform()->position();
        w.Steps(1);
        engine::Vector3 step = g->transform()->position() - before;
        EXPECT_NEAR(step.magnitude(), 10.0f / 60, 1e-4);
        EXPECT_LT(step.z, 0) << "toward the hero";
    }
    EXPECT_TRUE(g->activeSelf());
    w.Steps(120);
    EXPECT_FALSE(g->activeSelf()) << "caught up and collected";
    EXPECT_EQ(g->transform()->parent(), caches->transform());
    EXPECT_EQ(w.h.props().coin, coins + 5);
    EXPECT_EQ(Copies("PickupSound").size(), 1u);
}

// The chest of a list 1, 2 and 50 gives a health potion, a mana potion or 50 coins, each one
// time in three, announcing it on the HUD for 2 s.
TEST(ChestEvent, RewardsAreDrawnEvenlyFromTheList) {
    EventWorld w;
    AddChestRewardUI(w.h);
    w.Start();
    auto* chest = w.Object("Chest", {20, 0, 0})->AddComponent<ChestEvent>();
    chest->rewardList = {1, 2, 50};
    w.Steps(1);
    Player::CharacterProperties& p = w.h.props();
    const int health = p.healthPortionAmount, mana = p.manaPortionAmount, coins = p.coin;
    std::map<std::string, int> messages;
    constexpr int kDraws = 600;
    for (int i = 0; i < kDraws; ++i) {
        chest->RewardEvent();
        ++messages[w.h.ui->gameUI.chestRewardText->text];
    }
    const int h = p.healthPortionAmount - health, m = p.manaPortionAmount - mana, c = (p.coin - coins) / 50;
    EXPECT_EQ(h + m + c, kDraws);
    EXPECT_EQ(p.coin - coins, 50 * c);
    EXPECT_EQ(messages, (std::map<std::string, int>{
                            {"You got a health portion", h}, {"You got a mana portion", m}, {"You got 50 coins", c}}));
    for (int n : {h, m, c}) {
        EXPECT_GT(n, kDraws / 3 - 60);
        EXPECT_LT(n, kDraws / 3 + 60);
    }
}

// Walking into the chest opens it; the opening calls RewardEvent once, and the message goes
// 2 s later. Walking in again gives nothing more.
TEST(ChestEvent, OpensOnEntryRewardsOnceAndClearsTheMessage) {
    HALVEX_NEED_CONTENT_ASSETS();
    EventWorld w;
    AddChestRewardUI(w.h);
    w.Start();
    engine::GameObject* g = w.Zone("Chest", {0, 1, 4});
    engine::Animator* ani = AddContentAnimator(g, "Chest");
    g->AddComponent<engine::AudioSource>();
    auto* chest = g->AddComponent<ChestEvent>();
    chest->rewardList = {75};
    chest->openSound = engine::AudioClip::Silent("Open", 1);
    chest->vfx = w.h.world.NewTemplate("Burst");
    const int coins = w.h.props().coin;
    w.Steps(2);
    w.HeroAt(0, 4);
    w.Steps(1);
    EXPECT_EQ(ani->GetInteger("State"), 1);
    EXPECT_FALSE(w.h.ui->gameUI.chestRewardUI->activeSelf());
    w.Steps(40);  // the lid is open (0.6 s)
    EXPECT_EQ(w.h.props().coin, coins + 75);
    EXPECT_TRUE(w.h.ui->gameUI.chestRewardUI->activeSelf());
    EXPECT_EQ(w.h.ui->gameUI.chestRewardText->text, "You got 75 coins");
    EXPECT_TRUE(g->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(Copies("Burst").size(), 1u);
    w.Steps(120);
    EXPECT_FALSE(w.h.ui->gameUI.chestRewardUI->activeSelf());
    EXPECT_EQ(w.h.ui->gameUI.chestRewardText->text, "");

    w.HeroAt(0, -4);
    w.Steps(2);
    w.HeroAt(0, 4);
    w.Steps(60);
    EXPECT_EQ(w.h.props().coin, coins + 75);
}

TEST(ChestEvent, AnEmptyListGivesNothingAndSaysSo) {
    EventWorld w;
    AddChestRewardUI(w.h);
    w.Start();
    auto* chest = w.Object("Chest")->AddComponent<ChestEvent>();
    w.Steps(1);
    const Player::CharacterProperties before = w.h.props();
    chest->RewardEvent();
    EXPECT_EQ(w.h.props().coin, before.coin);
    EXPECT_EQ(w.h.props().healthPortionAmount, before.healthPortionAmount);
    EXPECT_FALSE(w.h.ui->gameUI.chestRewardUI->activeSelf());
    const auto& log = engine::Debug::Lines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("Chest: empty rewardList") != std::string::npos;
    }));
}

}  // namespace
}  // namespace Halvex::v1::test
