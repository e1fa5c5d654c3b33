/*
 * Answers questions about a primitive value held in a variant: which type code it has, whether two
 * are identical, what its zero is and how it reads in a message. The alternative's index links the
 * C++ type to the format's code through kTypes, which TypeOf looks up and Describe uses through
 * it. The functions keep no state.
 */
#include "engine/io/nrbf/NrbfPrimitive.h"

#include <cstdio>
#include <cstring>

namespace engine::nrbf {

namespace {

// Indexed like the alternatives of PrimitiveValue.
constexpr PrimitiveType kTypes[] = {PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::SByte,
                                    PrimitiveType::Char,    PrimitiveType::Int16,    PrimitiveType::UInt16,
                                    PrimitiveType::Int32,   PrimitiveType::UInt32,   PrimitiveType::Int64,
                                    PrimitiveType::UInt64,  PrimitiveType::Single,   PrimitiveType::Double,
                                    PrimitiveType::Decimal, PrimitiveType::DateTime, PrimitiveType::TimeSpan};
// Catches a missing or extra entry but not a wrong order, so a new alternative must be added at
// the same position in both lists.
static_assert(std::size(kTypes) == std::variant_size_v<PrimitiveValue>);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

PrimitiveType TypeOf(const PrimitiveValue& v) { return kTypes[v.index()]; }

// The index test comes first because std::get throws when the other value holds a different
// alternative.
bool SameBits(const PrimitiveValue& a, const PrimitiveValue& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) {
        float g = std::get<float>(b);
        // Comparing bytes instead of using == lets a NaN match itself and tells -0 from +0.
        return std::memcmp(f, &g, sizeof g) == 0;
    }
    if (auto* d = std::get_if<double>(&a)) {
        double e = std::get<double>(b);
        return std::memcmp(d, &e, sizeof e) == 0;
    }
    // The remaining alternatives compare by value. Decimal compares its text, so "1.0" and "1"
    // differ.
    return a == b;
}

// Takes "-12.50": digits start at 1, the point is at 3, the fraction runs from 4 to the end at 6.
// Empty text, "-", ".5" and "12." fail, because digits are required on both sides of a point.
bool IsValidDecimalText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == digits) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    std::size_t fraction = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i > fraction && i == text.size();
}

// Each case returns the exact C++ type, as that type selects the variant's alternative and with it
// the code TypeOf reports.
PrimitiveValue ZeroOf(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean: return false;
        case PrimitiveType::Byte: return std::uint8_t{0};
        case PrimitiveType::SByte: return std::int8_t{0};
        case PrimitiveType::Char: return Char{};
        case PrimitiveType::Int16: return std::int16_t{0};
        case PrimitiveType::UInt16: return std::uint16_t{0};
        case PrimitiveType::Int32: return std::int32_t{0};
        case PrimitiveType::UInt32: return std::uint32_t{0};
        case PrimitiveType::Int64: return std::int64_t{0};
        case PrimitiveType::UInt64: return std::uint64_t{0};
        case PrimitiveType::Single: return 0.0f;
        case PrimitiveType::Double: return 0.0;
        case PrimitiveType::Decimal: return Decimal{"0"};
        case PrimitiveType::DateTime: return DateTime{};
        case PrimitiveType::TimeSpan: return TimeSpan{};
        default: return std::int32_t{0};
    }
}

std::string Describe(const PrimitiveValue& v) {
    std::string out(Name(TypeOf(v)));
    out += ' ';
    char buf[64];
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) {
                out += x ? "true" : "false";
            } else if constexpr (std::is_same_v<T, Char>) {
                std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(x.unit));
                out += buf;
            } else if constexpr (std::is_same_v<T, float>) {
                // Nine significant digits are enough to tell any two floats apart, and the 17 used
                // below do the same for doubles, so unequal finite values do not print alike.
                std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(x));
                out += buf;
            } else if constexpr (std::is_same_v<T, double>) {
                std::snprintf(buf, sizeof buf, "%.17g", x);
                out += buf;
            } else if constexpr (std::is_same_v<T, Decimal>) {
                out += x.text;
            } else if constexpr (std::is_same_v<T, DateTime>) {
                out += std::to_string(x.ticks) + " (kind " + std::to_string(x.kind) + ")";
            } else if constexpr (std::is_same_v<T, TimeSpan>) {
                out += std::to_string(x.ticks);
            } else {
                // The 8-bit types are promoted to int here, so a Byte of 65 prints as 65 and not
                // as the letter A.
                out += std::to_string(x);
            }
        },
        v);
    return out;
}

}  // namespace engine::nrbf
