#pragma once
// A coin pickup, lying in a level or dropped by a pot or an enemy. It spins until the hero comes
// within `collectDistance` / 10 world units; from then on it flies at the hero (aiming at the
// hero's position + `offset`) at 10 units a second and keeps chasing, even when the hero runs
// away, until the hero touches it: `coinAmount` coins, a pickup sound, and the coin is parked
// under "ObjectCaches", from where a later drop takes it out again, spinning anew.
#include "engine/core/Behaviour.h"
#include "engine/media/AudioSource.h"
#include "game/combat/SFX.h"

namespace Halvex::v1::Characters {
class Player;
}
namespace Halvex::v1::Managers {
class GameManager;
}

namespace Halvex::v1::Events {

class CoinEvent : public engine::Behaviour {
    HALVEX_TYPE(CoinEvent)
public:
    static constexpr float kFlySpeed = 10;  // world units per second
    static constexpr float kSpinStep = 3;   // degrees a frame

    float collectDistance = 0;  // tenths of a world unit
    int coinAmount = 0;
    engine::Ref<Conbact::SFX> SFX;  // the pickup sound template
    engine::Vector3 offset;         // aim point relative to the hero's position

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Ref<Characters::Player> player;
    engine::Ref<Managers::GameManager> gManager;
    float distance = 0;  // ten times the distance to the hero
    bool collecting = false;
    engine::Vector3 rotationAngel;  // degrees; only y changes
    engine::Ref<engine::AudioSource> audioComponent;
    engine::Ref<engine::Transform> objectCaches;
};

}  // namespace Halvex::v1::Events
