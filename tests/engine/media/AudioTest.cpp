/*
 * Checks how clips load and how sources play, pause, end and place their sound. Time moves only
 * through World::Step, and the expected counts take one step as 1/60 s. Sources are created
 * asleep, set up and then woken, mostly through the fixture's Source helper. What a source does is
 * read from its own state, such as isPlaying() and sounding(), or from a RecordingOutput that logs
 * the calls the world's AudioService makes to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "MediaFixture.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioService.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"

namespace engine::test {
namespace {

class AudioTest : public ::testing::Test {
protected:
    // The content folder is set through a static call, so it has to be in place before a test
    // loads a clip by its relative name.
    void SetUp() override { Assets::SetContentDir(MediaFixtureDir()); }
    // Makes a source that stays silent until the test calls Play, since playOnAwake is cleared
    // before the object wakes. The clip may be null for sources that are only used for one-shots.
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
        // Steps first and looks afterwards, so the result is the number of the frame in which the
        // sound ended, at least 1. A source that never ends gives -1, which fails the comparison
        // instead of looping forever.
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

TEST_F(AudioTest, MalformedOggDataIsRefused) {
    const std::vector<uint8_t> good = Assets::Load<AudioClip>("clip/Beep")->encoded;
    // Works on a fresh copy each time, so each case differs from the good data in one byte only.
    auto changed = [&](size_t at, uint8_t value) {
        auto b = good;
        b[at] = value;
        return b;
    };
    // The first page: 27 header bytes, one segment, then the identification packet.
    const size_t packet = 28;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Offset 27 is the length byte of the page's one segment. Within the packet, byte 0 is its
    // type, the codec name starts at 1, and the channel count follows a four-byte version at 11.
    std::vector<Case> cases{
        {"empty", {}},
        {"not Ogg", std::vector<uint8_t>(64, 'x')},
        {"cut inside the first page", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"not Vorbis", changed(packet + 1, 'X')},
        {"no channels", changed(packet + 11, 0)},
        {"a segment running past the end", changed(27, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(AudioClip::FromOgg("bad", c.bytes), std::runtime_error);
    }
}

TEST_F(AudioTest, NonLoopingSourceStopsAfterClipLengthOverPitch) {
    auto clip = Assets::Load<AudioClip>("clip/Beep");  // 0.25 s = 15 frames at pitch 1
    struct Case {
        float pitch;
        int frames;
    };
    // A clip lasts 15 frames divided by the size of the pitch, rounded up to a whole frame: pitch
    // 2 gives 7.5, so 8, and pitch 0.5 gives 30. A negative pitch takes as long as its positive
    // counterpart.
    for (Case c : {Case{1, 15}, Case{2, 8}, Case{0.5f, 30}, Case{-1, 15}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = Source(clip, c.pitch);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(FramesUntilSilent(s), c.frames);
    }
}

TEST_F(AudioTest, LoopingPauseAndStopKeepTheirState) {
    // 0.125 s is 7.5 frames, so 30 steps end exactly on a pass boundary, where the time is back at
    // 0.
    auto clip = AudioClip::Silent("tick", 0.125);
    AudioSource* s = Source(clip, 1, true);
    s->Play();
    for (int i = 0; i < 30; ++i) world.Step();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.0f, 1e-4f);  // four whole passes

    s->Pause();
    for (int i = 0; i < 30; ++i) world.Step();
    EXPECT_FALSE(s->isPlaying());
    // Resumes the paused sound without another Play; a paused source reports that it is not
    // playing.
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, OneShotsPlayAlongsideAndDisabledSourcesStaySilent) {
    auto clip = AudioClip::Silent("hit", 0.5);
    AudioSource* s = Source(nullptr);
    s->PlayOneShot(clip, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    // 0.5 s is 30 frames. The source has no clip of its own, so the one-shot alone keeps it
    // playing.
    EXPECT_EQ(FramesUntilSilent(s), 30);

    s->SetEnabled(false);
    s->PlayOneShot(clip);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipAndDisablingStopsIt) {
    auto clip = AudioClip::Silent("music", 10);
    // Calls AddAndWake directly because Source would switch playOnAwake off.
    AudioSource* s = AddAndWake<AudioSource>(world, "Music", [&](AudioSource& a) { a.clip = clip; });
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

// Logs each call as a line of text, so a test can compare a whole sequence at once. Volumes have
// the six decimals of std::to_string. SetMix logs the volume alone, so a change of pan does not
// show in the text.
struct RecordingOutput : AudioOutput {
    std::vector<std::string> calls;
    std::vector<const AudioClip*> clips;  // each start's
    void Start(uint64_t v, const std::shared_ptr<AudioClip>& c, AudioMix mix, float, bool loop) override {
        calls.push_back("start " + std::to_string(v) + " " + c->name + " " + std::to_string(mix.volume) +
                        (loop ? " loop" : ""));
        // Kept only to tell clips apart by address; the test has to keep the clips alive.
        clips.push_back(c.get());
    }
    void Stop(uint64_t v) override { calls.push_back("stop " + std::to_string(v)); }
    void Pause(uint64_t v) override { calls.push_back("pause " + std::to_string(v)); }
    void Resume(uint64_t v) override { calls.push_back("resume " + std::to_string(v)); }
    void SetMix(uint64_t v, AudioMix mix) override {
        calls.push_back("volume " + std::to_string(v) + " " + std::to_string(mix.volume));
    }
};

TEST_F(AudioTest, OutputHearsStartsVolumeChangesAndEnds) {
    auto out = std::make_shared<RecordingOutput>();
    world.GetService<AudioService>().SetOutput(out);
    AudioSource* s = Source(AudioClip::Silent("blip", 0.025));  // ends in the second frame
    s->Play();
    // Muting comes after Play, so the start is logged at full volume and the first step reports
    // the drop to 0. The second step ends the clip.
    s->mute = true;
    world.Step();
    world.Step();
    std::vector<std::string> want{"start 1 blip 1.000000", "volume 1 0.000000", "stop 1"};
    EXPECT_EQ(out->calls, want);
}

TEST_F(AudioTest, EachStartPlaysATakeOtherThanTheLastOne) {
    auto out = std::make_shared<RecordingOutput>();
    world.GetService<AudioService>().SetOutput(out);
    auto clip = AudioClip::Silent("step", 0.1);
    // The clip counts as a take itself, which makes three to choose from. They share the name
    // "step", so the service counts all 30 starts under it.
    clip->takes = {AudioClip::Silent("step", 0.1), AudioClip::Silent("step", 0.1)};
    AudioSource* s = Source(nullptr);
    for (int i = 0; i < 30; ++i) s->PlayOneShot(clip);
    std::set<const AudioClip*> heard(out->clips.begin(), out->clips.end());
    EXPECT_EQ(heard.size(), 3u);
    for (size_t i = 1; i < out->clips.size(); ++i) EXPECT_NE(out->clips[i], out->clips[i - 1]) << i;
    EXPECT_EQ(world.GetService<AudioService>().started().at("step").count, 30);
}

TEST_F(AudioTest, APlacedSourcePansAndFadesWithItsDistanceToTheCamera) {
    AddAndWake<Camera>(world, "Eye", [](Camera&) {});  // at the origin, looking along +z, right is +x
    AudioSource* s = Source(AudioClip::Silent("hum", 10), 1, true);
    s->spatialBlend = 1;
    s->minDistance = 2;
    s->maxDistance = 12;
    s->volume = 0.8f;
    s->Play();
    struct Case {
        Vector3 at;
        float volume, pan;
    };
    // Volume is 0.8 up to distance 2 and falls evenly to 0 at 12: at 7 it is 0.8 x 5 / 10 = 0.4.
    // Pan is the sideways offset divided by the distance, so (-3, 3) gives -3 / 4.2426 = -0.7071,
    // and straight behind gives 0.
    for (Case c : {Case{{0, 0, 1}, 0.8f, 0}, Case{{7, 0, 0}, 0.4f, 1}, Case{{0, 0, -7}, 0.4f, 0},
                   Case{{-3, 0, 3}, 0.8f * (12 - 4.2426f) / 10, -0.7071f}, Case{{20, 0, 0}, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
        s->transform()->SetPosition(c.at);
        world.Step();
        // Guards the index below. At distance 20 the sound is still listed, with volume 0.
        ASSERT_EQ(s->sounding().size(), 1u);
        EXPECT_NEAR(s->sounding()[0].volume, c.volume, 1e-3f);
        EXPECT_NEAR(s->sounding()[0].pan, c.pan, 1e-3f);
    }
    // The source is still 20 away, where it was inaudible and fully to the right, so 0.8 and 0
    // show that distance and direction no longer count.
    s->spatialBlend = 0;  // heard flat wherever it is
    world.Step();
    EXPECT_NEAR(s->sounding()[0].volume, 0.8f, 1e-6f);
    EXPECT_EQ(s->sounding()[0].pan, 0);
}

}  // namespace
}  // namespace engine::test
