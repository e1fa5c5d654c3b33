#pragma once
// The rules tying values to their declared types, shared by the reader (after a stream is read)
// and the writer (before anything is written). Each check returns an empty string when the thing
// is sound, else a message saying what is wrong.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/nrbf/NrbfValue.h"

namespace engine::nrbf {

// Primitive codes valid for the binary type, class names present, a library for Class.
std::string CheckTypeSpec(const TypeSpec& type);

// Decimal text well formed, DateTime ticks and kind in range.
std::string CheckPrimitive(const PrimitiveValue& value);

// Whether `value` may sit in a slot declared `type`: a Primitive slot takes only that primitive;
// String takes null or a string; Class and SystemClass null, an object or an array; the array
// types null or an array of the matching element type; Object anything.
std::string CheckValue(const TypeSpec& type, const Value& value);

// Every member type and value of an object.
std::string CheckClass(const ClassNode& node);

// Rank and lower bounds fit the shape and lengths are not negative; `count` receives the number
// of elements (at most 2^31-1).
std::string CheckArrayShape(ArrayShape shape, const std::vector<std::int32_t>& lengths,
                            const std::vector<std::int32_t>& lowerBounds, std::size_t& count);

// The shape as above, lengths are not negative and multiply to the element
// count, the element type is valid and every element fits it.
std::string CheckArray(const ArrayNode& node);

}  // namespace engine::nrbf
