#pragma once
// Helpers for the NRBF tests: the real .NET samples, and a builder for hand-made streams.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf::test {

// Little-endian stream bytes, built record by record.
struct Bytes {
    std::vector<std::uint8_t> v;

    Bytes& U8(int b) {
        v.push_back(static_cast<std::uint8_t>(b));
        return *this;
    }
    Bytes& I32(std::int64_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
        return *this;
    }
    Bytes& I64(std::int64_t x) {
        for (int i = 0; i < 8; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
        return *this;
    }
    // Length-prefixed string (lengths below 128 only, which is all the tests need).
    Bytes& Str(std::string_view s) {
        U8(static_cast<int>(s.size()));
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    Bytes& String(std::int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }
    Bytes& Ref(std::int32_t id) { return U8(9).I32(id); }
    Bytes& End() { return U8(11); }
};

inline const std::string kLib = "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Tests reading the .NET-written samples; skipped when the sample folder is not there.
class NrbfSamples : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("HALVEX_SOURCE_DIR");
        if (!source) GTEST_SKIP() << "HALVEX_SOURCE_DIR is not set (run through ctest)";
        dir_ = std::filesystem::path(source) / ".." / "shared" / "nrbf-samples";
        if (!std::filesystem::is_directory(dir_)) GTEST_SKIP() << "no NRBF samples at " << dir_.string();
    }

    std::vector<std::uint8_t> Sample(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        EXPECT_TRUE(in) << "cannot open sample " << name;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::vector<std::string> AllSamples() {
        return {"empty_string.bin",     "string_array.bin",  "primitives.bin",
                "primitive_arrays.bin", "binary_arrays.bin", "game_data.bin"};
    }

    std::filesystem::path dir_;
};

}  // namespace engine::nrbf::test
