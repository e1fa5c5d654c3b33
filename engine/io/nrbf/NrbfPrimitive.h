#pragma once
// Primitive values as the format stores them. Integers and floats map to the C++ types of the
// same width; the .NET structs without a C++ twin get small wrappers so each primitive code has
// exactly one alternative in PrimitiveValue.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/io/nrbf/NrbfRecords.h"

namespace engine::nrbf {

// One UTF-16 code unit (.NET char). On the wire it is UTF-8, 1 to 3 bytes.
struct Char {
    char16_t unit = 0;
    bool operator==(const Char&) const = default;
};

// .NET decimal, kept as the invariant-culture text the format carries ("-12.50"): optional
// minus, digits, optionally '.' and digits. Kept as text so no precision is lost.
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};

// .NET DateTime: ticks of 100 ns since 0001-01-01 (0 .. MaxTicks) and the kind held in the top
// two bits on the wire (0 Unspecified, 1 Utc, 2 Local, 3 Local in an ambiguous DST hour).
struct DateTime {
    static constexpr std::int64_t MaxTicks = 3155378975999999999;
    std::int64_t ticks = 0;
    std::uint8_t kind = 0;
    bool operator==(const DateTime&) const = default;
};

// .NET TimeSpan in ticks of 100 ns.
struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

using PrimitiveValue =
    std::variant<bool, std::uint8_t, std::int8_t, Char, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t,
                 std::int64_t, std::uint64_t, float, double, Decimal, DateTime, TimeSpan>;

PrimitiveType TypeOf(const PrimitiveValue& v);

// Equality that treats floats by bit pattern, so NaN equals itself and -0 differs from +0: what a
// round trip must preserve.
bool SameBits(const PrimitiveValue& a, const PrimitiveValue& b);

bool IsValidDecimalText(std::string_view text);

// The default value of a primitive type (false, 0, "0", ticks 0). `t` must be a value primitive.
PrimitiveValue ZeroOf(PrimitiveType t);

// Readable text of the value for messages ("Int32 5").
std::string Describe(const PrimitiveValue& v);

// Maps a C++ type to its primitive code (Boolean for bool, Int32 for std::int32_t, ...).
template <class T>
constexpr PrimitiveType PrimitiveTypeOf() {
    if constexpr (std::is_same_v<T, bool>)
        return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return PrimitiveType::Byte;
    else if constexpr (std::is_same_v<T, std::int8_t>)
        return PrimitiveType::SByte;
    else if constexpr (std::is_same_v<T, Char>)
        return PrimitiveType::Char;
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return PrimitiveType::Int16;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return PrimitiveType::UInt16;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return PrimitiveType::UInt32;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return PrimitiveType::Int64;
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return PrimitiveType::UInt64;
    else if constexpr (std::is_same_v<T, float>)
        return PrimitiveType::Single;
    else if constexpr (std::is_same_v<T, double>)
        return PrimitiveType::Double;
    else if constexpr (std::is_same_v<T, Decimal>)
        return PrimitiveType::Decimal;
    else if constexpr (std::is_same_v<T, DateTime>)
        return PrimitiveType::DateTime;
    else if constexpr (std::is_same_v<T, TimeSpan>)
        return PrimitiveType::TimeSpan;
    else
        static_assert(sizeof(T) == 0, "not a primitive of the format");
}

}  // namespace engine::nrbf
