#pragma once
// The single argument a registered method may take when called by name (buttons, animation
// events, Invoke, SendMessage, the --input file).
#include <string>
#include <variant>

namespace engine {

class Object;

enum class ArgKind { None, Int, Float, Bool, String, Object };

using Arg = std::variant<std::monostate, int, float, bool, std::string, Object*>;

const char* ArgKindName(ArgKind k);

// Converts `in` to the kind a method expects: ints and floats convert into each other, anything
// converts to None (the argument is dropped). Returns false when the kinds cannot meet.
bool CoerceArg(const Arg& in, ArgKind want, Arg& out);

}  // namespace engine
