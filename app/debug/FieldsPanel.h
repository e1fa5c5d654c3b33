#pragma once
// Live editors for registered fields (the same descriptions scene loading and dumps use):
// numbers drag, switches tick, enumerations pick from their members, colours and vectors edit
// in place, records and lists open as trees; references and assets show what they name.
namespace engine {
struct TypeDesc;
}

namespace Halvex::App {

// Draws an editor for the value at `value` of type `type`, labelled `label`.
void InspectField(const char* label, void* value, const engine::TypeDesc* type);

}  // namespace Halvex::App
