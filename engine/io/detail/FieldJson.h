#pragma once
// Conversion between registered field values and JSON, for loading and for state dumps.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace engine::detail {

using Json = nlohmann::ordered_json;

// A reference found while reading fields; resolved once every object of the file exists.
struct PendingRef {
    void* field;
    const TypeDesc* type;
    Json value;
    std::string where;  // the field's path for messages: "slots[2].target"
};

// Reads `j` into the field at `p`; `where` is the field's path ("slots[2].amount"). References
// are queued, not resolved. Throws std::runtime_error("field 'slots[2].amount': message").
void ReadField(const Json& j, void* p, const TypeDesc* t, const std::string& where, std::vector<PendingRef>& refs);

// How a dump names a referenced object.
using RefNamer = std::function<Json(const Object* target)>;
Json WriteField(const void* p, const TypeDesc* t, const RefNamer& name);

// Shortest decimal form that reads back as the same float (0.1f dumps as 0.1). JSON has no NaN
// or infinity, and writing a broken value as a number would hide it: those become the strings
// "NaN", "Infinity" and "-Infinity".
Json FloatForJson(float f);
Json DoubleForJson(double d);

}  // namespace engine::detail
