/*
 * Turns Ogg Vorbis bytes into clips by reading only the page headers and the first two packets; no
 * audio is decoded here. LoadOgg reads a whole file and passes the bytes to FromOgg, which checks
 * the stream, takes its format and length and keeps the bytes in the clip. LoopStart searches the
 * comment packet for the lead-in, which is then subtracted from the length. A loader registered
 * during static initialisation joins a clip with its numbered takes.
 */
#include "engine/media/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace engine {
namespace {

// Little-endian whatever the host's byte order; the top byte is widened first, since shifting an
// int by 24 could reach the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint64_t U64(const uint8_t* p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }

constexpr size_t kPageHeader = 27;
// All bits set in the granule field marks a page on which no packet ends.
constexpr uint64_t kNoGranule = ~uint64_t{0};

// LOOPSTART=N from a Vorbis comment header; 0 without one (or for a header cut short).
int64_t LoopStart(const std::vector<uint8_t>& header) {
    const uint8_t* p = header.data();
    const size_t n = header.size();
    if (n < 11 || p[0] != 3 || std::memcmp(p + 1, "vorbis", 6) != 0) return 0;
    size_t at = 7;
    auto field = [&](size_t& length) {
        if (at + 4 > n) return false;
        length = U32(p + at);
        at += 4;
        // Compared by subtraction: at is at most n here, so n - at cannot wrap, whatever length
        // the stream claims.
        return length <= n - at;
    };
    size_t vendor = 0, count = 0;
    if (!field(vendor)) return 0;
    at += vendor;
    if (at + 4 > n) return 0;
    count = U32(p + at);
    at += 4;
    static constexpr std::string_view kKey = "LOOPSTART=";
    // count comes straight from the stream; when it exceeds the data, the first field that does
    // not fit ends the search with 0.
    for (size_t i = 0; i < count; ++i) {
        size_t length = 0;
        if (!field(length)) return 0;
        std::string_view comment(reinterpret_cast<const char*>(p + at), length);
        at += length;
        if (comment.size() > kKey.size() && comment.substr(0, kKey.size()) == kKey) {
            int64_t value = 0;
            for (char c : comment.substr(kKey.size())) {
                // The limit is tested before the multiplication, so value never passes about
                // 1.1e13 and cannot overflow. A non-digit voids the whole number: "48000" gives
                // 48000, "48k" gives 0.
                if (c < '0' || c > '9' || value > (int64_t{1} << 40)) return 0;
                value = value * 10 + (c - '0');
            }
            return value;
        }
    }
    return 0;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Silent(const std::string& name, double seconds, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = frequency;
    clip->frameCount = static_cast<int64_t>(std::max(0.0, std::round(seconds * frequency)));
    return clip;
}

// Walks the Ogg pages of the stream's first logical bitstream: the first packet is the Vorbis
// identification header (channels, rate), the second its comments (LOOPSTART), and the last
// page's granule position is the number of sample frames the stream decodes to.
std::shared_ptr<AudioClip> AudioClip::FromOgg(const std::string& name, std::vector<uint8_t> bytes) {
    auto fail = [&](const std::string& why) -> std::runtime_error {
        return std::runtime_error("audio clip '" + name + "': " + why);
    };
    const uint8_t* d = bytes.data();
    const size_t n = bytes.size();
    if (n < kPageHeader || std::memcmp(d, "OggS", 4) != 0) throw fail("not an Ogg stream");
    const uint32_t serial = U32(d + 14);
    std::vector<uint8_t> packets[2];  // the identification and comment headers
    int complete = 0;
    uint64_t granule = kNoGranule;
    size_t pos = 0;
    while (pos + kPageHeader <= n && std::memcmp(d + pos, "OggS", 4) == 0) {
        const uint8_t segments = d[pos + 26];
        if (pos + kPageHeader + segments > n) throw fail("truncated Ogg page");
        size_t body = 0;
        for (int i = 0; i < segments; ++i) body += d[pos + kPageHeader + i];
        const size_t start = pos + kPageHeader + segments;
        if (start + body > n) throw fail("truncated Ogg page");
        // Pages of other logical streams are stepped over, so their packets and granules do not
        // mix in.
        if (U32(d + pos + 14) == serial) {
            // A lace of 255 means the packet goes on, even into the next page, as complete and
            // packets outlive the page; a smaller one ends it. 600 bytes are laced 255, 255, 90,
            // and 510 bytes 255, 255, 0. Stopping after two complete packets leaves the audio
            // uncopied.
            for (size_t i = 0, at = start; i < segments && complete < 2; at += d[pos + kPageHeader + i], ++i) {
                const uint8_t lace = d[pos + kPageHeader + i];
                packets[complete].insert(packets[complete].end(), d + at, d + at + lace);
                if (lace < 255) ++complete;
            }
            if (uint64_t g = U64(d + pos + 6); g != kNoGranule) granule = g;
        }
        pos = start + body;
    }
    if (pos != n) throw fail("damaged Ogg stream at byte " + std::to_string(pos));
    const std::vector<uint8_t>& id = packets[0];
    if (id.size() < 30 || id[0] != 1 || std::memcmp(id.data() + 1, "vorbis", 6) != 0)
        throw fail("not a Vorbis stream");
    const int channels = id[11];
    const uint32_t rate = U32(id.data() + 12);
    const int64_t leadIn = LoopStart(packets[1]);
    if (channels < 1 || channels > 8) throw fail("unsupported channel count " + std::to_string(channels));
    if (rate < 1 || rate > 384000) throw fail("unsupported sample rate " + std::to_string(rate));
    if (granule == kNoGranule || granule > (uint64_t{1} << 40)) throw fail("no audio in the stream");
    if (static_cast<uint64_t>(leadIn) > granule) throw fail("LOOPSTART past the end of the stream");

    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = channels;
    clip->frequency = static_cast<int>(rate);
    // With a final granule of 50000 and LOOPSTART=2000 the sound has 48000 frames, one second at
    // 48000 Hz.
    clip->frameCount = static_cast<int64_t>(granule) - leadIn;
    clip->leadIn = leadIn;
    clip->encoded = std::move(bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& name, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("audio clip '" + name + "': cannot open " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromOgg(name, std::move(bytes));
}

namespace {
const bool registered = [] {
    Assets::RegisterKind(AudioClip::kAssetKind,
                         [](const std::string& dir, const std::string& name) -> std::shared_ptr<Asset> {
                             const std::string base = dir + "/audio/" + name;
                             auto clip = AudioClip::LoadOgg(name, base + ".ogg");
                             // Numbering starts at 2 since the base file is the first take. The
                             // first missing number ends the search, so with .2 and .4 present
                             // only .2 joins.
                             for (int take = 2;; ++take) {
                                 const std::string path = base + "." + std::to_string(take) + ".ogg";
                                 if (!std::filesystem::exists(path)) break;
                                 clip->takes.push_back(AudioClip::LoadOgg(name, path));
                             }
                             return clip;
                         });
    return true;
}();
}  // namespace

}  // namespace engine
