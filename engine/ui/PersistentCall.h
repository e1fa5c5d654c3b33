#pragma once
// A call stored in scene data and made when a widget notifies (a button's click, a toggle's
// change): the method `method` of the component of type `component` on `target`, looked up in
// the type registry. In JSON:
//   {"target": {"ref": "Managers/UIManager"}, "component": "UIManager", "method": "Play", "int": 2}
// The argument: with mode Auto, a method taking the notification's own value (a toggle's bool,
// a slider's float) receives it, any other gets the stored argument of its kind ("int",
// "float", "bool", "string" or "object"). Mode EventValue always passes the notification's
// value and the other modes pass that stored argument, converted as for SendMessage.
#include <string>

#include "engine/core/Arg.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct PersistentCall {
    HALVEX_RECORD(PersistentCall)
    enum class Mode { Auto, Void, Int, Float, Bool, String, Object, EventValue };

    Ref<GameObject> target;
    std::string component;
    std::string method;
    Mode mode = Mode::Auto;
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;
    std::string stringArgument;
    Ref<GameObject> objectArgument;

    // Makes the call; `eventValue` is the notification's value (none for a click). A missing
    // target, component or method, or an argument the method cannot take, is logged with the
    // call's description and returns false.
    bool Invoke(const Arg& eventValue) const;
    // "UIManager.Play on Managers/UIManager", for messages.
    std::string Describe() const;
};

}  // namespace engine

HALVEX_ENUM(engine::PersistentCall::Mode, "PersistentCall.Mode", Auto, Void, Int, Float, Bool, String, Object,
            EventValue)
