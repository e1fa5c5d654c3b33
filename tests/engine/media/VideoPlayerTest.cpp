/*
 * Plays a one-second test clip in a stepped World and checks when the player prepares, advances,
 * loops, stops and draws into its render texture. Player() builds a configured VideoPlayer whose
 * two events append the current frame number to prepared and ends, so timing is asserted as exact
 * frames counted from a recorded start. Playback time advances with world.Step, and Play either
 * follows Prepare or triggers the preparation itself. Decoding is a static switch that a test must
 * set before it plays.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MediaFixture.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/VideoClip.h"
#include "engine/media/VideoPlayer.h"

namespace engine::test {
namespace {

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { Assets::SetContentDir(MediaFixtureDir()); }
    // The switch is static and outlives the fixture, so a test that turned it on would otherwise
    // change the headless tests run after it.
    void TearDown() override { VideoPlayer::SetDecoding(false); }
    VideoPlayer* Player(bool looping = false) {
        auto* p = AddAndWake<VideoPlayer>(world, "Screen", [&](VideoPlayer& v) {
            v.clip = Assets::Load<VideoClip>("video/Pattern");
            v.targetTexture = Assets::Load<RenderTexture>("rendertexture/Cinematic");
            v.isLooping = looping;
            // Playback waits for an explicit Play, which lets a test record the start frame first.
            v.playOnAwake = false;
        });
        p->prepareCompleted.Add([this](VideoPlayer*) { prepared.push_back(world.frameCount()); });
        p->loopPointReached.Add([this](VideoPlayer*) { ends.push_back(world.frameCount()); });
        return p;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
    World world;
    std::vector<int64_t> prepared, ends;
};

TEST_F(VideoPlayerTest, ClipReadsItsDurationFromTheContainer) {
    auto clip = Assets::Load<VideoClip>("video/Pattern");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 1.0, 1e-3);
    EXPECT_EQ(clip->width, 32);
    EXPECT_EQ(clip->height, 32);
    EXPECT_NEAR(clip->frameRate, 10.0, 1e-6);
    EXPECT_THROW(Assets::Load("video/Missing"), std::runtime_error);
}

TEST_F(VideoPlayerTest, PrepareNotifiesThenPlayEndsAtTheClipDuration) {
    for (bool decoding : {false, true}) {
        SCOPED_TRACE(decoding ? "decoding" : "headless");
        VideoPlayer::SetDecoding(decoding);
        // Both passes append to the same fixture vectors; frames left from the first would break
        // the exact comparisons in the second.
        prepared.clear();
        ends.clear();
        VideoPlayer* v = Player();
        world.Step();
        const int64_t start = world.frameCount();
        v->Prepare();
        EXPECT_FALSE(v->isPrepared());
        world.Step();
        EXPECT_TRUE(v->isPrepared());
        EXPECT_EQ(prepared, std::vector<int64_t>{start + 1});

        v->Play();
        EXPECT_TRUE(v->isPlaying());
        // A step is 1/60 s: 30 steps reach 0.5 s, after 59 the one-second clip is still running,
        // and the 60th ends it. Preparing used frame start + 1, so the end falls on start + 61.
        Steps(30);
        EXPECT_NEAR(v->time(), 0.5, 1e-9);
        Steps(29);
        EXPECT_TRUE(ends.empty());
        Steps(1);
        EXPECT_EQ(ends, std::vector<int64_t>{start + 61});
        EXPECT_FALSE(v->isPlaying());
        EXPECT_NEAR(v->time(), v->length(), 1e-9);
        Steps(60);
        EXPECT_EQ(ends.size(), 1u);
        // The finished player stays in the world, so it is switched off before the next pass adds
        // another.
        v->gameObject()->SetActive(false);
    }
}

TEST_F(VideoPlayerTest, HeadlessPlaybackLeavesTheTextureAlone) {
    VideoPlayer* v = Player();
    v->Play();
    Steps(20);
    EXPECT_FALSE(v->targetTexture->IsCreated());
    EXPECT_EQ(v->targetTexture->version(), 0u);
}

TEST_F(VideoPlayerTest, DecodingWritesPicturesIntoTheTexture) {
    VideoPlayer::SetDecoding(true);
    VideoPlayer* v = Player();
    v->Play();
    world.Step();
    RenderTexture& t = *v->targetTexture;
    ASSERT_TRUE(t.IsCreated());
    // The buffer follows the texture's 64 x 36 size at 4 bytes a pixel, 9216 bytes, and not the
    // clip's 32 x 32.
    EXPECT_EQ(t.pixels().size(), 64u * 36u * 4u);
    EXPECT_TRUE(std::any_of(t.pixels().begin(), t.pixels().end(), [](uint8_t b) { return b != 0; }));
    uint64_t first = t.version();
    // 12 steps are 0.2 s, or two picture periods, so at least one new picture falls due.
    Steps(12);  // the clip has 10 pictures a second
    EXPECT_GT(t.version(), first);

    // Resized while paused: no new picture is due, the current one is drawn again.
    v->Pause();
    t.width = t.height = 16;
    world.Step();
    EXPECT_EQ(t.pixels().size(), 16u * 16u * 4u);
    EXPECT_TRUE(std::any_of(t.pixels().begin(), t.pixels().end(), [](uint8_t b) { return b != 0; }));
}

TEST_F(VideoPlayerTest, PlayWithoutPrepareStartsWhenPreparedAndLoopsReportEachPass) {
    VideoPlayer* v = Player(true);
    world.Step();
    const int64_t start = world.frameCount();
    v->Play();
    // Play on an unprepared player only requests the start; isPlaying turns true in the step that
    // completes the preparation.
    EXPECT_FALSE(v->isPlaying());
    Steps(1);
    EXPECT_EQ(prepared, std::vector<int64_t>{start + 1});
    EXPECT_TRUE(v->isPlaying());
    // This runs to start + 122, one frame past the second end. Passes are 60 frames apart, so a
    // third would end at start + 181.
    Steps(121);
    EXPECT_EQ(ends, (std::vector<int64_t>{start + 61, start + 121}));
    EXPECT_TRUE(v->isPlaying());
}

TEST_F(VideoPlayerTest, StopFromTheEndHandlerAndOwnedHandlersGoWithTheirOwner) {
    VideoPlayer* v = Player(true);
    GameObject* owner = GameObject::Create("Owner");
    int ownerCalls = 0;
    v->loopPointReached.Add(owner, [&](VideoPlayer*) { ++ownerCalls; });
    // Stopping inside the event must not disturb the handlers added earlier: the fixture's and the
    // owner's both still count this pass.
    v->loopPointReached.Add([](VideoPlayer* p) { p->Stop(); });
    v->Play();
    Steps(61);
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_FALSE(v->isPlaying());
    EXPECT_FALSE(v->isPrepared());

    Object::Destroy(owner);
    v->Play();
    // Stop also undid the preparation, so this run again needs one step to prepare and 60 to play;
    // 62 leaves one spare.
    Steps(62);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(ownerCalls, 1);
}

}  // namespace
}  // namespace engine::test
