/*
 * Resolves a call stored as names into a live component and registered method, picks the argument
 * and invokes it. Invoke works in that order and stops at the first step that fails, logging the
 * call's description. Names are looked up again on each call, so a renamed component or method
 * shows up only when the call is made.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The numbers are positions of the alternatives in Arg, so reordering those requires changing this
// switch too.
ArgKind KindOf(const Arg& a) {
    switch (a.index()) {
        case 1: return ArgKind::Int;
        case 2: return ArgKind::Float;
        case 3: return ArgKind::Bool;
        case 4: return ArgKind::String;
        case 5: return ArgKind::Object;
        default: return ArgKind::None;
    }
}

}  // namespace

HALVEX_REGISTER_RECORD(PersistentCall, "PersistentCall") {
    HALVEX_FIELDS(target, component, method, mode);
    t.Field("int", &PersistentCall::intArgument);
    t.Field("float", &PersistentCall::floatArgument);
    t.Field("bool", &PersistentCall::boolArgument);
    t.Field("string", &PersistentCall::stringArgument);
    t.Field("object", &PersistentCall::objectArgument);
}

std::string PersistentCall::Describe() const {
    GameObject* g = target.get();
    return component + "." + method + " on " + (g ? g->transform()->Path() : std::string("(missing object)"));
}

bool PersistentCall::Invoke(const Arg& eventValue) const {
    auto fail = [&](const std::string& why) {
        Debug::LogError("UI call " + Describe() + ": " + why);
        return false;
    };
    GameObject* g = target.get();
    if (!g) return fail("the target object is missing");
    const TypeDesc* type = TypeRegistry::Find(component);
    if (!type || !type->isComponent) return fail("unknown component type '" + component + "'");
    Component* c = g->GetComponent(type);
    if (!c) return fail("the object has no " + component);
    const MethodDesc* m = c->type()->FindMethod(method);
    if (!m) return fail(component + " has no method '" + method + "'");

    auto stored = [&](ArgKind k) -> Arg {
        switch (k) {
            case ArgKind::Int: return intArgument;
            case ArgKind::Float: return floatArgument;
            case ArgKind::Bool: return boolArgument;
            case ArgKind::String: return stringArgument;
            // An empty reference still gives an argument of kind Object, holding a null pointer.
            case ArgKind::Object: return static_cast<Object*>(objectArgument.get());
            case ArgKind::None: break;
        }
        return {};
    };
    Arg given;
    switch (mode) {
        case Mode::Auto:
            // A toggle's bool goes straight to a method taking Bool, while one taking Int gets
            // intArgument. A click carries no value, so the stored argument is used.
            given = KindOf(eventValue) != ArgKind::None && KindOf(eventValue) == m->arg ? eventValue : stored(m->arg);
            break;
        case Mode::EventValue: given = eventValue; break;
        case Mode::Void: break;
        case Mode::Int: given = stored(ArgKind::Int); break;
        case Mode::Float: given = stored(ArgKind::Float); break;
        case Mode::Bool: given = stored(ArgKind::Bool); break;
        case Mode::String: given = stored(ArgKind::String); break;
        case Mode::Object: given = stored(ArgKind::Object); break;
    }
    Arg arg;
    // Modes other than Auto may pick a kind the method does not take, so conversion is tried
    // before the call is refused.
    if (!CoerceArg(given, m->arg, arg))
        return fail(std::string("the method takes ") + ArgKindName(m->arg) + ", not " + ArgKindName(KindOf(given)));
    // True from here on means the method was called; its outcome is not reported.
    m->invoke(c, arg);
    return true;
}

}  // namespace engine
