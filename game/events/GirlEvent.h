#pragma once
// One end of the companion's escort. The start object (`endEvent` off) offers the challenge on
// the HUD while the hero is within `activeDistance` and the companion exists; accepting switches
// it off and sets her going. The finish object (`endEvent` on) wins the challenge once she and
// the hero are both within `challengeCompleteDistance` of it.
#include <string>

#include "game/managers/ContextEvent.h"

namespace Halvex::v1::Events {

class GirlEvent : public Managers::ContextEvent {
    HALVEX_TYPE(GirlEvent)
public:
    float activeDistance = 0;
    float challengeCompleteDistance = 0;
    bool endEvent = false;
    std::string info;

    void AcceptChallenge();
    // The HUD's accept button; the finish object offers nothing to accept.
    void Activate() override;

protected:
    void Update() override;

private:
    void Offer();
    void Finish();

    float distance = 0;
    float depaDistance = 0;
};

}  // namespace Halvex::v1::Events
