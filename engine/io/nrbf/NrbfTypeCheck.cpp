/*
 * Validates type descriptions, values, class nodes and arrays, reporting the first problem as text
 * and success as an empty string. The class and array checks work in layers: each declared type is
 * verified first, then the value stored under it, and inner messages gain a prefix saying which
 * member or element failed. Checks go one level deep: a referenced node is tested for its kind or
 * element type, but its own contents are not visited.
 */
#include "engine/io/nrbf/NrbfTypeCheck.h"

#include <cstdint>
#include <limits>

namespace engine::nrbf {

namespace {

// .NET arrays have at most 32 dimensions.
constexpr std::size_t kMaxRank = 32;

// Jagged counts as one dimension because its elements are themselves arrays; only the two
// rectangular shapes may have a rank above 1.
bool IsSingleDimension(ArrayShape s) {
    return s == ArrayShape::Single || s == ArrayShape::SingleOffset || s == ArrayShape::Jagged ||
           s == ArrayShape::JaggedOffset;
}

std::string Found(const Value& v) { return ", found " + v.Describe(); }

}  // namespace

// Checks the description alone, without a value. CheckClass and CheckArray call it before
// CheckValue, which does not repeat these tests.
std::string CheckTypeSpec(const TypeSpec& type) {
    switch (type.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            // Codes 0, 4, 17 and 18 fail here, as does anything higher. The message prints the
            // number because some of these have no name.
            if (!IsValuePrimitive(type.primitive))
                return std::string(Name(type.binary)) + " type with invalid primitive code " +
                       std::to_string(static_cast<int>(type.primitive));
            return {};
        case BinaryType::SystemClass:
            if (type.className.empty()) return "SystemClass type without a class name";
            return {};
        case BinaryType::Class:
            // Unlike a SystemClass, a Class type must also say which library it comes from.
            if (type.className.empty()) return "Class type without a class name";
            if (type.library.empty()) return "Class type " + type.className + " without a library";
            return {};
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray: return {};
    }
    return "invalid binary type code " + std::to_string(static_cast<int>(type.binary));
}

// Only Decimal and DateTime can hold contents that are out of range; the other alternatives pass
// unchecked.
std::string CheckPrimitive(const PrimitiveValue& value) {
    if (auto* d = std::get_if<Decimal>(&value)) {
        if (!IsValidDecimalText(d->text)) return "malformed Decimal text \"" + d->text + "\"";
    } else if (auto* t = std::get_if<DateTime>(&value)) {
        // Both ends are inclusive, so 0 and MaxTicks themselves pass.
        if (t->ticks < 0 || t->ticks > DateTime::MaxTicks)
            return "DateTime ticks " + std::to_string(t->ticks) + " out of range";
        if (t->kind > 3) return "DateTime kind " + std::to_string(t->kind) + " out of range";
    }
    return {};
}

// Handles primitives first, then nulls, then nodes, so the later steps can rely on what the
// earlier ones ruled out.
std::string CheckValue(const TypeSpec& type, const Value& value) {
    if (auto* p = value.Primitive()) {
        // An Object slot takes any primitive as a boxed value. A Primitive slot needs the exact
        // type, with no widening: an Int32 in an Int64 member is refused.
        bool fits =
            type.binary == BinaryType::Object || (type.binary == BinaryType::Primitive && TypeOf(*p) == type.primitive);
        if (!fits) return "expected " + type.Describe() + Found(value);
        return CheckPrimitive(*p);
    }
    // Must come before the null test below, otherwise a null would be accepted in a primitive
    // slot.
    if (type.binary == BinaryType::Primitive) return "expected " + type.Describe() + Found(value);
    Node* node = value.GetNode();
    if (!node) return {};
    bool fits = false;
    switch (type.binary) {
        case BinaryType::Primitive: break;
        case BinaryType::Object: fits = true; break;
        case BinaryType::String: fits = node->Kind() == NodeKind::String; break;
        // Any node except a string fits, arrays included; the declared class name is not compared
        // with the node.
        case BinaryType::SystemClass:
        case BinaryType::Class: fits = node->Kind() != NodeKind::String; break;
        case BinaryType::ObjectArray:
            // Only the element type decides, not the rank or shape. The first operand guards the
            // dereference when the node is not an array.
            fits = value.AsArray() && value.AsArray()->element.binary == BinaryType::Object;
            break;
        case BinaryType::StringArray:
            fits = value.AsArray() && value.AsArray()->element.binary == BinaryType::String;
            break;
        case BinaryType::PrimitiveArray:
            fits = value.AsArray() && value.AsArray()->element == TypeSpec::Primitive(type.primitive);
            break;
    }
    if (!fits) return "expected " + type.Describe() + Found(value);
    return {};
}

std::string CheckClass(const ClassNode& node) {
    for (std::size_t i = 0; i < node.MemberCount(); ++i) {
        const MemberInfo& m = node.Member(i);
        std::string problem = CheckTypeSpec(m.type);
        // Runs only if the declared type is sound, so a bad type is reported as such and not as a
        // mismatched value.
        if (problem.empty()) problem = CheckValue(m.type, node.ValueAt(i));
        if (!problem.empty()) return "member '" + m.name + "': " + problem;
    }
    return {};
}

// Writes count only on success; after an error the caller's variable is unchanged. An array with a
// zero length is valid and gives a count of 0.
std::string CheckArrayShape(ArrayShape shape, const std::vector<std::int32_t>& lengths,
                            const std::vector<std::int32_t>& lowerBounds, std::size_t& count) {
    std::size_t rank = lengths.size();
    // Comes first because the later tests and messages assume a known shape.
    if (static_cast<std::uint8_t>(shape) > static_cast<std::uint8_t>(ArrayShape::RectangularOffset))
        return "invalid array shape code " + std::to_string(static_cast<int>(shape));
    if (rank == 0 || rank > kMaxRank) return "array rank " + std::to_string(rank) + " out of range";
    if (IsSingleDimension(shape) && rank != 1)
        return std::string(Name(shape)) + " array of rank " + std::to_string(rank);
    // Offset shapes need one lower bound per dimension, the others none: a RectangularOffset array
    // of rank 2 needs exactly 2.
    std::size_t bounds = HasLowerBounds(shape) ? rank : 0;
    if (lowerBounds.size() != bounds)
        return std::string(Name(shape)) + " array with " + std::to_string(lowerBounds.size()) +
               " lower bounds for rank " + std::to_string(rank);
    std::uint64_t product = 1;
    for (std::int32_t len : lengths) {
        if (len < 0) return "negative array length " + std::to_string(len);
        product *= static_cast<std::uint64_t>(len);
        // Testing after every factor keeps the 64-bit product from wrapping, since both operands
        // stay below 2^31. Lengths 65536 and 32768 give 2^31 and fail; 65536 and 32767 give
        // 2147418112 and pass.
        if (product > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return "array element count exceeds 2^31-1";
    }
    count = static_cast<std::size_t>(product);
    return {};
}

std::string CheckArray(const ArrayNode& node) {
    std::size_t count = 0;
    if (std::string problem = CheckArrayShape(node.shape, node.lengths, node.lowerBounds, count); !problem.empty())
        return problem;
    // Elements are stored flat across all dimensions, so lengths 2 and 3 require exactly 6.
    if (count != node.elements.size())
        return "array lengths give " + std::to_string(count) + " elements but it holds " +
               std::to_string(node.elements.size());
    // Done once, outside the loop, so an empty array with a bad element type is still rejected.
    if (std::string problem = CheckTypeSpec(node.element); !problem.empty()) return "element type: " + problem;
    for (std::size_t i = 0; i < node.elements.size(); ++i) {
        if (std::string problem = CheckValue(node.element, node.elements[i]); !problem.empty())
            return "element " + std::to_string(i) + ": " + problem;
    }
    return {};
}

}  // namespace engine::nrbf
