/*
 * Turns WAV data into clips of 16-bit samples and registers the loader for the audio asset kind. A
 * load goes from the registered function to LoadWav, which reads the whole file, and on to
 * FromWav, which walks the chunks, checks the format and converts sample by sample through
 * ToInt16. Format checks come before any conversion, because ToInt16 relies on them for its sample
 * sizes. Failures are thrown as errors that name the clip.
 */
#include "engine/media/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {
namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int16_t ToInt16(const uint8_t* p, int format, int bits) {
    if (format == kFormatFloat) {
        float f;
        std::memcpy(&f, p, 4);
        if (!std::isfinite(f)) f = 0;
        // Out-of-range floats are clipped so that they don't wrap in the cast: 1.5 becomes 32767,
        // not a negative value.
        f = std::fmax(-1.0f, std::fmin(1.0f, f));
        return static_cast<int16_t>(std::lrint(f * 32767.0f));
    }
    switch (bits) {
        // Moves the midpoint to zero: 0 gives -32768, 128 gives 0 and 255 gives 32512.
        case 8: return static_cast<int16_t>((p[0] - 128) << 8);  // 8-bit WAV is unsigned
        case 16: return static_cast<int16_t>(U16(p));
        // Wider samples are little-endian, so skipping the low bytes keeps the top 16 bits; the
        // rest is dropped without rounding.
        case 24: return static_cast<int16_t>(U16(p + 1));
        default: return static_cast<int16_t>(U16(p + 2));
    }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Silent(const std::string& name, double seconds, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = frequency;
    // Half a second at 44100 gives 22050 zeros; a negative duration gives an empty clip.
    clip->samples.assign(static_cast<size_t>(std::max(0.0, std::round(seconds * frequency))), 0);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto fail = [&](const std::string& why) -> std::runtime_error {
        return std::runtime_error("audio clip '" + name + "': " + why);
    };
    const uint8_t* d = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        throw fail("not a RIFF/WAVE file");

    int format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Each chunk is a four-byte id, a four-byte size and the body, so at least 8 bytes must remain
    // to read a header.
    for (size_t pos = 12; pos + 8 <= n;) {
        uint32_t size = U32(d + pos + 4);
        const uint8_t* body = d + pos + 8;
        size_t avail = n - pos - 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) throw fail("truncated format chunk");
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            if (format == kFormatExtensible) {
                if (size < 40 || avail < 40) throw fail("truncated extensible format chunk");
                // The extensible form keeps the real format code in the first two bytes of its
                // sub-format id, 24 bytes into the chunk.
                format = U16(body + 24);
            }
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            data = body;
            // Streaming writers leave the size unset; take what the file holds.
            dataSize = std::min<size_t>(size, avail);
            // Stops at the first data chunk, so a format chunk has to come before it; otherwise
            // the check below reports it absent.
            break;
        }
        if (size > avail) break;
        // Chunks are padded to an even length: a 5-byte body moves on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!format) throw fail("no format chunk");
    if (!data) throw fail("no data chunk");
    if (format != kFormatPcm && format != kFormatFloat)
        throw fail("unsupported sample format " + std::to_string(format));
    if (format == kFormatFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        throw fail("unsupported sample size " + std::to_string(bits) + " bits");
    if (channels < 1 || channels > 8) throw fail("unsupported channel count " + std::to_string(channels));
    if (rate < 1 || rate > 384000) throw fail("unsupported sample rate " + std::to_string(rate));
    // Stereo 16-bit needs 2 * 16 / 8 = 4. The checks above make this nonzero, so the division by
    // blockAlign below is defined.
    if (blockAlign != channels * bits / 8) throw fail("inconsistent block size");

    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = channels;
    clip->frequency = static_cast<int>(rate);
    const size_t bytesPerSample = static_cast<size_t>(bits / 8);
    // Counts whole frames only: 1003 bytes with 4-byte stereo frames give 250 frames, or 500
    // samples, and the last 3 bytes are ignored.
    const size_t count = dataSize / static_cast<size_t>(blockAlign) * static_cast<size_t>(channels);
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) clip->samples[i] = ToInt16(data + i * bytesPerSample, format, bits);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& name, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("audio clip '" + name + "': cannot open " + path);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromWav(name, bytes);
}

namespace {
// Runs during static initialisation, so the kind is registered without an explicit call; the
// variable exists only to trigger it.
const bool registered = [] {
    Assets::RegisterKind(AudioClip::kAssetKind,
                         [](const std::string& dir, const std::string& name) -> std::shared_ptr<Asset> {
                             return AudioClip::LoadWav(name, dir + "/audio/" + name + ".wav");
                         });
    return true;
}();
}  // namespace

}  // namespace engine
