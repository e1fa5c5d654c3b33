// Ritual totems and their toxic zones: the poison rhythm, shields, and a totem broken before the
// fight.
#include <gtest/gtest.h>

#include "game/ai/RitualTotem.h"
#include "game/characters/ToxicZone.h"
#include "tests/game/ai/BossTestSupport.h"

namespace Halvex::v1::test {
namespace {

using AI::RitualTotem;
using Characters::ToxicZone;

// Handles to one poisonous area, so that a test can switch the area and watch its damage zone
// separately.
struct ToxicRig {
    engine::GameObject* area = nullptr;
    ToxicZone* zone = nullptr;
    Character* owner = nullptr;
};

// An inactive poisonous area around the hero, dealing 5 a pulse every `delay` seconds.
ToxicRig Toxic(BossWorld& w, float delay) {
    ToxicRig r;
    r.area = w.world.NewObject("Area", w.world.activeScene());
    r.area->transform()->SetPosition(w.heroObject->transform()->position());
    engine::GameObject* dzObject = Box(w.world, "Poison", w.heroObject->transform()->position(), {4, 4, 4}, true);
    dzObject->transform()->SetParent(r.area->transform(), true);
    auto* body = w.world.AddComponentDormant<engine::Rigidbody>(dzObject);
    body->isKinematic = true;
    auto* dz = w.world.AddComponentDormant<DamageZone>(dzObject);
    dz->receiverTag = "Player";
    r.zone = w.world.AddComponentDormant<ToxicZone>(r.area);
    r.zone->baseProperties.damage = 5;
    r.zone->delay = delay;
    r.zone->dz = dz;
    // The damage zone strikes on behalf of the ToxicZone, whose damage of 5 is what the hero loses
    // per pulse.
    dz->owner = r.zone;
    // The damage zone is active only during a pulse, so it starts off. The area is off as well,
    // which leaves the moment of activation, and so the start of the delay, to the test.
    dzObject->SetActive(false);
    r.area->SetActive(false);
    w.pending.push_back(r.area);
    return r;
}

TEST(ToxicZone, PulsesDelaySecondsAfterEachActivationAndNeverWhenSwitchedOffSooner) {
    BossWorld w;
    ToxicRig r = Toxic(w, 0.5f);
    w.Start();
    const float full = w.hero->baseProperties.health;
    r.area->SetActive(true);
    w.Steps(20);
    r.area->SetActive(false);
    // If the wait ran on while the area was off, it would pass 0.5 s (30 steps) here, since 20 +
    // 40 is 60.
    w.Steps(40);
    EXPECT_FLOAT_EQ(w.hero->baseProperties.health, full) << "off before its first pulse";
    r.area->SetActive(true);
    // One step short of the delay. Any credit kept from the earlier 20 steps would already have
    // brought a pulse.
    w.Steps(29);
    EXPECT_FLOAT_EQ(w.hero->baseProperties.health, full) << "a full wait after the new activation";
    w.Steps(3);
    EXPECT_FLOAT_EQ(w.hero->baseProperties.health, full - 5);
    // 62 steps after activation the second pulse has struck. Pulses are thus 30 steps apart,
    // without adding the 6 steps that each one stays on.
    w.Steps(30);
    EXPECT_FLOAT_EQ(w.hero->baseProperties.health, full - 10);
}

// The area switched off while a pulse is on (in the pulse's own frame, or within its tenth of a
// second) takes that pulse with it: switched on again, it waits a full delay before it strikes.
TEST(ToxicZone, ASwitchOffDuringAPulseLeavesNoPulseForTheNextActivation) {
    // 0 switches the area off in the pulse's first frame and 3 in the middle of its six.
    for (int late : {0, 3}) {
        SCOPED_TRACE(late);
        BossWorld w;
        ToxicRig r = Toxic(w, 0.5f);
        w.Start();
        r.area->SetActive(true);
        w.Steps(30 + late);
        ASSERT_TRUE(r.zone->dz->gameObject()->activeSelf()) << "the pulse is on";
        // Read after the pulse began rather than assumed, so the later checks hold whether or not
        // its hit has landed yet.
        const float hurt = w.hero->baseProperties.health;
        r.area->SetActive(false);
        // Checked without a step: switching off the area must itself turn off the damage zone, or
        // it would still be on at the next activation.
        EXPECT_FALSE(r.zone->dz->gameObject()->activeSelf());
        w.Steps(60);
        r.area->SetActive(true);
        w.Steps(29);
        EXPECT_FLOAT_EQ(w.hero->baseProperties.health, hurt) << "no pulse at once";
        w.Steps(3);
        EXPECT_FLOAT_EQ(w.hero->baseProperties.health, hurt - 5);
    }
}

// Joins a totem to a toxic area through toxicZone, with a particle cloud and a renderer so that
// the tests can watch both effects. The area starts off and the totem switches it.
class TotemWorld : public BossWorld {
public:
    TotemWorld() {
        rig = Toxic(*this, 0.2f);
        engine::GameObject* t = Box(world, "Totem", {0, 1, 6}, {1, 2, 1});
        totem = world.AddComponentDormant<RitualTotem>(t);
        totem->baseProperties.health = 30;
        // One second is 60 steps, the length of each on phase and each off phase.
        totem->enebleTimer = 1;
        totem->toxicZone = rig.area;
        engine::GameObject* cloud = world.NewObject("Cloud", world.activeScene(), t->transform());
        totem->ps = world.AddComponentDormant<engine::ParticleSystem>(cloud);
        totem->ps->emission.enabled = false;
        auto* ren = world.AddComponentDormant<engine::MeshRenderer>(t);
        ren->sharedMaterials = {engine::Material::Create("Totem")};
        totem->ren = ren;
        pending.push_back(t);
    }
    ToxicRig rig;
    RitualTotem* totem = nullptr;
};

TEST(RitualTotem, PoisonIsOnAndOffForEnebleTimerEachUntilTheCycleMeetsAShield) {
    TotemWorld w;
    w.Start();
    w.Steps(58);
    EXPECT_FALSE(w.rig.area->activeSelf());
    w.Steps(2);
    EXPECT_TRUE(w.rig.area->activeSelf());
    EXPECT_TRUE(w.totem->ps->emission.enabled);
    w.Steps(60);
    EXPECT_FALSE(w.rig.area->activeSelf());
    EXPECT_FALSE(w.totem->ps->emission.enabled);
    w.Steps(60);
    EXPECT_TRUE(w.rig.area->activeSelf());
    w.totem->miss = true;  // shielded: the cycle halts and the area keeps its setting
    // Three full phases pass. A cycle still running would have switched the area off at the first
    // of them.
    w.Steps(180);
    EXPECT_TRUE(w.rig.area->activeSelf());
    w.totem->ToggleToxic(false);
    EXPECT_FALSE(w.rig.area->activeSelf());
    w.totem->miss = false;
    // miss is cleared first because the cycle stops when it meets a shield; started while
    // shielded, it would halt again. One enebleTimer later the area is on.
    w.totem->ToggleToxic(true);
    w.Steps(61);
    EXPECT_TRUE(w.rig.area->activeSelf());
}

TEST(RitualTotem, AShieldedHitFlashesWithoutLossAndABreakWithoutABossJustBreaks) {
    TotemWorld w;
    w.Start();
    w.totem->miss = true;
    const int effects = w.Count("HitEffect");
    w.totem->TakeDamage(50);
    EXPECT_FLOAT_EQ(w.totem->baseProperties.health, 30);
    EXPECT_EQ(w.Count("HitEffect"), effects + 1);
    // The hit marks the renderer's own material, which is how a shielded hit stays visible
    // although health does not change.
    EXPECT_EQ(w.totem->ren->materials()[0]->GetInt("Boolean_CEB44F91"), 1);
    w.totem->miss = false;
    ASSERT_EQ(w.gm->boss.get(), nullptr);
    // The engine::Ref turns false once the totem is destroyed, which the plain pointer in the
    // fixture cannot show.
    engine::Ref<RitualTotem> totem = w.totem;
    totem->TakeDamage(50);
    // The first hit already takes 30 health below zero. A second one before the next step reaches
    // a totem that is broken but not yet gone, and must do no harm.
    totem->TakeDamage(50);
    w.Steps(1);
    EXPECT_FALSE(totem) << "destroyed, with no boss to grow";
}

}  // namespace
}  // namespace Halvex::v1::test
