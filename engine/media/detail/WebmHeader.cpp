/*
 * Reads length, picture size and frame rate from a WebM or Matroska header by walking its nested
 * elements. Reader decodes single elements and values, ForEachChild visits the children of one
 * element, and ReadWebmHeader goes from the EBML element to the segment and on to its info and
 * tracks. The outcome has three forms: a filled VideoInfo, none when the format is another or the
 * header lacks what is needed, so that the caller can try something else, and an exception when
 * the file is damaged or has no video track.
 */
#include "engine/media/detail/WebmHeader.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace engine::detail {
namespace {

// Element ids as written, length marker included.
constexpr uint32_t kEbml = 0x1A45DFA3;
constexpr uint32_t kDocType = 0x4282;
constexpr uint32_t kSegment = 0x18538067;
constexpr uint32_t kInfo = 0x1549A966;
constexpr uint32_t kTimestampScale = 0x2AD7B1;
constexpr uint32_t kDuration = 0x4489;
constexpr uint32_t kTracks = 0x1654AE6B;
constexpr uint32_t kTrackEntry = 0xAE;
constexpr uint32_t kTrackType = 0x83;
constexpr uint32_t kDefaultDuration = 0x23E383;
constexpr uint32_t kVideo = 0xE0;
constexpr uint32_t kPixelWidth = 0xB0;
constexpr uint32_t kPixelHeight = 0xBA;
constexpr uint32_t kFrameRate = 0x2383E3;
constexpr uint32_t kCluster = 0x1F43B675;

constexpr uint64_t kVideoTrackType = 1;
constexpr uint64_t kDefaultTimestampScale = 1000000;  // nanoseconds per tick
// Larger pictures than this are no clip of ours: the header is taken to be damaged.
constexpr uint64_t kMaxPictureSide = 16384;

struct Element {
    uint32_t id = 0;
    uint64_t start = 0;  // first byte of the payload
    uint64_t end = 0;    // one past its last byte
};

class Reader {
public:
    explicit Reader(const std::string& path) : path_(path), in_(path, std::ios::binary) {
        if (!in_) throw Fail("cannot be read");
        in_.seekg(0, std::ios::end);
        size_ = static_cast<uint64_t>(in_.tellg());
    }

    uint64_t size() const { return size_; }

    // The element at `pos`, which must end by `limit` (its parent's end); none when `pos` is
    // the limit. An element of unknown size (allowed for a segment or cluster of a live stream)
    // runs to the limit.
    std::optional<Element> Next(uint64_t pos, uint64_t limit) {
        if (pos >= limit) return std::nullopt;
        Seek(pos);
        Element e;
        // Both VarInt calls draw on this one budget, so id and size together cannot reach past the
        // limit, and limit - e.start below cannot wrap around.
        uint64_t left = limit - pos;
        int idLength = 0;
        const uint64_t id = VarInt(left, 4, idLength, false);
        e.id = static_cast<uint32_t>(id);
        int sizeLength = 0;
        const uint64_t size = VarInt(left, 8, sizeLength, true);
        e.start = pos + static_cast<uint64_t>(idLength + sizeLength);
        // A size with all its value bits set means unknown: the single byte 0xFF gives 127, which
        // equals (1 << 7) - 1.
        const bool unknown = size == (uint64_t{1} << (7 * sizeLength)) - 1;
        if (unknown && e.id != kSegment && e.id != kCluster) throw Fail(Hex(e.id) + " has no size");
        if (!unknown && size > limit - e.start) throw Fail(Hex(e.id) + " runs past the end of what holds it");
        e.end = unknown ? limit : e.start + size;
        return e;
    }

    // Big-endian, as EBML stores numbers: bytes 0x03 0xE8 give 1000. An empty payload gives 0.
    uint64_t Uint(const Element& e) {
        if (e.end - e.start > 8) throw Fail(Hex(e.id) + " is too long for a number");
        Seek(e.start);
        uint64_t v = 0;
        for (uint64_t i = e.start; i < e.end; ++i) v = v << 8 | Byte();
        return v;
    }

    double Float(const Element& e) {
        const uint64_t n = e.end - e.start;
        if (n == 0) return 0;
        if (n != 4 && n != 8) throw Fail(Hex(e.id) + " is no 4- or 8-byte float");
        // Uint puts the bytes in order first, so the bit pattern is right whatever the machine's
        // own byte order.
        const uint64_t bits = Uint(e);
        return n == 4 ? static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(bits)))
                      : std::bit_cast<double>(bits);
    }

    std::string String(const Element& e, uint64_t max) {
        std::string s;
        Seek(e.start);
        for (uint64_t i = e.start; i < e.end && i - e.start < max; ++i) s += static_cast<char>(Byte());
        // Text may be padded with zero bytes; it is cut at the first one, or kept whole when there
        // is none.
        return s.substr(0, s.find('\0'));
    }

    std::runtime_error Fail(const std::string& why) const { return std::runtime_error("video " + path_ + ": " + why); }

private:
    void Seek(uint64_t pos) {
        // seekg does nothing on a stream in a failed state, so the state is cleared first.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(pos));
    }

    uint8_t Byte() {
        const int c = in_.get();
        if (c == std::char_traits<char>::eof()) throw Fail("the file ends inside its header");
        return static_cast<uint8_t>(c);
    }

    // An EBML variable-length number of at most `maxLength` bytes, all of them within `left`;
    // `dropMarker` for sizes, which do not keep the length bit.
    uint64_t VarInt(uint64_t& left, int maxLength, int& length, bool dropMarker) {
        if (left == 0) throw Fail("the file ends inside its header");
        const uint8_t first = Byte();
        --left;
        // The count of leading zero bits gives the length. 0x42 0x82 has one, so two bytes, and
        // with the marker kept reads 0x4282, the id kDocType. As a size, 0x40 0x02 is masked with
        // 0x3F and reads 2.
        length = std::countl_zero(first) + 1;
        if (first == 0 || length > maxLength) throw Fail("its header holds a malformed element");
        if (static_cast<uint64_t>(length - 1) > left) throw Fail("the file ends inside its header");
        uint64_t v = dropMarker ? first & (0xFFu >> length) : first;
        for (int i = 1; i < length; ++i) v = v << 8 | Byte();
        left -= static_cast<uint64_t>(length - 1);
        return v;
    }

    static std::string Hex(uint32_t id) {
        char s[24];
        std::snprintf(s, sizeof s, "element 0x%X", id);
        return s;
    }

    std::string path_;
    std::ifstream in_;
    uint64_t size_ = 0;
};

// Calls `f` for the children in file order until it returns false. Each step starts from the
// previous child's end, so `f` may read anywhere in the file, and children it ignores are skipped
// without reading their payload.
template <class F>
void ForEachChild(Reader& r, const Element& parent, F&& f) {
    for (auto e = r.Next(parent.start, parent.end); e; e = r.Next(e->end, parent.end))
        if (!f(*e)) return;
}

struct Track {
    bool video = false;
    uint64_t width = 0, height = 0;
    uint64_t defaultDuration = 0;  // nanoseconds per frame
    double frameRate = 0;
};

// Collects the values whatever the track's type, since the type may come after them; the caller
// looks at `video` afterwards.
Track ReadTrack(Reader& r, const Element& entry) {
    Track t;
    ForEachChild(r, entry, [&](const Element& e) {
        if (e.id == kTrackType) t.video = r.Uint(e) == kVideoTrackType;
        if (e.id == kDefaultDuration) t.defaultDuration = r.Uint(e);
        if (e.id == kVideo)
            ForEachChild(r, e, [&](const Element& v) {
                if (v.id == kPixelWidth) t.width = r.Uint(v);
                if (v.id == kPixelHeight) t.height = r.Uint(v);
                if (v.id == kFrameRate) t.frameRate = r.Float(v);
                return true;
            });
        return true;
    });
    return t;
}

}  // namespace

std::optional<VideoInfo> ReadWebmHeader(const std::string& path) {
    Reader r(path);
    // A hand-made element over the first four bytes compares the file's opening id without parsing
    // it, so a file of another format gives none instead of an error.
    if (r.size() < 4 || r.Uint(Element{0, 0, 4}) != kEbml) return std::nullopt;
    const Element ebml = *r.Next(0, r.size());
    std::string docType;
    ForEachChild(r, ebml, [&](const Element& e) {
        if (e.id == kDocType) docType = r.String(e, 16);
        return true;
    });
    if (docType != "webm" && docType != "matroska") return std::nullopt;

    std::optional<Element> segment;
    for (auto e = r.Next(ebml.end, r.size()); e && !segment; e = r.Next(e->end, r.size()))
        if (e->id == kSegment) segment = e;
    if (!segment) throw r.Fail("it holds no segment");

    bool haveInfo = false, haveTracks = false;
    uint64_t scale = kDefaultTimestampScale;
    double duration = 0;  // in ticks of `scale`
    std::optional<Track> track;  // the first video track, or the last track read
    ForEachChild(r, *segment, [&](const Element& e) {
        // Stopping here keeps the walk out of the picture data. If info or tracks have not been
        // seen by now, the result is none.
        if (e.id == kCluster) return false;  // the header is over
        if (e.id == kInfo) {
            haveInfo = true;
            // Scale and duration are combined only after the walk, so they may come in either
            // order.
            ForEachChild(r, e, [&](const Element& i) {
                if (i.id == kTimestampScale) scale = r.Uint(i);
                if (i.id == kDuration) duration = r.Float(i);
                return true;
            });
        }
        if (e.id == kTracks) {
            haveTracks = true;
            ForEachChild(r, e, [&](const Element& entry) {
                if (entry.id == kTrackEntry) track = ReadTrack(r, entry);
                // Stops at the first video track; a track of another type is overwritten by the
                // next one.
                return !(track && track->video);
            });
        }
        return !(haveInfo && haveTracks);
    });
    if (!haveInfo || !haveTracks) return std::nullopt;
    if (!track || !track->video) throw r.Fail("it holds no video track");
    const Track& video = *track;
    // Checked while still 64-bit, before the casts to int below. A side of 0 passes here and gives
    // none further down.
    if (video.width > kMaxPictureSide || video.height > kMaxPictureSide)
        throw r.Fail("its header states a picture of " + std::to_string(video.width) + " x " +
                     std::to_string(video.height));

    VideoInfo info;
    // With the default scale, 5000 ticks are 5000 * 1000000 * 1e-9 = 5 seconds.
    info.length = duration * static_cast<double>(scale) * 1e-9;
    info.width = static_cast<int>(video.width);
    info.height = static_cast<int>(video.height);
    // Written as a negation so that a NaN length, which fails every comparison, is refused as
    // well.
    if (!(info.length > 0 && std::isfinite(info.length)) || info.width == 0 || info.height == 0) return std::nullopt;
    // The time per frame is preferred to a stated rate: 40000000 nanoseconds give 25 frames per
    // second.
    if (video.defaultDuration > 0)
        info.frameRate = 1e9 / static_cast<double>(video.defaultDuration);
    else if (video.frameRate > 0 && std::isfinite(video.frameRate))
        info.frameRate = video.frameRate;
    return info;
}

}  // namespace engine::detail
