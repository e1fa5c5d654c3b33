/*
 * Moves integers, strings and chars between values and raw bytes. ByteReader walks a borrowed span
 * with pos_ as its one cursor; multi-byte integers go through its Unsigned, and short or malformed
 * input ends in Fail. ByteWriter mirrors those encodings, so what it appends decodes to the same
 * values when the matching reads are made in the same order. Neither class owns its buffer, so the
 * span or vector must outlive it.
 */
#pragma once
// Little-endian byte access for the NRBF reader and writer (internal to the library). The reader
// checks every read against the bytes left and fails with NrbfError naming the offset.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/nrbf/NrbfError.h"

namespace engine::nrbf {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }

    // The offset is a parameter so that a fault found midway through a value can be reported at
    // the value's first byte instead of at the cursor.
    [[noreturn]] void Fail(std::string_view what, std::size_t at) const {
        throw NrbfError("byte " + std::to_string(at) + ": " + std::string(what));
    }
    [[noreturn]] void Fail(std::string_view what) const { Fail(what, pos_); }

    // Compares against the bytes left instead of adding n to pos_, so a huge n cannot wrap around
    // and pass.
    void Need(std::size_t n) const {
        if (Remaining() < n)
            Fail("stream truncated: " + std::to_string(n) + " more bytes needed, " + std::to_string(Remaining()) +
                 " left");
    }

    std::uint8_t U8() {
        Need(1);
        return data_[pos_++];
    }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    std::uint64_t U64() { return Unsigned(8); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }

    // A length-prefixed string: 7-bit encoded length (at most 5 bytes, below 2^31), then UTF-8.
    std::string String() {
        std::size_t start = pos_;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Five bytes use shifts 0 to 28, so reaching 35 means the fifth still had its
            // continuation bit set.
            if (shift == 35) Fail("string length prefix longer than 5 bytes", start);
            std::uint8_t b = U8();
            // The lowest seven bits come first: AC 02 gives 0x2C, then 2 << 7 = 256, together 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            // The fifth byte may fill bits 28 to 30 and no more; its bits 3 to 6 would push the
            // length past 31 bits.
            if (shift == 28 && (b & 0x78)) Fail("string length exceeds 2^31-1", start);
            if (!(b & 0x80)) break;
        }
        if (length > Remaining())
            Fail("string of " + std::to_string(length) + " bytes but only " + std::to_string(Remaining()) + " left",
                 start);
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // One .NET char, stored as the UTF-8 form of a UTF-16 code unit (1 to 3 bytes).
    char16_t Char() {
        std::size_t start = pos_;
        std::uint8_t b0 = U8();
        if (b0 < 0x80) return b0;
        auto cont = [&] {
            std::uint8_t b = U8();
            if ((b & 0xC0) != 0x80) Fail("invalid UTF-8 in Char value", start);
            return static_cast<char16_t>(b & 0x3F);
        };
        // Leads C0 and C1 could encode nothing but values below 0x80, which have a one-byte form,
        // so the range starts at C2.
        if (b0 >= 0xC2 && b0 <= 0xDF) return static_cast<char16_t>(((b0 & 0x1F) << 6) | cont());
        if (b0 >= 0xE0 && b0 <= 0xEF) {
            // Separate statements fix the reading order, which the operands of one expression
            // would not. E2 82 AC yields 0x2000 | 0x80 | 0x2C = U+20AC.
            char16_t hi = cont();
            char16_t lo = cont();
            char16_t unit = static_cast<char16_t>(((b0 & 0x0F) << 12) | (hi << 6) | lo);
            if (unit < 0x800) Fail("overlong UTF-8 in Char value", start);
            return unit;
        }
        Fail("invalid UTF-8 in Char value", start);
    }

private:
    std::uint64_t Unsigned(int n) {
        Need(static_cast<std::size_t>(n));
        std::uint64_t v = 0;
        // Each byte is widened before the shift, because a byte promoted to int cannot be shifted
        // by up to 56 bits.
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += static_cast<std::size_t>(n);
        return v;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v) { Unsigned(v, 2); }
    void U32(std::uint32_t v) { Unsigned(v, 4); }
    void U64(std::uint64_t v) { Unsigned(v, 8); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }

    void String(std::string_view s) {
        if (s.size() > 0x7FFFFFFFu) throw NrbfError("string longer than 2^31-1 bytes");
        auto length = static_cast<std::uint32_t>(s.size());
        // The body runs at least once, so an empty string still gets its single zero length byte.
        // A length of 300 writes AC, then 02.
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            U8(length ? static_cast<std::uint8_t>(b | 0x80) : b);
        } while (length);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    void Char(char16_t unit) {
        if (unit < 0x80) {
            U8(static_cast<std::uint8_t>(unit));
        } else if (unit < 0x800) {
            // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3 and the low six bits are 0x29.
            U8(static_cast<std::uint8_t>(0xC0 | (unit >> 6)));
            U8(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
        } else {
            U8(static_cast<std::uint8_t>(0xE0 | (unit >> 12)));
            U8(static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
            U8(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
        }
    }

private:
    void Unsigned(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    std::vector<std::uint8_t>& out_;
};

}  // namespace engine::nrbf
