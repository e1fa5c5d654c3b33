/*
 * Holds two replacements, compat::ToChars and compat::FromChars, to the behaviour of std::to_chars
 * and std::from_chars. The same input goes through both, and the text, or the error code, end
 * position and value, must agree, so the standard library supplies most of the expected results.
 * Formatting runs over a table of edge values and then random bit patterns; parsing runs over a
 * table of good and bad texts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "engine/core/LibcxxCompat.h"

namespace engine {
namespace {

template <class T>
std::string Standard(T v) {
    // to_chars writes no terminating null, so the string ends at the returned pointer. 400
    // characters hold even the 309 integer digits of the largest double.
    char buf[400];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

template <class T>
std::string Compat(T v) {
    char buf[400];
    return std::string(buf, compat::ToChars(buf, buf + sizeof buf, v).ptr);
}

// Dumps and texts must read the same in both builds: every float spells as the standard does.
TEST(LibcxxCompat, FormatsFloatsAsTheStandardDoes) {
    const float table[] = {0.0f, -0.0f, 1.0f, 0.1f, 1.0f / 3, 100.0f, 1e4f, 1e5f, 1e-4f, 1e-5f, 123456792.0f,
                           1234567936.0f, 16777216.0f, 3.4028235e38f, 1e-45f, -2.5f,
                           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float f : table) EXPECT_EQ(Compat(f), Standard(f)) << Standard(f);
    // The fixed seed repeats the same patterns on every run.
    std::mt19937 bits(5);
    for (int i = 0; i < 200000; ++i) {
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        if (std::isnan(f)) continue;
        ASSERT_EQ(Compat(f), Standard(f));
    }
    for (int i = 0; i < 50000; ++i) {
        double d = std::bit_cast<double>((static_cast<std::uint64_t>(bits()) << 32) | bits());
        if (std::isnan(d)) continue;
        ASSERT_EQ(Compat(d), Standard(d));
    }
}

TEST(LibcxxCompat, FormattingReportsAShortBuffer) {
    char buf[3];
    // 0.125 needs five characters and the buffer has three.
    auto r = compat::ToChars(buf, buf + sizeof buf, 0.125f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

TEST(LibcxxCompat, ParsesAsTheStandardDoes) {
    const char* table[] = {"1.5", "-0.25", "1e3", "3.4028235e38", "1e39", "", "-", "+1", " 1", "0x10", "1.5abc",
                           "abc", "inf", "-nan", ".5", "5."};
    for (const char* text : table) {
        SCOPED_TRACE(text);
        std::string s(text);
        // std::from_chars leaves the value alone on failure, so a text such as "abc" must leave -7
        // in both variables.
        float expected = -7.0f, actual = -7.0f;
        auto want = std::from_chars(s.data(), s.data() + s.size(), expected);
        auto got = compat::FromChars(s.data(), s.data() + s.size(), actual);
        EXPECT_EQ(got.ec, want.ec);
        EXPECT_EQ(got.ptr - s.data(), want.ptr - s.data());
        // NaN equals nothing, itself included, so "-nan" is compared by error code and end
        // position alone.
        if (!std::isnan(expected)) {
            EXPECT_EQ(actual, expected);
        }
    }
}

}  // namespace
}  // namespace engine
