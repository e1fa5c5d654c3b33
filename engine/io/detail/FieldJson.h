#pragma once
// Conversion between registered field values and JSON, for loading and for state dumps.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"

namespace engine {
class Object;
class World;
}

namespace engine::detail {

using Json = nlohmann::ordered_json;

// A reference found while reading fields; resolved once every object of the file exists.
struct PendingRef {
    void* field;
    const TypeDesc* type;
    Json value;
    std::string where;  // "field 'a.b[2]'" for messages
};

// Reads `j` into the field at `p`. References are queued, not resolved. Throws
// std::runtime_error("field 'name': message").
void ReadField(const Json& j, void* p, const TypeDesc* t, const std::string& where, std::vector<PendingRef>& refs);

// How a dump names a referenced object.
using RefNamer = std::function<Json(const Object* target)>;
Json WriteField(const void* p, const TypeDesc* t, const RefNamer& name);

// Shortest decimal form that reads back as the same float (0.1f dumps as 0.1).
double FloatForJson(float f);

}  // namespace engine::detail
