#pragma once
// A one-time conversation: walking into its zone opens the talk panel over a hidden HUD at the
// current line; "next" pages on and past the last line ends it, as "skip" does at once. The end
// switches the zone off, so the conversation runs once per level.
#include <string>
#include <vector>

#include "game/managers/ContextEvent.h"

namespace Halvex::v1::Events {

class OneTimeTalkEvent : public Managers::ContextEvent {
    HALVEX_TYPE(OneTimeTalkEvent)
public:
    std::vector<std::string> messages;
    int index = 0;  // the line shown

    void Next();
    void Skip();
    void EndEvent();

    void Activate() override { Next(); }
    void Dismiss() override { EndEvent(); }

protected:
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void ShowLine();
};

}  // namespace Halvex::v1::Events
