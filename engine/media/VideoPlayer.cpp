/*
 * Runs clips against game time, with decoded pictures as an optional extra. An enabled player is
 * listed in the world's VideoService, whose PostUpdate calls Advance; there preparations complete,
 * ends are detected and the due picture is drawn. Positions come from clock_, not from the
 * decoder, so timing is the same with decoding off. The decoding switch is shared by all players
 * and read when a preparation completes, so a player prepared before it was switched on has no
 * decoder until it is stopped and prepared again.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/VideoClip.h"
#include "engine/media/detail/VideoPlugin.h"

namespace engine {

// Steps every enabled video player once per frame, after the Update phase.
class VideoService final : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Video;
    explicit VideoService(World&) {}
    void Add(VideoPlayer* p) {
        if (std::find(players_.begin(), players_.end(), p) == players_.end()) players_.push_back(p);
    }
    void Remove(VideoPlayer* p) { std::erase(players_, p); }
    void PostUpdate(double) override {
        // Handlers may enable or disable players; step the ones present now that are still here.
        std::vector<VideoPlayer*> now = players_;
        // The lookup compares pointers without following them, so a player removed by an earlier
        // handler is not touched. One added during the loop waits for the next step.
        for (VideoPlayer* p : now)
            if (std::find(players_.begin(), players_.end(), p) != players_.end()) p->Advance();
    }

private:
    std::vector<VideoPlayer*> players_;
};

namespace {

constexpr double kTolerance = 1e-6;
bool g_decoding = false;

double Now() { return World::current()->time(); }

}  // namespace

HALVEX_REGISTER(VideoPlayer, Component) {
    HALVEX_FIELDS(clip, targetTexture, isLooping, playOnAwake, playbackSpeed);
    HALVEX_METHODS(Prepare, Play, Pause, Stop);
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetDecoding(bool on) { g_decoding = on; }
bool VideoPlayer::decoding() { return g_decoding; }

// A preparation counts only for the clip it was made for; assigning another clip makes the player
// unprepared.
bool VideoPlayer::isPrepared() const { return preparation_ == Preparation::Done && preparedClip_ == clip; }

double VideoPlayer::length() const { return clip ? clip->length : 0.0; }

double VideoPlayer::time() const {
    double pos = clock_.Position(Now());
    double len = length();
    if (len <= 0) return 0;
    // The clock may have run past the end since the last step: at 12.5 in a 10 second clip, a
    // looping player reports 2.5 and any other 10.
    return isLooping ? std::fmod(pos, len) : std::min(pos, len);
}

void VideoPlayer::Prepare() {
    if (!isActiveAndEnabled() || !clip) return;
    if (isPrepared() || preparation_ == Preparation::Pending) return;
    preparation_ = Preparation::Pending;
}

void VideoPlayer::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    if (isPaused()) {
        paused_ = false;
        // Resumes with the clock's own rate, so a playbackSpeed changed during the pause waits for
        // the next start from 0.
        clock_.Start(clock_.Position(Now()), clock_.rate(), Now());
        return;
    }
    if (isPlaying()) return;
    if (isPrepared()) {
        StartPlayback();
        return;
    }
    // Set before Prepare, which returns early when a preparation is already pending; the flag
    // still makes that one start playback.
    playWhenPrepared_ = true;
    Prepare();
}

void VideoPlayer::Pause() {
    if (!isPlaying()) return;
    clock_.Pause(Now());
    paused_ = true;
}

void VideoPlayer::Stop() {
    playing_ = paused_ = playWhenPrepared_ = false;
    clock_.Reset();
    preparation_ = Preparation::None;
    preparedClip_.reset();
    decoder_.reset();
}

void VideoPlayer::StartPlayback() {
    playing_ = true;
    paused_ = false;
    playWhenPrepared_ = false;
    // A negative speed becomes 0, which holds the clip at its start.
    clock_.Start(0, std::max(0.0f, playbackSpeed), Now());
    if (decoder_) decoder_->Rewind();
}

bool VideoPlayer::OpenDecoder() {
    try {
        decoder_ = std::make_unique<detail::VideoDecoder>(clip->path);
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(transform()->Path() + ": " + e.what());
        return false;
    }
}

void VideoPlayer::Advance() {
    if (preparation_ == Preparation::Pending) {
        if (g_decoding && !OpenDecoder()) {
            preparation_ = Preparation::None;
            playWhenPrepared_ = false;
            return;
        }
        preparation_ = Preparation::Done;
        preparedClip_ = clip;
        // Done is set before the handlers run, so a Play inside one starts at once and clears the
        // flag; the second check then keeps the clip from starting twice.
        bool play = playWhenPrepared_;
        prepareCompleted.Invoke(this);
        // A handler may have started, stopped or re-prepared the player already.
        if (play && playWhenPrepared_ && isPrepared()) StartPlayback();
    }
    if (isPlaying()) {
        const double len = length();
        const double pos = clock_.Position(Now());
        if (pos >= len - kTolerance) {
            // The tolerance is in the division too: without it, a position just short of the end
            // would wrap by zero passes and report the same end again. With length 4 and position
            // 9, two passes (8) come off and 1 remains.
            if (isLooping && len > 0) {
                // Wrap by whole passes; a clip shorter than a frame reports once per frame.
                clock_.Shift(-std::floor((pos + kTolerance) / len) * len);
                if (decoder_) decoder_->Rewind();
            } else {
                // Parks the stopped clock at the end so that time() reads the length. The
                // preparation is kept, so Play, even from the handler below, restarts from 0 at
                // once.
                playing_ = false;
                clock_.Reset();
                clock_.Shift(len);
            }
            loopPointReached.Invoke(this);
        }
    }
    // Not tied to isPlaying: a paused or finished player still draws its current picture.
    if (decoder_ && isPrepared() && targetTexture && targetTexture->EnsureCreated())
        decoder_->Show(time(), *targetTexture);
}

void VideoPlayer::OnEnable() {
    World::current()->GetService<VideoService>().Add(this);
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
    if (auto* s = World::current()->FindService<VideoService>()) s->Remove(this);
}

}  // namespace engine
