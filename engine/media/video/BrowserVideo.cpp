// Video clips in the browser: the page's own <video> element decodes them (no FFmpeg in a page),
// and a canvas hands each new picture over at the target texture's size. The clip's duration and
// picture size come from its WebM header, read here, so a clip is known as soon as its asset
// loads, without waiting for the browser. The element plays muted (the game's sound is its own)
// and follows the game's clock: it seeks when it drifts more than a quarter second away.
#include <emscripten.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/media/RenderTexture.h"
#include "engine/media/detail/VideoPlugin.h"

// clang-format off
EM_JS(int, halvex_video_open, (const char* path), {
  const videos = Module.halvexVideos || (Module.halvexVideos = new Map());
  const id = (Module.halvexVideoNext = (Module.halvexVideoNext || 0) + 1);
  const url = URL.createObjectURL(new Blob([FS.readFile(UTF8ToString(path))], { type: "video/webm" }));
  const video = document.createElement("video");
  video.muted = true;
  video.playsInline = true;
  video.preload = "auto";
  video.src = url;
  const canvas = document.createElement("canvas");
  videos.set(id, { video, url, canvas, context: canvas.getContext("2d", { willReadFrequently: true }), shown: -1 });
  return id;
});

EM_JS(int, halvex_video_show, (int id, double seconds, int again, unsigned char* rgba, int width, int height), {
  const v = Module.halvexVideos.get(id);
  if (!v || v.video.readyState < 2) return 0;
  if (v.video.paused && !v.video.ended) v.video.play().catch(() => {});
  if (Math.abs(v.video.currentTime - seconds) > 0.25 && !v.video.seeking) v.video.currentTime = seconds;
  if (!again && v.video.currentTime === v.shown) return 0;
  v.shown = v.video.currentTime;
  if (v.canvas.width !== width || v.canvas.height !== height) { v.canvas.width = width; v.canvas.height = height; }
  v.context.drawImage(v.video, 0, 0, width, height);
  HEAPU8.set(v.context.getImageData(0, 0, width, height).data, rgba);
  return 1;
});

EM_JS(void, halvex_video_rewind, (int id), {
  const v = Module.halvexVideos.get(id);
  if (v) v.video.currentTime = 0;
});

EM_JS(void, halvex_video_close, (int id), {
  const v = Module.halvexVideos.get(id);
  if (!v) return;
  v.video.pause();
  v.video.removeAttribute("src");
  v.video.load();
  URL.revokeObjectURL(v.url);
  Module.halvexVideos.delete(id);
});
// clang-format on

namespace engine::detail {
namespace {

// Just enough of Matroska's EBML to find the segment's duration and the video track's picture.
class Ebml {
public:
    explicit Ebml(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // One element at `at`: its id, the start and end of its body. False past the end or on a
    // malformed length.
    bool Element(size_t at, uint32_t& id, size_t& body, size_t& end) const {
        uint64_t raw = 0;
        size_t n = 0;
        if (!Varint(at, raw, n, false)) return false;
        id = static_cast<uint32_t>(raw);
        uint64_t size = 0;
        size_t m = 0;
        if (!Varint(at + n, size, m, true)) return false;
        body = at + n + m;
        // An unknown size (live streams) runs to the end of the file.
        end = size == kUnknown || size > bytes_.size() - body ? bytes_.size() : body + static_cast<size_t>(size);
        return true;
    }
    uint64_t Unsigned(size_t body, size_t end) const {
        uint64_t v = 0;
        for (size_t i = body; i < end && i < body + 8; ++i) v = v << 8 | bytes_[i];
        return v;
    }
    double Float(size_t body, size_t end) const {
        uint64_t bits = Unsigned(body, end);
        if (end - body == 4) return std::bit_cast<float>(static_cast<uint32_t>(bits));
        if (end - body == 8) return std::bit_cast<double>(bits);
        return 0;
    }
    size_t size() const { return bytes_.size(); }

    static constexpr uint64_t kUnknown = ~uint64_t{0};

private:
    bool Varint(size_t at, uint64_t& value, size_t& length, bool stripMarker) const {
        if (at >= bytes_.size() || bytes_[at] == 0) return false;
        length = 1;
        while (!(bytes_[at] & (0x80 >> (length - 1)))) ++length;
        if (length > 8 || at + length > bytes_.size()) return false;
        value = stripMarker ? bytes_[at] & (0xFF >> length) : bytes_[at];
        bool allOnes = value == (0xFFu >> length);
        for (size_t i = 1; i < length; ++i) {
            value = value << 8 | bytes_[at + i];
            allOnes = allOnes && bytes_[at + i] == 0xFF;
        }
        if (stripMarker && allOnes) value = kUnknown;
        return true;
    }

    std::vector<uint8_t> bytes_;
};

constexpr uint32_t kSegment = 0x18538067, kInfo = 0x1549A966, kTimestampScale = 0x2AD7B1, kDuration = 0x4489,
                   kTracks = 0x1654AE6B, kTrackEntry = 0xAE, kTrackType = 0x83, kDefaultDuration = 0x23E383,
                   kVideo = 0xE0, kPixelWidth = 0xB0, kPixelHeight = 0xBA, kCluster = 0x1F43B675;

// Calls `visit(id, body, end)` for each child element between `from` and `to`.
template <class Visit>
void Children(const Ebml& file, size_t from, size_t to, Visit visit) {
    uint32_t id = 0;
    size_t body = 0, end = 0;
    for (size_t at = from; at < to && file.Element(at, id, body, end); at = end) {
        if (!visit(id, body, end)) return;
    }
}

}  // namespace

VideoInfo ProbeVideo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // The header holds what is needed; clusters of pictures follow and are never read.
    std::vector<uint8_t> head(256 * 1024);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    Ebml file(std::move(head));

    VideoInfo info;
    double duration = 0;
    uint64_t scale = 1000000;
    double frameNanoseconds = 0;
    Children(file, 0, file.size(), [&](uint32_t id, size_t body, size_t end) {
        if (id != kSegment) return true;
        Children(file, body, end, [&](uint32_t id, size_t body, size_t end) {
            if (id == kCluster) return false;
            if (id == kInfo) {
                Children(file, body, end, [&](uint32_t id, size_t body, size_t end) {
                    if (id == kTimestampScale) scale = file.Unsigned(body, end);
                    if (id == kDuration) duration = file.Float(body, end);
                    return true;
                });
            }
            if (id == kTracks) {
                Children(file, body, end, [&](uint32_t id, size_t body, size_t end) {
                    if (id != kTrackEntry || info.width > 0) return true;
                    uint64_t type = 0;
                    VideoInfo track;
                    double perFrame = 0;
                    Children(file, body, end, [&](uint32_t id, size_t body, size_t end) {
                        if (id == kTrackType) type = file.Unsigned(body, end);
                        if (id == kDefaultDuration) perFrame = static_cast<double>(file.Unsigned(body, end));
                        if (id == kVideo) {
                            Children(file, body, end, [&](uint32_t id, size_t body, size_t end) {
                                if (id == kPixelWidth) track.width = static_cast<int>(file.Unsigned(body, end));
                                if (id == kPixelHeight) track.height = static_cast<int>(file.Unsigned(body, end));
                                return true;
                            });
                        }
                        return true;
                    });
                    if (type == 1) {
                        info.width = track.width;
                        info.height = track.height;
                        frameNanoseconds = perFrame;
                    }
                    return true;
                });
            }
            return true;
        });
        return false;
    });
    if (info.width <= 0 || info.height <= 0) throw std::runtime_error("video " + path + " has no video track");
    if (!(duration > 0)) throw std::runtime_error("video " + path + " does not state its duration");
    // Whole microseconds, reckoned as the desktop's decoder does, so both builds agree.
    info.length = static_cast<double>(static_cast<int64_t>(duration * static_cast<double>(scale) * 1000 / 1000000)) / 1e6;
    info.frameRate = frameNanoseconds > 0 ? std::round(1e9 / frameNanoseconds * 1000) / 1000 : 0;
    return info;
}

VideoDecoder::VideoDecoder(const std::string& path) {
    ProbeVideo(path);  // a file that is no clip fails here, as on the desktop
    decoder_ = reinterpret_cast<void*>(static_cast<intptr_t>(halvex_video_open(path.c_str())));
}

VideoDecoder::~VideoDecoder() { halvex_video_close(static_cast<int>(reinterpret_cast<intptr_t>(decoder_))); }

bool VideoDecoder::Show(double seconds, RenderTexture& target) {
    if (!target.IsCreated()) return false;
    const bool again = target.version() != writtenVersion_;
    if (!halvex_video_show(static_cast<int>(reinterpret_cast<intptr_t>(decoder_)), seconds, again ? 1 : 0,
                           target.pixels().data(), target.createdWidth(), target.createdHeight()))
        return false;
    target.MarkChanged();
    writtenVersion_ = target.version();
    return true;
}

void VideoDecoder::Rewind() { halvex_video_rewind(static_cast<int>(reinterpret_cast<intptr_t>(decoder_))); }

}  // namespace engine::detail
