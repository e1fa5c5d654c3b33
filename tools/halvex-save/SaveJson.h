#pragma once
// Converts an NRBF object graph to readable JSON and back; `halvex-save` dumps and writes with
// it. The JSON:
//
//   {"root": 1, "objects": [ENTRY, ...]}
//   ENTRY  = {"id": N, "class": NAME, "library": LIB, "members": [MEMBER, ...]}
//            (no "library" for system classes; "struct" instead of "class" for a value type)
//          | {"id": N, "array": SHAPE, "element": TYPE, "lengths": [..], "lowerBounds": [..],
//             "items": [VALUE, ...]}                    ("lowerBounds" only for *Offset shapes)
//          | {"id": N, "string": TEXT}                  (only when the root is a string)
//   MEMBER = {"name": NAME, "type": TYPE, "value": VALUE}
//   TYPE   = "Int32" (any primitive) | "String" | "Object" | "Object[]" | "String[]" | "Int32[]"
//          | {"systemClass": NAME} | {"class": NAME, "library": LIB}
//   VALUE in a primitive slot: true/false, a number, "NaN"/"Infinity"/"-Infinity" for floats,
//          a one-character string (or its UTF-16 code) for Char, a string for Decimal,
//          {"ticks": N, "kind": "Local"} for DateTime, ticks for TimeSpan;
//   VALUE elsewhere: null | "text" | {"ref": N} | {"id": N, "string": "text"}
//          | {"struct": NAME, "library": LIB, "members": [...]}
//          | {"primitive": "Int32", "value": V}
//
// Reference objects and arrays are entries, listed in the order a writer meets them from the root,
// and named by {"ref": N}. A string used once is written as plain text; a string used more than
// once is defined where it is first met ({"id", "string"}) and referenced afterwards. Value types
// are written in place. Dumping the graph read back from a written dump gives the same JSON.
#include <string>
#include <string_view>

#include "engine/io/nrbf/NrbfGraph.h"

namespace Halvex::Save {

// Throws engine::nrbf::NrbfError for a graph it cannot show (no root, value types containing
// themselves or nested too deeply).
std::string GraphToJson(const engine::nrbf::Graph& graph);

// Throws engine::nrbf::NrbfError naming the JSON path of the first problem.
engine::nrbf::Graph GraphFromJson(std::string_view json);

}  // namespace Halvex::Save
