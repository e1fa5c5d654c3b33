// Falling spikes: two seconds of warning, then one pulse every 0.2 s, then gone.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/combat/DamageZone.h"
#include "game/combat/FallingSpikes.h"
#include "tests/game/characters/HeroTestSupport.h"

namespace Halvex::v1::test {
namespace {

TEST(FallingSpikes, PulseAtTwoPointTwoTwoPointFourAndTwoPointSixSecondsThenGo) {
    HeroWorld w;
    engine::GameObject* ownerObject = w.world.NewObject("Boss", w.world.activeScene());
    auto* owner = w.world.AddComponentDormant<Character>(ownerObject);
    owner->baseProperties.damage = 25;
    w.pending.push_back(ownerObject);

    engine::GameObject* spikesTemplate = w.world.NewTemplate("Spikes");
    engine::GameObject* zone = w.world.NewTemplate("Zone", spikesTemplate->transform());
    auto* box = w.world.AddComponentDormant<engine::BoxCollider>(zone);
    box->size = {3, 3, 3};
    box->isTrigger = true;
    w.world.AddComponentDormant<engine::Rigidbody>(zone)->isKinematic = true;
    auto* dz = w.world.AddComponentDormant<DamageZone>(zone);
    dz->receiverTag = "Player";
    // The zone starts switched off, so each pulse can be seen as a change from inactive to active.
    zone->SetActive(false);
    auto* spikes = w.world.AddComponentDormant<Conbact::FallingSpikes>(spikesTemplate);
    spikes->maxSpikeCount = 3;
    spikes->dz = dz;

    w.Start();
    const float full = w.hero->baseProperties.health;
    auto* copy =
        engine::Object::Instantiate(spikes, w.heroObject->transform()->position(), engine::Quaternion::identity());
    // The owner is set on the copy's own zone; its damage of 25 makes 75 over three pulses.
    copy->dz->owner = owner;
    engine::Ref<Conbact::FallingSpikes> live = copy;
    engine::GameObject* pulse = copy->dz->gameObject();
    const int64_t start = w.world.frameCount() + 1;  // the spikes start with the next frame
    std::vector<int64_t> pulses, hits;
    float last = full;
    // live turns false when the spikes are destroyed, and it is tested before pulse, which goes
    // with them; 240 frames, 4 s, bound the loop if they never go.
    while (live && w.world.frameCount() - start < 240) {
        // Read before the step, so that only the frame that switches the zone on is recorded.
        const bool wasOn = pulse->activeSelf();
        w.Steps(1);
        if (live && pulse->activeSelf() && !wasOn) pulses.push_back(w.world.frameCount() - start);
        if (w.hero->baseProperties.health < last) hits.push_back(w.world.frameCount() - start);
        last = w.hero->baseProperties.health;
    }
    EXPECT_EQ(pulses, (std::vector<int64_t>{132, 144, 156})) << "2.2, 2.4 and 2.6 s";
    EXPECT_EQ(hits, (std::vector<int64_t>{133, 145, 157})) << "each in the physics step after its pulse";
    EXPECT_FLOAT_EQ(w.hero->baseProperties.health, full - 75);
    EXPECT_FALSE(live) << "gone after the last pulse";
}

}  // namespace
}  // namespace Halvex::v1::test
