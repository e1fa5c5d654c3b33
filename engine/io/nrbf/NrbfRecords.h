#pragma once
// The numeric codes of the binary object-graph format (.NET BinaryFormatter streams): record
// types, member binary types, primitive types and array shapes. The values are the bytes on the
// wire, so they must never be renumbered.
#include <cstdint>
#include <string_view>

namespace engine::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a member or array element is typed in class metadata.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Code 4 is unused by the format; Null and String only occur in remoting records and are never a
// valid member or element type here.
enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// True for the primitive codes a member, element or boxed value may carry.
constexpr bool IsValuePrimitive(PrimitiveType t) {
    auto v = static_cast<std::uint8_t>(t);
    return v >= 1 && v <= 16 && v != 4;
}

constexpr bool HasLowerBounds(ArrayShape s) {
    return s == ArrayShape::SingleOffset || s == ArrayShape::JaggedOffset || s == ArrayShape::RectangularOffset;
}

// Names as .NET spells them ("Int32", "ClassWithId", "Rectangular"); "?" for unknown codes.
std::string_view Name(RecordType t);
std::string_view Name(BinaryType t);
std::string_view Name(PrimitiveType t);
std::string_view Name(ArrayShape s);

}  // namespace engine::nrbf
