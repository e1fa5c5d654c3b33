/*
 * Reads video files with FFmpeg and turns their pictures into RGBA pixels in a RenderTexture.
 * ProbeVideo opens a file just long enough to learn its length, size and frame rate, while a
 * VideoDecoder keeps it open. Show pulls pictures through DecodeNext, which feeds packets to the
 * codec, parks the first picture that is not yet due in `next`, and sends the newest due one
 * through Convert. Time runs forward only, until Rewind. Failures to open or probe throw; an error
 * while decoding simply ends the stream.
 */
#include "engine/media/detail/FfmpegVideo.h"

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "engine/media/RenderTexture.h"

namespace engine::detail {
namespace {

// Small clips are opened often in tests; FFmpeg's own notices would only clutter the output.
void QuietLogs() {
    // The initialiser of a static local runs once, on the first open, so later opens do not
    // override a log level set in between.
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

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

FormatPtr OpenFormat(const std::string& path) {
    QuietLogs();
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    // FFmpeg frees the context itself when opening fails, so `raw` owns nothing here.
    if (rc < 0) throw std::runtime_error("cannot open video " + path + ": " + AvError(rc));
    return FormatPtr(raw);
}

AVStream* VideoStream(AVFormatContext* f) {
    int i = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    return i < 0 ? nullptr : f->streams[i];
}

}  // namespace

VideoInfo ProbeVideo(const std::string& path) {
    FormatPtr f = OpenFormat(path);
    AVStream* s = VideoStream(f.get());
    // Most containers state the duration and picture size in their header; only when they do
    // not are a few packets read to find out.
    if (f->duration == AV_NOPTS_VALUE || !s || s->codecpar->width <= 0) {
        int rc = avformat_find_stream_info(f.get(), nullptr);
        if (rc < 0) throw std::runtime_error("cannot read video " + path + ": " + AvError(rc));
        // Reading packets can reveal streams that the header did not list, so the choice is made
        // again.
        s = VideoStream(f.get());
    }
    if (!s) throw std::runtime_error("no video stream in " + path);
    VideoInfo info;
    if (f->duration != AV_NOPTS_VALUE && f->duration > 0)
        info.length = static_cast<double>(f->duration) / AV_TIME_BASE;
    else if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
        info.length = static_cast<double>(s->duration) * av_q2d(s->time_base);
    else
        throw std::runtime_error("video " + path + " does not state its duration");
    info.width = s->codecpar->width;
    info.height = s->codecpar->height;
    // A zero numerator means the average rate is unknown; the stream's base rate then stands in.
    AVRational rate = s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate;
    info.frameRate = rate.num && rate.den ? av_q2d(rate) : 0;
    return info;
}

struct VideoDecoder::Impl {
    FormatPtr format;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* next = nullptr;   // decoded, not yet due
    AVFrame* shown = nullptr;  // the picture on screen
    bool haveNext = false;
    bool haveShown = false;
    uint64_t writtenVersion = 0;  // the texture's version after our last write
    bool draining = false;     // the demuxer is done; the decoder is being emptied
    bool finished = false;
    SwsContext* scaler = nullptr;
    int64_t lastPts = 0;

    // Each of these calls accepts null, so an Impl left half built by a throwing constructor is
    // released correctly too. `format` is a member and closes after this body, once the codec is
    // gone; `stream` belongs to it and is not freed.
    ~Impl() {
        sws_freeContext(scaler);
        av_frame_free(&next);
        av_frame_free(&shown);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }

    // Time counts from the stream's own start: with a time base of 1/90000, pts 183000 and start
    // 3000 give 180000 / 90000 = 2 seconds. A picture without a timestamp takes the previous one's
    // and so falls due together with it.
    double Seconds(const AVFrame* f) {
        int64_t pts = f->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = lastPts;
        lastPts = pts;
        int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        return static_cast<double>(pts - start) * av_q2d(stream->time_base);
    }

    // Fills `next` with the following picture; false at the end of the stream or on an error.
    bool DecodeNext() {
        while (!finished) {
            int rc = avcodec_receive_frame(codec, next);
            if (rc == 0) return true;
            if (rc != AVERROR(EAGAIN)) {
                finished = true;
                break;
            }
            // The codec asks for more input but none is left; without this exit the loop would
            // spin forever.
            if (draining) {
                finished = true;
                break;
            }
            rc = av_read_frame(format.get(), packet);
            if (rc < 0) {
                draining = true;
                // A null packet starts draining: codecs that reorder pictures still hold some
                // back, and the following receive calls hand those out.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream->index) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
        return false;
    }

    void Convert(const AVFrame* f, RenderTexture& target) {
        int w = target.createdWidth(), h = target.createdHeight();
        scaler = sws_getCachedContext(scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return;
        uint8_t* dst[4] = {target.pixels().data(), nullptr, nullptr, nullptr};
        int stride[4] = {w * 4, 0, 0, 0};
        sws_scale(scaler, f->data, f->linesize, 0, f->height, dst, stride);
        target.MarkChanged();
        // Read after MarkChanged, so that Show does not take this write for a change made by
        // someone else.
        writtenVersion = target.version();
    }
};

VideoDecoder::VideoDecoder(const std::string& path) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.format = OpenFormat(path);
    // Unlike probing, decoding cannot rely on the header alone: the codec parameters may be
    // complete only after some packets are read.
    int rc = avformat_find_stream_info(m.format.get(), nullptr);
    if (rc < 0) throw std::runtime_error("cannot read video " + path + ": " + AvError(rc));
    m.stream = VideoStream(m.format.get());
    if (!m.stream) throw std::runtime_error("no video stream in " + path);
    const AVCodec* decoder = avcodec_find_decoder(m.stream->codecpar->codec_id);
    if (!decoder) throw std::runtime_error("no decoder for the video in " + path);
    m.codec = avcodec_alloc_context3(decoder);
    m.packet = av_packet_alloc();
    m.next = av_frame_alloc();
    m.shown = av_frame_alloc();
    if (!m.codec || !m.packet || !m.next || !m.shown) throw std::runtime_error("out of memory opening " + path);
    if ((rc = avcodec_parameters_to_context(m.codec, m.stream->codecpar)) < 0 ||
        (rc = avcodec_open2(m.codec, decoder, nullptr)) < 0)
        throw std::runtime_error("cannot decode the video in " + path + ": " + AvError(rc));
}

// Defined here because destroying the unique_ptr needs the complete Impl.
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Show(double seconds, RenderTexture& target) {
    Impl& m = *impl_;
    if (!target.IsCreated()) return false;
    bool due = false;
    // Skip through every picture that is already due and show only the newest of them.
    for (;;) {
        if (!m.haveNext && !(m.haveNext = m.DecodeNext())) break;
        if (m.Seconds(m.next) > seconds + 1e-6) break;
        // The old picture must be released first, as av_frame_move_ref overwrites its destination
        // without freeing it. The move leaves `next` empty for the following decode.
        av_frame_unref(m.shown);
        av_frame_move_ref(m.shown, m.next);
        m.haveNext = false;
        m.haveShown = due = true;
    }
    // A texture created again (resized) since the last write needs the picture again.
    if (m.haveShown && (due || target.version() != m.writtenVersion)) {
        m.Convert(m.shown, target);
        return true;
    }
    return false;
}

void VideoDecoder::Rewind() {
    Impl& m = *impl_;
    int64_t start = m.stream->start_time == AV_NOPTS_VALUE ? 0 : m.stream->start_time;
    av_seek_frame(m.format.get(), m.stream->index, start, AVSEEK_FLAG_BACKWARD);
    // Drops pictures buffered from before the seek and lets a drained codec accept packets again.
    avcodec_flush_buffers(m.codec);
    av_frame_unref(m.next);
    m.haveNext = m.draining = m.finished = false;
}

}  // namespace engine::detail
