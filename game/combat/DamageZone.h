#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/characters/Character.h"

namespace Halvex::v1::Conbact {

// A trigger volume through which all damage flows. Its owner switches it on to strike; unless
// `doNotDisable` is set it switches itself off 0.1 s later. Every collider that enters while it
// is on and carries `receiverTag` receives the owner's damage, read at the moment of the hit;
// a collider staying inside is hit again only after leaving or after the volume is switched on anew.
class DamageZone : public engine::Behaviour {
    HALVEX_TYPE(DamageZone)
public:
    // How long a volume stays on after being switched on, seconds.
    static constexpr float kActiveTime = 0.1f;

    std::string receiverTag = "receiver tag";
    engine::Ref<Characters::Character> owner;
    bool hog = false;           // a hit also knocks the level's hero back along this volume's forward
    bool doNotDisable = false;  // stays on instead of switching itself off

    void ActiveFalse();

protected:
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Coroutine SwitchOffLater();

    engine::Ref<Characters::Character> receiver;
};

}  // namespace Halvex::v1::Conbact
