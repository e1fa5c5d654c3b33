/*
 * Converts the one argument of a by-name call into the kind a method expects, and names kinds for
 * messages. CoerceArg switches on the wanted kind, takes a matching value as it is, tries int
 * against float, and turns an empty argument into that kind's zero value. When it returns false,
 * out still holds what it held before.
 */
#include "engine/core/Arg.h"

#include <cmath>

namespace engine {

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "none";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
    }
    // Reached only when k holds a value outside the enumerators.
    return "?";
}

bool CoerceArg(const Arg& in, ArgKind want, Arg& out) {
    switch (want) {
        case ArgKind::None: out = std::monostate{}; return true;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&in)) {
                out = *i;
                return true;
            }
            if (auto* f = std::get_if<float>(&in)) {
                // Only whole floats become ints: 2.0 gives 2, while 2.5 is refused rather than cut
                // to 2. NaN is refused too, since it never equals itself.
                if (std::floor(*f) != *f) return false;
                out = static_cast<int>(*f);
                return true;
            }
            if (std::holds_alternative<std::monostate>(in)) {
                out = 0;
                return true;
            }
            return false;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&in)) {
                out = *f;
                return true;
            }
            if (auto* i = std::get_if<int>(&in)) {
                out = static_cast<float>(*i);
                return true;
            }
            if (std::holds_alternative<std::monostate>(in)) {
                out = 0.0f;
                return true;
            }
            return false;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&in)) {
                out = *b;
                return true;
            }
            if (std::holds_alternative<std::monostate>(in)) {
                out = false;
                return true;
            }
            return false;
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&in)) {
                out = *s;
                return true;
            }
            if (std::holds_alternative<std::monostate>(in)) {
                out = std::string();
                return true;
            }
            return false;
        case ArgKind::Object:
            if (auto* o = std::get_if<Object*>(&in)) {
                out = *o;
                return true;
            }
            if (std::holds_alternative<std::monostate>(in)) {
                // The cast makes the variant hold a null Object*, which still counts as an Object
                // and not as an empty argument.
                out = static_cast<Object*>(nullptr);
                return true;
            }
            return false;
    }
    return false;
}

}  // namespace engine
