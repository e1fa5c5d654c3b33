/*
 * Builds tiny WebM and Matroska files byte by byte, writes them to a temporary folder and checks
 * which of three outcomes ReadWebmHeader gives: a filled VideoInfo, an empty optional, or a
 * std::runtime_error that names the file. The writer functions nest, each wrapping the bytes of
 * its children, so a broken file is made by cutting or splicing good ones. The last two tests use
 * real clips: one compares header and decoder, the other checks that loading a clip leaves FFmpeg
 * unmapped and skips itself if an earlier test has mapped it.
 */
#include "engine/media/detail/WebmHeader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "engine/media/VideoClip.h"
#include "engine/media/detail/VideoPlugin.h"

namespace engine::test {
namespace {

using detail::ReadWebmHeader;
using detail::VideoInfo;

// A small EBML writer: ids as written, every size as eight bytes (a valid, if long, form).
std::string Id(uint32_t id) {
    std::string s;
    // Leading zero bytes are dropped because an EBML id carries its own length in its first byte:
    // 0xAE becomes one byte, 0x4282 the two bytes 42 82.
    for (int shift = 24; shift >= 0; shift -= 8)
        if (id >> shift) s += static_cast<char>((id >> shift) & 0xFF);
    return s;
}
std::string Be(uint64_t v, int bytes) {
    std::string s;
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
std::string El(uint32_t id, const std::string& payload) {
    // The leading 01 is EBML's marker for an eight-byte size whose value is the seven bytes after
    // it, so a 16-byte payload gets 01 00 00 00 00 00 00 10.
    return Id(id) + '\x01' + Be(payload.size(), 7) + payload;
}
std::string U(uint32_t id, uint64_t v) { return El(id, Be(v, 8)); }
std::string F8(uint32_t id, double v) { return El(id, Be(std::bit_cast<uint64_t>(v), 8)); }
// Be writes just the low four bytes, so the element's size is 4, and that size is what tells a
// float from a double.
std::string F4(uint32_t id, float v) { return El(id, Be(std::bit_cast<uint32_t>(v), 4)); }

std::string Header(const std::string& docType = "webm") { return El(0x1A45DFA3, El(0x4282, docType)); }
std::string Segment(const std::string& children) { return El(0x18538067, children); }
std::string Info(const std::string& children) { return El(0x1549A966, children); }
std::string Tracks(const std::string& entries) { return El(0x1654AE6B, entries); }
std::string Track(uint64_t type, const std::string& more) { return El(0xAE, U(0x83, type) + more); }
std::string Picture(uint64_t w, uint64_t h, const std::string& more = "") {
    return El(0xE0, U(0xB0, w) + U(0xBA, h) + more);
}
const std::string kCluster = El(0x1F43B675, std::string(16, '\0'));

// 2.5 s of 64 x 48 at 25 frames a second, in milliseconds (the default scale).
const std::string kInfo = Info(F8(0x4489, 2500.0));
// The frame duration is in nanoseconds, so 40000000 gives 1e9 / 40000000 = 25 frames a second.
const std::string kVideo = Track(1, U(0x23E383, 40000000) + Picture(64, 48));

class WebmHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("halvex-webm-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string File(const std::string& bytes) {
        const std::string path = (dir / "clip.webm").string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller opens the path; each call replaces the previous clip.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(WebmHeaderTest, ReadsWhatTheHeaderStates) {
    struct Case {
        const char* what;
        std::string bytes;
        VideoInfo expected;
    };
    // In the second case 1500000 ticks of 1000 ns make 1.5 s, and the single size byte FF, all
    // value bits set, means an unknown length. Tracks come before Info there, so the order of the
    // two must not matter.
    const Case cases[] = {
        {"a clip as our encoder writes it", Header() + Segment(kInfo + Tracks(kVideo) + kCluster), {2.5, 64, 48, 25}},
        {"a Matroska file, a microsecond scale, a 4-byte duration, the frame rate in the picture element, an audio "
         "track first and a segment of unknown size",
         Header("matroska") + Id(0x18538067) + '\xFF' +
             Tracks(Track(2, "") + Track(1, Picture(320, 240, F4(0x2383E3, 12.5f)))) +
             Info(U(0x2AD7B1, 1000) + F4(0x4489, 1500000.0f)) + kCluster,
         {1.5, 320, 240, 12.5}},
        {"no frame rate stated", Header() + Segment(kInfo + Tracks(Track(1, Picture(8, 8)))), {2.5, 8, 8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<VideoInfo> info = ReadWebmHeader(File(c.bytes));
        ASSERT_TRUE(info);
        EXPECT_DOUBLE_EQ(info->length, c.expected.length);
        EXPECT_EQ(info->width, c.expected.width);
        EXPECT_EQ(info->height, c.expected.height);
        EXPECT_DOUBLE_EQ(info->frameRate, c.expected.frameRate);
    }
}

TEST_F(WebmHeaderTest, LeavesToTheDecoderWhatTheHeaderDoesNotSay) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The first literal is split because \x18 followed by f would read as one longer hex escape,
    // and its length is given because it starts with zero bytes. The last case holds all the
    // needed values, but the tracks sit behind a cluster, where the reader is expected to have
    // stopped.
    const Case cases[] = {
        {"no EBML at all", std::string("\0\0\0\x18" "ftypisom", 12)},
        {"another EBML format", Header("x-other") + Segment(kInfo + Tracks(kVideo))},
        {"no duration", Header() + Segment(Info(U(0x2AD7B1, 1000000)) + Tracks(kVideo))},
        {"the tracks after the first cluster", Header() + Segment(kInfo + kCluster + Tracks(kVideo))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReadWebmHeader(File(c.bytes)));
    }
}

TEST_F(WebmHeaderTest, RefusesAMalformedHeaderNamingTheFile) {
    // No cluster follows the tracks, so the file ends with the picture height's eight bytes;
    // cutting five of them leaves the sizes of the enclosing elements pointing past the end.
    const std::string whole = Header() + Segment(kInfo + Tracks(kVideo));
    const std::string entryClaiming200Bytes = Id(0xAE) + '\x01' + Be(200, 7) + U(0x83, 1);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // In the five-byte id the first byte, 08, has four leading zero bits, which announces a length
    // of five, one more than Matroska ids may have.
    const Case cases[] = {
        {"cut off inside the tracks", whole.substr(0, whole.size() - 5), "runs past the end"},
        {"cut off inside an element's id", Header() + Segment(kInfo).substr(0, 2), "ends inside its header"},
        {"a track entry longer than its parent", Header() + Segment(kInfo + Tracks(entryClaiming200Bytes) + kCluster),
         "runs past the end"},
        {"a size of unknown length on the info", Header() + Segment(Id(0x1549A966) + '\xFF' + Tracks(kVideo)),
         "has no size"},
        {"an id of five bytes", Header() + Segment(std::string("\x08\x01\x02\x03\x04\x81\x00", 7)),
         "malformed element"},
        {"audio only", Header() + Segment(kInfo + Tracks(Track(2, ""))), "no video track"},
        {"no segment", Header(), "no segment"},
        {"a picture of a million pixels a side", Header() + Segment(kInfo + Tracks(Track(1, Picture(1000000, 4)))),
         "picture of 1000000 x 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = File(c.bytes);
        try {
            (void)ReadWebmHeader(path);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The shipped clips and the fixture, read from their headers, say what FFmpeg says of them.
TEST(WebmHeader, AgreesWithTheDecoderOnEveryShippedClip) {
    const char* root = std::getenv("HALVEX_SOURCE_DIR");
    std::vector<std::filesystem::path> clips{std::filesystem::path(MediaFixtureDir()) / "video" / "Pattern.webm"};
    for (const auto& e : std::filesystem::directory_iterator(std::string(root ? root : ".") + "/content/video"))
        if (e.path().extension() == ".webm") clips.push_back(e.path());
    // The fixture is in the list from the start, so more than one entry means the content folder
    // gave at least one clip.
    ASSERT_GT(clips.size(), 1u);
    for (const std::filesystem::path& clip : clips) {
        SCOPED_TRACE(clip.string());
        std::optional<VideoInfo> header = ReadWebmHeader(clip.string());
        ASSERT_TRUE(header);
        const VideoInfo decoder = detail::ProbeVideo(clip.string());
        EXPECT_NEAR(header->length, decoder.length, 1e-6);
        EXPECT_EQ(header->width, decoder.width);
        EXPECT_EQ(header->height, decoder.height);
        EXPECT_NEAR(header->frameRate, decoder.frameRate, 1e-4 * decoder.frameRate);
    }
}

bool FfmpegMapped() {
    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), {}};
    return text.find("libavformat") != std::string::npos;
}

TEST(WebmHeader, LoadingAClipLeavesFfmpegUnloaded) {
    if (FfmpegMapped()) GTEST_SKIP() << "an earlier test of this process decoded a clip";
    Assets::SetContentDir(MediaFixtureDir());
    auto clip = Assets::Load<VideoClip>("video/Pattern");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 1.0, 1e-6);
    // Asked again after the length was read, so neither the load nor that read may bring in the
    // decoder.
    EXPECT_FALSE(FfmpegMapped());
}

}  // namespace
}  // namespace engine::test
