/*
 * Checks what happens when things meet the hero or a boss: damage volumes, a knock-back, the
 * crossbow and its bolt, arrows that go back to a cache for reuse, and the short-lived sound and
 * damage number objects. Volume and CrossBowRig add their parts to a HeroWorld and must be made
 * before its Start, since they put their roots into its pending list. Most timings are checked on
 * both sides of the last frame. The damage number tests use a bare world, as they need no hero.
 */
#include <gtest/gtest.h>

#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/TextMesh.h"
#include "game/ai/BossBaseAI.h"
#include "game/combat/Arrow.h"
#include "game/combat/CrossBow.h"
#include "game/combat/CrossBowHandaler.h"
#include "game/combat/DamageNumber.h"
#include "game/combat/DamageZone.h"
#include "game/combat/SFX.h"
#include "game/utilities/ObjectCaches.h"
#include "tests/game/characters/HeroTestSupport.h"

namespace Halvex::v1::test {
namespace {

using Conbact::Arrow;
using Conbact::CrossBow;
using Conbact::CrossBowHandaler;

// A switched-on volume in front of the hero, owned by an attacker with 30 damage.
struct Volume {
    // Make it before Start. The volume stays off until a test switches it on, and it is centred on
    // the hero's starting place, so it touches him without either of them moving.
    explicit Volume(HeroWorld& h, const std::string& receiverTag = "Player") {
        engine::GameObject* attackerObject = h.world.NewObject("Attacker", h.world.activeScene());
        attackerObject->transform()->SetPosition({0, 1, 5});
        attacker = h.world.AddComponentDormant<Character>(attackerObject);
        attacker->baseProperties.damage = 30;
        object = Box(h.world, "Volume", {0, 1.1f, 0}, {2, 2, 2}, true);
        // Keeps the world position, so the volume stays around the hero although its parent stands
        // five units away.
        object->transform()->SetParent(attackerObject->transform(), true);
        h.world.AddComponentDormant<engine::Rigidbody>(object)->isKinematic = true;
        dz = h.world.AddComponentDormant<DamageZone>(object);
        dz->receiverTag = receiverTag;
        dz->owner = attacker;
        object->SetActive(false);
        // The volume is not listed itself, because it sits under the attacker.
        h.pending.push_back(attackerObject);
    }
    Character* attacker;
    engine::GameObject* object;
    DamageZone* dz;
};

TEST(DamageZone, HitsOnceAndSwitchesItselfOffAfterATenth) {
    HeroWorld h;
    Volume v(h);
    h.Start();
    v.object->SetActive(true);
    h.Steps(2);
    EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 970);
    // It must not restart the timer either: the volume goes off 6 frames after the first
    // switch-on, not after this one.
    v.object->SetActive(true);  // already on: changes nothing
    h.Steps(3);
    EXPECT_TRUE(v.object->activeSelf());
    h.Steps(1);
    EXPECT_FALSE(v.object->activeSelf());
    EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 970);
    v.attacker->baseProperties.damage = 50;  // read at the moment of the hit
    v.object->SetActive(true);
    // Switching it on again after it went off counts as a new strike, so 970 drops by the new 50
    // to 920.
    h.Steps(2);
    EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 920);
}

TEST(DamageZone, IgnoresMissingTagsMissAndObjectsWithoutACharacter) {
    {
        HeroWorld h;
        // No object in the level carries this tag, so the overlap with the hero has to go without
        // effect.
        Volume v(h, "Nobody");
        h.Start();
        v.object->SetActive(true);
        h.Steps(3);
        EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 1000);
    }
    {
        HeroWorld h;
        Volume v(h);
        h.Start();
        // The flag a roll raises, set by hand here; it has to stop both the damage and the hit
        // overlay.
        h.hero->miss = true;
        v.object->SetActive(true);
        h.Steps(3);
        EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 1000);
        EXPECT_FALSE(h.ui->gameUI.hit);
    }
}

TEST(Character, TwoHitsWithinTheOverlayStartItOnceAndBothCount) {
    HeroWorld h;
    h.Start();
    int shown = 0;
    for (int i = 0; i < 2; ++i) {
        bool was = h.ui->gameUI.hit;
        h.hero->TakeDamage(10);
        // Counts changes from off to on. The second hit comes 10 frames after the first, while the
        // overlay is still up, so it adds nothing here but still costs its 10 health.
        shown += !was && h.ui->gameUI.hit;
        h.Steps(10);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 980);
}

TEST(DamageZone, HogVolumeKnocksTheHeroBack) {
    HeroWorld h;
    Volume v(h);
    v.dz->hog = true;
    // The push follows the volume's facing: turned by 90 degrees it points along positive x, the
    // axis measured at the end.
    v.object->transform()->SetEulerAngles({0, 90, 0});
    h.Start();
    engine::Vector3 p0 = h.heroObject->transform()->position();
    v.object->SetActive(true);
    h.Steps(2);
    EXPECT_EQ(h.hero->state, State::HogImpact);
    // The knock-back takes 18 frames, and one of them has already passed within the two steps
    // above.
    EXPECT_EQ(h.StepsUntil(State::Idle), 17);
    EXPECT_GT(h.heroObject->transform()->position().x - p0.x, 1.8f);
}

TEST(PrefabManager, FindsTheFirstTemplateOfAName) {
    HeroWorld h;
    h.Start();
    engine::GameObject* a = h.world.NewTemplate("A");
    engine::GameObject* b = h.world.NewTemplate("B");
    // Both entries share a name, so the list order decides. The lookup is also case-sensitive and
    // gives null for a name it does not have.
    h.prefabs->prefabs = {{"Player", a}, {"Player", b}};
    ASSERT_NE(h.prefabs->GetPrefab("Player"), nullptr);
    EXPECT_EQ(h.prefabs->GetPrefab("Player")->Obj.get(), a);
    EXPECT_EQ(h.prefabs->GetPrefab("player"), nullptr);
    EXPECT_EQ(h.prefabs->GetPrefab("Coin"), nullptr);
}

// A crossbow reach volume beside the hero with its animated part, and a boss on path 1.
struct CrossBowRig {
    explicit CrossBowRig(HeroWorld& h) {
        // Three units wide around the hero's starting place, so he is within reach from the first
        // frame.
        engine::GameObject* reach = Box(h.world, "CrossBow", {0, 1, 0}, {3, 3, 3}, true);
        crossBow = h.world.AddComponentDormant<CrossBow>(reach);
        engine::GameObject* part = h.world.NewObject("Handaler", h.world.activeScene());
        handaler = h.world.AddComponentDormant<CrossBowHandaler>(part);
        // The bolt costs the boss health only when this equals his position, which is also 1
        // unless a test changes it.
        handaler->effectPosition = 1;
        crossBow->handaler = handaler;
        engine::GameObject* bossObject = h.world.NewObject("Boss", h.world.activeScene());
        boss = h.world.AddComponentDormant<AI::BossBaseAI>(bossObject);
        boss->baseProperties.health = 1000;
        boss->position = 1;
        boss->threadHoldHealth = 500;
        // The boss is woken with the rest but not handed to the game manager; a test assigns
        // gm->boss when the fight is to begin.
        h.pending.insert(h.pending.end(), {reach, part, bossObject});
    }
    CrossBow* crossBow;
    CrossBowHandaler* handaler;
    AI::BossBaseAI* boss;
};

TEST(CrossBow, OffersItselfOnlyWhileABossIsActiveAndItIsLoaded) {
    HeroWorld h;
    CrossBowRig rig(h);
    h.Start();
    // The hero is in reach and the crossbow is loaded, so the missing boss is the one thing
    // holding the offer back.
    for (int i = 0; i < 30; ++i) {
        h.Steps(1);
        ASSERT_FALSE(h.ui->gameUI.pullCrossBowButton->activeSelf());
    }
    EXPECT_FALSE(h.gm->crossBow);
    h.gm->boss = rig.boss;
    h.Steps(1);
    EXPECT_TRUE(h.ui->gameUI.pullCrossBowButton->activeSelf());
    // The button and this reference go together: both are set with the offer and withdrawn with
    // it.
    EXPECT_EQ(h.gm->crossBow.get(), rig.crossBow);
    // Operating it hides the button; firing returns the hero and reloads.
    h.hero->PullCrossBow();
    EXPECT_EQ(h.hero->state, State::Triggering);
    EXPECT_FALSE(h.ui->gameUI.pullCrossBowButton->activeSelf());
    // Fires the bolt and frees the hero in one call. The launched flag then keeps the offer away
    // until LaunchedEvent marks the crossbow as loaded again.
    rig.handaler->ExitAction();
    EXPECT_EQ(h.hero->state, State::Idle);
    EXPECT_TRUE(rig.handaler->launched);
    h.Steps(3);
    EXPECT_FALSE(h.ui->gameUI.pullCrossBowButton->activeSelf());
    EXPECT_FALSE(h.gm->crossBow);
    rig.handaler->LaunchedEvent();
    h.Steps(1);
    EXPECT_TRUE(h.ui->gameUI.pullCrossBowButton->activeSelf());
    // Leaving the volume withdraws the offer.
    h.heroObject->transform()->SetPosition({20, 1.1f, 0});
    h.Steps(2);
    EXPECT_FALSE(h.ui->gameUI.pullCrossBowButton->activeSelf());
    EXPECT_FALSE(h.gm->crossBow);
}

TEST(CrossBow, BoltHurtsTheBossOnlyOnItsPathAndNotWhileItFallsBack) {
    struct Case {
        const char* name;
        int bossPath;
        bool drop;
        float threshold;
        float health;
        bool hit;
    };
    // On its path the boss drops from 1000 to 900; on another path or while falling back he loses
    // nothing. With a threshold of 0 the hit flag is raised even though he is on path 2 and his
    // health stays at 1000.
    const Case cases[] = {{"on its path", 1, false, 500, 900, false},
                          {"other path", 2, false, 500, 1000, false},
                          {"falling back", 1, true, 500, 1000, false},
                          {"threshold spent", 2, false, 0, 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld h;
        CrossBowRig rig(h);
        h.Start();
        h.gm->boss = rig.boss;
        // Overrides the rig's values after Start, so that one rig serves all four cases.
        rig.boss->position = c.bossPath;
        rig.boss->drop = c.drop;
        rig.boss->threadHoldHealth = c.threshold;
        rig.handaler->ExitAction();
        EXPECT_FLOAT_EQ(rig.boss->baseProperties.health, c.health);
        EXPECT_EQ(rig.boss->hit, c.hit);
        // The shot is spent whether or not it cost the boss anything.
        EXPECT_TRUE(rig.handaler->launched);
    }
}

TEST(CrossBow, AHitWhileOperatingLetsItGo) {
    HeroWorld h;
    CrossBowRig rig(h);
    h.Start();
    h.gm->boss = rig.boss;
    // The crossbow needs a frame to register itself with the game manager; without it there would
    // be nothing to operate yet.
    h.Steps(1);
    h.hero->PullCrossBow();
    ASSERT_EQ(h.hero->state, State::Triggering);
    h.hero->TakeDamage(5);
    EXPECT_EQ(h.hero->state, State::Idle);
    EXPECT_FALSE(h.gm->crossBow);
    EXPECT_FALSE(h.ui->gameUI.releaseCrossBowButton->activeSelf());
    // Nor can it be operated while attacking.
    h.Steps(2);
    // The two steps give the crossbow time to be offered again, so the refusal below comes from
    // the swing and not from a missing crossbow.
    h.hero->AttackInput();
    h.hero->PullCrossBow();
    EXPECT_EQ(h.hero->state, State::Attacking);
}

TEST(Arrow, FliesWhenReleasedHitsAndRetiresUnderTheCaches) {
    HeroWorld h;
    engine::GameObject* caches = h.world.NewObject("ObjectCaches", h.world.activeScene());
    engine::GameObject* arrowObject = Box(h.world, "Arrow", {0, 1.1f, 6}, {0.2f, 0.2f, 0.6f}, true);
    // Turned round to face the hero, who stands six units away towards negative z.
    arrowObject->transform()->SetEulerAngles({0, 180, 0});
    h.world.AddComponentDormant<engine::Rigidbody>(arrowObject)->isKinematic = true;
    auto* arrow = h.world.AddComponentDormant<Arrow>(arrowObject);
    arrow->speed = 12;
    Volume v(h);
    // Moves the volume from the attacker to the arrow, so that it flies along. The attacker
    // remains its owner and so still supplies the damage of 30.
    v.object->transform()->SetParent(arrowObject->transform(), false);
    v.object->transform()->SetLocalPosition({0, 0, 0});
    arrow->dz = v.dz;
    h.pending.insert(h.pending.end(), {caches, arrowObject});
    h.Start();
    h.Steps(30);
    EXPECT_FLOAT_EQ(arrowObject->transform()->position().z, 6);  // held
    arrow->released = true;
    int frames = 0;
    // At 12 units per second the six units take about 30 frames, so 60 is ample; the limit keeps a
    // miss from looping forever.
    while (h.hero->baseProperties.health == 1000 && frames < 60) {
        h.Steps(1);
        ++frames;
    }
    EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 970);
    EXPECT_TRUE(arrowObject->activeSelf());
    // The arrow outlives its hit long enough for the strike's tenth of a second, 6 frames, to run
    // before it is put away.
    h.Steps(7);
    EXPECT_FALSE(arrowObject->activeSelf());
    EXPECT_EQ(arrowObject->transform()->parent(), caches->transform());
}

TEST(Arrow, NeverReleasedRetiresThreeSecondsAfterItWasMade) {
    HeroWorld h;
    engine::GameObject* caches = h.world.NewObject("ObjectCaches", h.world.activeScene());
    engine::GameObject* arrowObject = h.world.NewObject("Arrow", h.world.activeScene());
    // This arrow has no damage zone set, and retiring has to work without one.
    h.world.AddComponentDormant(arrowObject, engine::TypeOf<Arrow>());
    h.pending.insert(h.pending.end(), {caches, arrowObject});
    h.Start();
    // Three seconds are 180 frames; checking at 178 and 180 brackets the end.
    h.Steps(178);
    EXPECT_TRUE(arrowObject->activeSelf());
    h.Steps(2);
    EXPECT_FALSE(arrowObject->activeSelf());
    EXPECT_EQ(arrowObject->transform()->parent(), caches->transform());
}

// A spent arrow is the next one shot: taken out of the caches with no retirement pending from its
// last flight and no strike left on, it lives its full three seconds again.
TEST(Arrow, ASpentArrowIsTakenOutAgainAsNew) {
    HeroWorld h;
    engine::GameObject* caches = h.world.NewObject("ObjectCaches", h.world.activeScene());
    h.pending.push_back(caches);
    h.Start();
    engine::GameObject* t = h.world.NewTemplate("Arrow");
    auto* arrow = h.world.AddComponentDormant<Arrow>(t);
    // The strike is a child of the template, so a copy brings its own along, and dz in the copy is
    // expected to point to that one.
    engine::GameObject* strike = h.world.NewTemplate("Damage", t->transform());
    arrow->dz = h.world.AddComponentDormant<DamageZone>(strike);
    strike->SetActive(false);
    engine::GameObject* first = Utilities::TakeOut(*t, {0, 1, 5}, engine::Quaternion::identity());
    h.Steps(60);
    first->GetComponent<Arrow>()->dz->gameObject()->SetActive(true);  // struck
    first->GetComponent<Arrow>()->Disable();
    // Retiring does not destroy the arrow: it is filed under the caches, which is what lets the
    // next request find it.
    ASSERT_EQ(first->transform()->parent(), caches->transform());
    EXPECT_FALSE(first->GetComponent<Arrow>()->dz->gameObject()->activeSelf());
    engine::GameObject* second = Utilities::TakeOut(*t, {2, 1, 2}, engine::Quaternion::identity());
    // The same object comes back, detached from the caches and moved to the new place.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->transform()->parent(), nullptr);
    EXPECT_TRUE(second->transform()->position() == engine::Vector3(2, 1, 2));
    // The first flight used 60 of its 180 frames. Had its timer survived, the arrow would vanish
    // 120 frames from here, well before these 178 are over.
    h.Steps(178);
    EXPECT_TRUE(second->activeSelf()) << "the first flight's three seconds are gone with it";
    h.Steps(2);
    EXPECT_FALSE(second->activeSelf());
    // The spent arrow is back in the caches by now, but a request for a different template must
    // not be given it.
    EXPECT_NE(Utilities::TakeOut(*h.world.NewTemplate("Bolt"), {}, engine::Quaternion::identity()), first);
}

TEST(SFX, FilesItselfUnderTheSoundCachesPlaysOnceAndGoesAfterItsDuration) {
    HeroWorld h;
    engine::GameObject* caches = h.world.NewObject("SoundCaches", h.world.activeScene());
    h.pending.push_back(caches);
    h.Start();
    engine::GameObject* t = h.world.NewTemplate("Sound");
    h.world.AddComponentDormant(t, engine::TypeOf<engine::AudioSource>());
    auto* sfx = h.world.AddComponentDormant<Conbact::SFX>(t);
    sfx->clip = std::make_shared<engine::AudioClip>();
    sfx->duration = 0.5f;
    // A reference rather than a plain pointer, because it turns false once the object is
    // destroyed, and the end of the test asks for that.
    engine::Ref<engine::GameObject> copy =
        engine::Object::Instantiate(t, engine::Vector3(4, 0, 4), engine::Quaternion());
    EXPECT_EQ(copy->transform()->parent(), caches->transform());
    // Filing the copy under the caches must not shift it from where it was made.
    EXPECT_TRUE(copy->transform()->position() == engine::Vector3(4, 0, 4));
    // 0.5 s are 30 frames: the sound is still there after 29 and gone after 31.
    h.Steps(29);
    EXPECT_TRUE(copy);
    h.Steps(2);
    EXPECT_FALSE(copy);
}

TEST(DamageNumber, FacesTheCameraAndShowsTheDamage) {
    engine::World world;
    engine::GameObject* cam = world.NewObject("Main Camera", world.activeScene());
    // The tag by which the main camera is found, and the number turns towards that camera.
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    world.AddComponentDormant(cam, engine::TypeOf<engine::Camera>());
    engine::GameObject* number = world.NewObject("Number", world.activeScene());
    auto* text = world.AddComponentDormant<engine::TextMesh>(number);
    auto* dn = world.AddComponentDormant<Conbact::DamageNumber>(number);
    dn->damageText = text;
    world.Awaken(cam);
    world.Awaken(number);
    world.Step();
    dn->Show(23);
    EXPECT_EQ(text->text, "23");
    // The camera stands at z -10 and the number at the origin, so facing it means looking along
    // negative z.
    EXPECT_TRUE(number->transform()->forward() == engine::Vector3(0, 0, -1));
}

TEST(DamageNumber, RisesAndFadesOverItsLifetimeThenIsGone) {
    engine::World world;
    engine::GameObject* number = world.NewObject("Number", world.activeScene());
    auto* text = world.AddComponentDormant<engine::TextMesh>(number);
    auto* dn = world.AddComponentDormant<Conbact::DamageNumber>(number);
    dn->damageText = text;
    dn->floatSpeed = 1.2f;
    dn->lifetime = 1;
    world.Awaken(number);
    world.Step();
    EXPECT_FLOAT_EQ(number->transform()->position().y, 0);  // still until shown
    dn->Show(7);
    engine::Ref<engine::GameObject> ref = number;
    for (int i = 0; i < 30; ++i) world.Step();
    // 1.2 units per second for 30 frames, or half a second, is 0.6.
    EXPECT_NEAR(number->transform()->position().y, 0.6f, 1e-3f);
    EXPECT_NEAR(text->color.a, 1.0f, 1e-3f);  // readable for the first half
    for (int i = 0; i < 15; ++i) world.Step();
    // The fade takes the second half of the lifetime: at frame 45 of 60 half of it has passed, so
    // alpha is 0.5.
    EXPECT_NEAR(text->color.a, 0.5f, 1e-3f);
    // 30, 15 and 14 make 59, the last frame on which the number exists; the next step destroys it,
    // and the plain pointers to it and its text are then dead.
    for (int i = 0; i < 14; ++i) world.Step();
    EXPECT_TRUE(ref);
    world.Step();
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace Halvex::v1::test
