#pragma once
// One end of the boat ride. The start trigger seats the hero on the boat (riding along as its
// child, the HUD hidden) and sails the boat forward each physics step; the end trigger, reached
// riding, fades the screen, stops the boat, sets the hero ashore halfway through the fade and
// brings the HUD back at its end.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace Halvex::v1::Events {

class BoatEvent : public engine::Behaviour {
    HALVEX_TYPE(BoatEvent)
public:
    enum class Type { Start = 0, End = 1 };
    static constexpr float kSailStep = 0.1f;  // world units of the boat's forward per physics step

    // "type" names a component's kind in the scene format, so this field goes by "boatType".
    Type boatType = Type::Start;
    engine::Ref<engine::Transform> shipPosition;  // start: the seat on the boat
    engine::Ref<engine::Transform> endPosition;   // end: where the hero lands
    engine::Ref<engine::Transform> boat;          // start: the boat that sails
    float fadeOutDuration = 0;                    // end: seconds of the landing fade

protected:
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void Board();
    void Land();
    engine::Coroutine SetAshore();
    engine::Coroutine EndFade();

    bool isOnBoat = false;
};

}  // namespace Halvex::v1::Events

HALVEX_ENUM(Halvex::v1::Events::BoatEvent::Type, "BoatEvent.Type", Start, End)
