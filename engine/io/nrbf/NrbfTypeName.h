#pragma once
// .NET type and assembly names as streams carry them. A nested class is named by its namespace,
// a '.', then the enclosing classes outermost first joined by '+' ("Halvex.v1.Managers.
// DataManager+Data"). Generic arguments are written as "[[Type, Assembly]]".
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/io/nrbf/NrbfRecords.h"

namespace engine::nrbf {

// The assembly of the system types (the library of generic arguments such as System.Int32).
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// "Ns.Outer+Inner"; `classes` lists the enclosing classes outermost first, the named class last.
// An empty namespace gives "Outer+Inner".
std::string NestedTypeName(std::string_view ns, std::initializer_list<std::string_view> classes);

// "Type, Assembly".
std::string QualifiedTypeName(std::string_view type, std::string_view library);

// The system type of a primitive code ("System.Int32", "System.Decimal").
std::string_view SystemTypeName(PrimitiveType t);

// "Generic[[Argument, Assembly]]" for a generic type of one argument, e.g.
// GenericTypeName("System.Collections.Generic.List`1", "Ns.Item", "Game, Version=...").
std::string GenericTypeName(std::string_view generic, std::string_view argument, std::string_view argumentLibrary);

// Splits a one-argument generic name back into its parts. False when `name` is not
// "<generic>[[<type>, <assembly>]]".
bool ParseGenericTypeName(std::string_view name, std::string_view generic, std::string& argument,
                          std::string& argumentLibrary);

}  // namespace engine::nrbf
