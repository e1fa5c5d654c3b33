#pragma once
// Plays a video clip into a render texture. Playback follows game time: a clip played at game
// time t reaches its end at t + length / playbackSpeed, whether or not pictures are decoded.
// Decoding (FFmpeg, into targetTexture) happens only when switched on globally, as the window
// does; headless runs keep it off and behave the same otherwise.
//
// Preparation is asynchronous like a real decoder's: Prepare() completes during the engine's
// next video step (after the Update phase of the frame it was called in, or of the next frame
// when called later in a frame), then prepareCompleted fires. Play() on an unprepared player
// prepares first and starts the clip from 0 when preparation completes. When the clip reaches
// its end, loopPointReached fires (at most once per frame): a looping player starts its next
// pass, any other stops (isPlaying false, time at length). Handlers may call back into the
// player. Disabling the player stops it; enabling it with playOnAwake plays it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/media/CallbackList.h"
#include "engine/media/PlaybackClock.h"

namespace engine {

class RenderTexture;
class VideoClip;
class VideoService;
namespace detail {
class VideoDecoder;
}

class VideoPlayer final : public Component {
    HALVEX_TYPE(VideoPlayer)
public:
    // Handlers receive the player that notifies.
    using Event = CallbackList<VideoPlayer*>;

    std::shared_ptr<VideoClip> clip;
    std::shared_ptr<RenderTexture> targetTexture;
    bool isLooping = false;
    bool playOnAwake = true;
    float playbackSpeed = 1;  // clip seconds per game second; read when playback starts

    Event prepareCompleted;
    Event loopPointReached;

    ~VideoPlayer() override;

    void Prepare();
    void Play();
    void Pause();
    // Stops, rewinds and forgets the preparation.
    void Stop();
    bool isPrepared() const;
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip (within the current pass when looping).
    double time() const;
    // The clip's length in seconds; 0 without a clip.
    double length() const;

    // Whether players decode pictures into their target textures (off unless switched on).
    static void SetDecoding(bool on);
    static bool decoding();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VideoService;
    enum class Preparation { None, Pending, Done };
    // One video step: completes a preparation, reports the clip's end, decodes the due picture.
    void Advance();
    void StartPlayback();
    bool OpenDecoder();

    Preparation preparation_ = Preparation::None;
    std::shared_ptr<VideoClip> preparedClip_;
    bool playWhenPrepared_ = false;
    bool playing_ = false;
    bool paused_ = false;
    PlaybackClock clock_;
    std::unique_ptr<detail::VideoDecoder> decoder_;
};

}  // namespace engine
