/*
 * Checks audio clips, the sources that play them and the calls an audio output receives, by
 * stepping a World frame by frame instead of waiting in real time. Sources are set up before their
 * object wakes, then played, paused or disabled, and the tests count frames until isPlaying turns
 * false. One frame is a sixtieth of a second, so clip lengths translate directly into expected
 * frame counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MediaFixture.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioService.h"
#include "engine/media/AudioSource.h"

namespace engine::test {
namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { Assets::SetContentDir(MediaFixtureDir()); }
    // playOnAwake is switched off before the object wakes, so nothing sounds until the test calls
    // Play or PlayOneShot itself.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, float pitch = 1, bool loop = false) {
        return AddAndWake<AudioSource>(world, "Speaker", [&](AudioSource& s) {
            s.clip = clip;
            s.pitch = pitch;
            s.loop = loop;
            s.playOnAwake = false;
        });
    }
    // Frames stepped until the source stops playing (at most `limit`).
    int FramesUntilSilent(AudioSource* s, int limit = 1000) {
        // Counting starts at 1, so the result includes the step in which the source fell silent. A
        // source that outlasts the limit gives -1, which matches none of the expected counts.
        for (int n = 1; n <= limit; ++n) {
            world.Step();
            if (!s->isPlaying()) return n;
        }
        return -1;
    }
    World world;
};

TEST_F(AudioTest, ClipLoadsFromTheContentFolderWithItsLength) {
    auto clip = Assets::Load<AudioClip>("clip/Beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency, 8000);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frames(), 2000);
    // 2000 frames at 8000 per second make 0.25 s.
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
    EXPECT_THROW(Assets::Load("clip/Missing"), std::runtime_error);
}

TEST_F(AudioTest, MalformedWavDataIsRefused) {
    // Builds a minimal WAV file in memory, with integers in little-endian order as the format
    // requires. The parameters change one property at a time, so each refusal has a single cause.
    auto wav = [](uint16_t format, uint16_t channels, uint16_t bits, uint32_t dataBytes, bool withData = true) {
        std::vector<uint8_t> b;
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        auto put16 = [&](uint16_t v) {
            b.push_back(static_cast<uint8_t>(v));
            b.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto tag = [&](const char* t) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
        };
        tag("RIFF");
        put32(0);
        tag("WAVE");
        tag("fmt ");
        put32(16);
        put16(format);
        put16(channels);
        put32(8000);
        put32(8000u * channels * bits / 8);
        // This is the size of one frame over all channels: 2 channels of 16 bits give 4 bytes.
        put16(static_cast<uint16_t>(channels * bits / 8));
        put16(bits);
        if (withData) {
            tag("data");
            put32(dataBytes);
            b.resize(b.size() + dataBytes, 0);
        }
        return b;
    };
    // The control case: the same builder with sound values must load, or the refusals below would
    // prove nothing.
    EXPECT_NO_THROW(AudioClip::FromWav("ok", wav(1, 2, 16, 400)));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases{
        {"empty", {}},
        {"not RIFF", std::vector<uint8_t>(64, 'x')},
        {"no data chunk", wav(1, 1, 16, 0, false)},
        {"compressed format", wav(2, 1, 16, 100)},
        {"odd sample size", wav(1, 1, 12, 100)},
        {"no channels", wav(1, 0, 16, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(AudioClip::FromWav("bad", c.bytes), std::runtime_error);
    }
}

TEST_F(AudioTest, NonLoopingSourceStopsAfterClipLengthOverPitch) {
    auto clip = Assets::Load<AudioClip>("clip/Beep");  // 0.25 s = 15 frames at pitch 1
    struct Case {
        float pitch;
        int frames;
    };
    // Duration is the clip length divided by the size of the pitch, rounded up to whole frames: at
    // pitch 2, 15 / 2 = 7.5 gives 8. Pitch -1 takes as long as pitch 1.
    for (Case c : {Case{1, 15}, Case{2, 8}, Case{0.5f, 30}, Case{-1, 15}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = Source(clip, c.pitch);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(FramesUntilSilent(s), c.frames);
    }
}

TEST_F(AudioTest, LoopingPauseAndStopKeepTheirState) {
    auto clip = AudioClip::Silent("tick", 0.125);
    AudioSource* s = Source(clip, 1, true);
    s->Play();
    // 30 frames are 0.5 s, four times the 0.125 s clip, so the position has wrapped round to the
    // start.
    for (int i = 0; i < 30; ++i) world.Step();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.0f, 1e-4f);  // four whole passes

    s->Pause();
    for (int i = 0; i < 30; ++i) world.Step();
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, OneShotsPlayAlongsideAndDisabledSourcesStaySilent) {
    auto clip = AudioClip::Silent("hit", 0.5);
    // The source has no clip of its own; a one-shot brings its own and still makes isPlaying true.
    AudioSource* s = Source(nullptr);
    s->PlayOneShot(clip, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(FramesUntilSilent(s), 30);

    s->SetEnabled(false);
    s->PlayOneShot(clip);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipAndDisablingStopsIt) {
    auto clip = AudioClip::Silent("music", 10);
    // playOnAwake is left untouched here, so the test relies on its default.
    AudioSource* s = AddAndWake<AudioSource>(world, "Music", [&](AudioSource& a) { a.clip = clip; });
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

// Writes most calls down as text so that a test can compare the whole sequence at once. Pitch is
// left out of the start line, and std::to_string gives volumes six decimals.
struct RecordingOutput : AudioOutput {
    std::vector<std::string> calls;
    void Start(uint64_t v, const std::shared_ptr<AudioClip>& c, float vol, float pitch, bool loop) override {
        calls.push_back("start " + std::to_string(v) + " " + c->name + " " + std::to_string(vol) +
                        (loop ? " loop" : ""));
    }
    void Stop(uint64_t v) override { calls.push_back("stop " + std::to_string(v)); }
    void Pause(uint64_t v) override { calls.push_back("pause " + std::to_string(v)); }
    void Resume(uint64_t v) override { calls.push_back("resume " + std::to_string(v)); }
    void SetVolume(uint64_t v, float vol) override {
        calls.push_back("volume " + std::to_string(v) + " " + std::to_string(vol));
    }
};

TEST_F(AudioTest, OutputHearsStartsVolumeChangesAndEnds) {
    auto out = std::make_shared<RecordingOutput>();
    world.GetService<AudioService>().SetOutput(out);
    AudioSource* s = Source(AudioClip::Silent("blip", 0.025));  // ends in the second frame
    s->Play();
    // Muting comes after Play, so the start still carries full volume and the mute arrives as a
    // separate change to 0 on the next step.
    s->mute = true;
    world.Step();
    world.Step();
    std::vector<std::string> want{"start 1 blip 1.000000", "volume 1 0.000000", "stop 1"};
    // Comparing the full list also shows that the unchanged volume is not sent again in the second
    // frame.
    EXPECT_EQ(out->calls, want);
}

}  // namespace
}  // namespace engine::test
