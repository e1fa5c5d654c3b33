// The video plugin: FFmpeg reads and decodes clips behind the C interface the engine loads on
// demand (VideoPluginApi.h). Nothing of the engine is linked in.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "engine/media/detail/VideoPluginApi.h"

namespace {

// Small clips are opened often in tests; FFmpeg's own notices would only clutter the output.
void QuietLogs() {
    static const bool once = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)once;
}

std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// avformat_close_input wants the pointer's address to null it, which here only affects the local
// copy.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

FormatPtr OpenFormat(const std::string& path) {
    QuietLogs();
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (rc < 0) throw std::runtime_error("cannot open video " + path + ": " + AvError(rc));
    return FormatPtr(raw);
}

// The stream belongs to the format context and is valid only as long as that stays open.
AVStream* VideoStream(AVFormatContext* f) {
    int i = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    return i < 0 ? nullptr : f->streams[i];
}

// Stays inside the plugin: the probe entry copies it out field by field through plain pointers.
struct VideoInfo {
    double length = 0;
    int width = 0, height = 0;
    double frameRate = 0;
};

VideoInfo ProbeVideo(const std::string& path) {
    FormatPtr f = OpenFormat(path);
    AVStream* s = VideoStream(f.get());
    // Most containers state the duration and picture size in their header; only when they do
    // not are a few packets read to find out.
    if (f->duration == AV_NOPTS_VALUE || !s || s->codecpar->width <= 0) {
        int rc = avformat_find_stream_info(f.get(), nullptr);
        if (rc < 0) throw std::runtime_error("cannot read video " + path + ": " + AvError(rc));
        s = VideoStream(f.get());
    }
    if (!s) throw std::runtime_error("no video stream in " + path);
    VideoInfo info;
    // The two durations use different units. The container's is in millionths of a second, so
    // 4,000,000 gives 4 seconds; the stream's is in its time base, so 48,000 at 1/12,000 also
    // gives 4. A container value of zero falls through to the stream's.
    if (f->duration != AV_NOPTS_VALUE && f->duration > 0)
        info.length = static_cast<double>(f->duration) / AV_TIME_BASE;
    else if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
        info.length = static_cast<double>(s->duration) * av_q2d(s->time_base);
    else
        throw std::runtime_error("video " + path + " does not state its duration");
    info.width = s->codecpar->width;
    info.height = s->codecpar->height;
    // Rates are fractions, such as 30000/1001 for about 29.97; the denominator is checked before
    // dividing.
    AVRational rate = s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate;
    info.frameRate = rate.num && rate.den ? av_q2d(rate) : 0;
    return info;
}

// The state of one open clip, handed to the engine as an opaque pointer. At most two pictures are
// kept at a time: the one last shown and the one waiting for its time.
struct Decoder {
    FormatPtr format;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* next = nullptr;   // decoded, not yet due
    AVFrame* shown = nullptr;  // the picture on screen
    bool haveNext = false;
    bool haveShown = false;
    bool draining = false;  // the demuxer is done; the decoder is being emptied
    bool finished = false;
    SwsContext* scaler = nullptr;
    int64_t lastPts = 0;

    // Frees what `format` does not own; `format` itself closes afterwards as a member. Null
    // pointers are accepted, which covers an OpenDecoder that throws halfway.
    ~Decoder() {
        sws_freeContext(scaler);
        av_frame_free(&next);
        av_frame_free(&shown);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }

    double Seconds(const AVFrame* f) {
        int64_t pts = f->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = lastPts;
        lastPts = pts;
        int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        return static_cast<double>(pts - start) * av_q2d(stream->time_base);
    }

    // Fills `next` with the following picture; false at the end of the stream or on an error.
    bool DecodeNext() {
        // Pictures are asked for before packets are fed, because one packet may yield none or
        // several. Feeding happens only after the codec has reported EAGAIN, when it is ready to
        // take input.
        while (!finished) {
            int rc = avcodec_receive_frame(codec, next);
            if (rc == 0) return true;
            // Covers the regular end after draining as well as real errors; `finished` then stays
            // set until Rewind.
            if (rc != AVERROR(EAGAIN)) {
                finished = true;
                break;
            }
            if (draining) {
                finished = true;
                break;
            }
            rc = av_read_frame(format.get(), packet);
            if (rc < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream->index) avcodec_send_packet(codec, packet);
            // Packets of other streams, such as sound, are skipped, but each packet read must
            // still be released.
            av_packet_unref(packet);
        }
        return false;
    }

    // `rgba` must hold w * h * 4 bytes, in rows without padding: 640 x 360 needs 921,600 bytes
    // with a stride of 2,560.
    bool Convert(const AVFrame* f, uint8_t* rgba, int w, int h) {
        // Reuses the scaler while sizes and format stay the same, and otherwise frees it and makes
        // another, so the result must replace the old pointer.
        scaler = sws_getCachedContext(scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return false;
        uint8_t* dst[4] = {rgba, nullptr, nullptr, nullptr};
        int stride[4] = {w * 4, 0, 0, 0};
        sws_scale(scaler, f->data, f->linesize, 0, f->height, dst, stride);
        return true;
    }
};

std::unique_ptr<Decoder> OpenDecoder(const std::string& path) {
    auto decoder = std::make_unique<Decoder>();
    Decoder& m = *decoder;
    m.format = OpenFormat(path);
    int rc = avformat_find_stream_info(m.format.get(), nullptr);
    if (rc < 0) throw std::runtime_error("cannot read video " + path + ": " + AvError(rc));
    m.stream = VideoStream(m.format.get());
    if (!m.stream) throw std::runtime_error("no video stream in " + path);
    const AVCodec* codec = avcodec_find_decoder(m.stream->codecpar->codec_id);
    if (!codec) throw std::runtime_error("no decoder for the video in " + path);
    m.codec = avcodec_alloc_context3(codec);
    m.packet = av_packet_alloc();
    m.next = av_frame_alloc();
    m.shown = av_frame_alloc();
    if (!m.codec || !m.packet || !m.next || !m.shown) throw std::runtime_error("out of memory opening " + path);
    // The stream's parameters (size, extra data) have to be in the context before the codec is
    // opened.
    if ((rc = avcodec_parameters_to_context(m.codec, m.stream->codecpar)) < 0 ||
        (rc = avcodec_open2(m.codec, codec, nullptr)) < 0)
        throw std::runtime_error("cannot decode the video in " + path + ": " + AvError(rc));
    return decoder;
}

// At 25 pictures a second, a first call with 0.1 decodes those at 0, 0.04, 0.08 and 0.12, writes
// only the one at 0.08 and keeps 0.12 in `next`. A call with 0.11 then writes nothing unless
// `again` is set. An earlier time does not step back; that takes Rewind.
int Show(Decoder& m, double seconds, bool again, uint8_t* rgba, int width, int height) {
    bool due = false;
    // Skip through every picture that is already due and show only the newest of them.
    for (;;) {
        if (!m.haveNext && !(m.haveNext = m.DecodeNext())) break;
        // The small tolerance keeps rounding from delaying a picture due exactly now.
        if (m.Seconds(m.next) > seconds + 1e-6) break;
        av_frame_unref(m.shown);
        av_frame_move_ref(m.shown, m.next);
        m.haveNext = false;
        m.haveShown = due = true;
    }
    if (m.haveShown && (due || again)) return m.Convert(m.shown, rgba, width, height) ? 1 : 0;
    return 0;
}

// `shown` is left alone, so `again` can still be answered before the first picture of the new pass
// is decoded.
void Rewind(Decoder& m) {
    int64_t start = m.stream->start_time == AV_NOPTS_VALUE ? 0 : m.stream->start_time;
    av_seek_frame(m.format.get(), m.stream->index, start, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(m.codec);
    av_frame_unref(m.next);
    // With `finished` still set, DecodeNext would return false at once and the new pass would show
    // nothing.
    m.haveNext = m.draining = m.finished = false;
}

// snprintf cuts a long message to fit and ends it with NUL; the "%s" keeps percent signs in a path
// from being read as formats.
void Fail(const std::exception& e, char* error, size_t size) {
    if (error && size) std::snprintf(error, size, "%s", e.what());
}

// Entries are matched by position, so their order must follow HalvexVideoApi.
const HalvexVideoApi kApi = {
    kHalvexVideoApiVersion,
    [](const char* path, double* length, int* width, int* height, double* frameRate, char* error, size_t size) {
        // Exceptions must not cross the C interface, so they become a message and a 0. The outputs
        // are written only on success.
        try {
            VideoInfo info = ProbeVideo(path);
            *length = info.length;
            *width = info.width;
            *height = info.height;
            *frameRate = info.frameRate;
            return 1;
        } catch (const std::exception& e) {
            Fail(e, error, size);
            return 0;
        }
    },
    [](const char* path, char* error, size_t size) -> void* {
        try {
            // Ownership passes to the caller, who gives it back through the close entry below.
            return OpenDecoder(path).release();
        } catch (const std::exception& e) {
            Fail(e, error, size);
            return nullptr;
        }
    },
    [](void* d, double seconds, int again, uint8_t* rgba, int width, int height) {
        return Show(*static_cast<Decoder*>(d), seconds, again != 0, rgba, width, height);
    },
    [](void* d) { Rewind(*static_cast<Decoder*>(d)); },
    [](void* d) { delete static_cast<Decoder*>(d); },
};

}  // namespace

// The table has static storage, so the pointer holds for as long as the library stays loaded.
extern "C" __attribute__((visibility("default"))) const HalvexVideoApi* halvex_video_api(void) { return &kApi; }
