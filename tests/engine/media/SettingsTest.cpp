/*
 * Checks the quality and render settings, which are static state shared by the whole process,
 * along with the memory of render textures and the timing of particle systems. Each test gets its
 * own World, but the static settings outlive it and are put back in TearDown. Components are set
 * up before they wake through AddAndWake, and particle timings are counted in World::Step calls of
 * 1/60 s.
 */
#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/QualitySettings.h"
#include "engine/media/RenderSettings.h"
#include "engine/media/RenderTexture.h"

namespace engine::test {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Assets::SetContentDir(MediaFixtureDir()); }
    // Also runs when an ASSERT has ended the test early, so a changed quality level or fog setting
    // does not leak into the next test.
    void TearDown() override {
        QualitySettings::Reset();
        RenderSettings::Reset();
    }
    World world;
};

TEST_F(SettingsTest, QualityLevelsIndexTheProfileList) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(0);
    EXPECT_FALSE(QualitySettings::current().shadows);
    // Valid levels are 0 to 2 here. One past the end and a negative one raise no error, and level
    // 0 is still selected afterwards.
    QualitySettings::SetQualityLevel(3);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);

    auto fast = Assets::Load<QualityProfile>("quality/Fast");
    // A profile that is not in the list is appended and made current, so it takes index 3 after
    // the three named ones. Activating it a second time finds it there, and the list stays at
    // four.
    QualitySettings::SetActiveProfile(fast);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(&QualitySettings::current(), fast.get());
    QualitySettings::SetActiveProfile(fast);
    EXPECT_EQ(QualitySettings::profiles().size(), 4u);
    EXPECT_THROW(QualityProfile::FromJson("Odd", R"({"msaa": 3})"), std::runtime_error);
    // Keys left out keep their defaults: bloom on, smoothEdges off, minResolutionScale 0. A value
    // of the wrong type is an error and is not converted, so 1 does not pass for true.
    EXPECT_TRUE(QualityProfile::FromJson("Plain", "{}")->bloom);
    EXPECT_FALSE(QualityProfile::FromJson("Plain", R"({"bloom": false})")->bloom);
    EXPECT_THROW(QualityProfile::FromJson("Odd", R"({"bloom": 1})"), std::runtime_error);
    EXPECT_FALSE(QualityProfile::FromJson("Plain", "{}")->smoothEdges);
    EXPECT_TRUE(QualityProfile::FromJson("Plain", R"({"smoothEdges": true})")->smoothEdges);
    EXPECT_THROW(QualityProfile::FromJson("Odd", R"({"smoothEdges": "yes"})"), std::runtime_error);
    EXPECT_EQ(QualityProfile::FromJson("Plain", "{}")->minResolutionScale, 0);
    EXPECT_EQ(QualityProfile::FromJson("Plain", R"({"resolutionScale": 0.8, "minResolutionScale": 0.5})")
                  ->minResolutionScale,
              0.5f);
    // Never above the scale it lowers.
    EXPECT_THROW(QualityProfile::FromJson("Odd", R"({"resolutionScale": 0.5, "minResolutionScale": 0.8})"),
                 std::runtime_error);
}

TEST_F(SettingsTest, SceneRenderSettingsApplyWhenTheirObjectWakes) {
    // The fields are filled in while the object is dormant; waking it copies them to the static
    // RenderSettings read below.
    AddAndWake<SceneRenderSettings>(world, "Look", [](SceneRenderSettings& s) {
        s.fog = true;
        s.fogDensity = 0.05f;
    });
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.05f);
    RenderSettings::fog = false;  // the settings menu switches it for the scene shown
    EXPECT_FALSE(RenderSettings::fog);
}

TEST_F(SettingsTest, RenderTextureMemoryExistsBetweenCreateAndRelease) {
    auto t = Assets::Load<RenderTexture>("rendertexture/Cinematic");
    EXPECT_EQ(t->width, 64);
    EXPECT_FALSE(t->IsCreated());
    EXPECT_TRUE(t->EnsureCreated());
    // Four bytes per pixel: 64 x 36 x 4 = 9216.
    EXPECT_EQ(t->pixels().size(), 64u * 36u * 4u);
    // The new size is set while the old memory exists and takes effect after Release and a new
    // EnsureCreated: 10 x 10 x 4 = 400 bytes.
    t->width = 10;
    t->height = 10;
    t->Release();
    EXPECT_FALSE(t->IsCreated());
    EXPECT_TRUE(t->pixels().empty());
    EXPECT_TRUE(t->EnsureCreated());
    EXPECT_EQ(t->pixels().size(), 400u);
    t->width = 0;
    // With no width, Create reports failure by its result, and the texture ends up not created
    // although it was before.
    EXPECT_FALSE(t->Create());
    EXPECT_FALSE(t->IsCreated());
}

TEST_F(SettingsTest, ParticleSystemsEmitForTheirDurationAndPlayUntilTheLastParticle) {
    ParticleSystem* ps = AddAndWake<ParticleSystem>(world, "Dust", [](ParticleSystem& p) {
        p.loop = false;
        p.duration = 0.5f;
        p.startLifetime = 0.25f;
    });
    EXPECT_TRUE(ps->isPlaying());
    // isEmitting follows this switch at once, with no step in between.
    ps->emission.enabled = false;
    EXPECT_FALSE(ps->isEmitting());
    ps->emission.enabled = true;
    // Emission ends after 0.5 s, or 30 steps. Particles live 0.25 s, so the system goes on playing
    // for up to 15 more.
    for (int i = 0; i < 30; ++i) world.Step();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    for (int i = 0; i < 15; ++i) world.Step();
    EXPECT_FALSE(ps->isPlaying());
    // A finished system can be started again, and Stop ends it without waiting for a step.
    ps->Play();
    EXPECT_TRUE(ps->isEmitting());
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
}

// A one-burst effect cleans up after its last particle; a looping one and one told to do
// nothing stay; one stopped by hand stays too.
TEST_F(SettingsTest, ParticleSystemsThatEndByThemselvesApplyTheirStopAction) {
    struct Case {
        const char* name;
        ParticleSystem::StopAction action;
        bool loop;
        bool stopByHand;
        bool active;  // the object, 45 frames in
        bool destroyed;
    };
    const Case cases[] = {
        {"destroy", ParticleSystem::StopAction::Destroy, false, false, false, true},
        {"disable", ParticleSystem::StopAction::Disable, false, false, false, false},
        {"none", ParticleSystem::StopAction::None, false, false, true, false},
        {"looping", ParticleSystem::StopAction::Destroy, true, false, true, false},
        {"stopped by hand", ParticleSystem::StopAction::Destroy, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = AddAndWake<ParticleSystem>(world, c.name, [&](ParticleSystem& p) {
            p.loop = c.loop;
            p.duration = 0.5f;
            p.startLifetime = 0.25f;
            p.stopAction = c.action;
        });
        GameObject* go = ps->gameObject();
        // Turns false once the object is destroyed. The raw pointer go does not, so ref has to be
        // tested before go is used.
        Ref<GameObject> ref = go;
        if (c.stopByHand) ps->Stop();
        // Emission takes 30 frames and the last particle 15 more, 45 in all. Stopping one short
        // shows that the action is not applied early; the single step after the loop triggers it.
        for (int i = 0; i < 44; ++i) world.Step();
        ASSERT_TRUE(ref);
        EXPECT_TRUE(go->activeSelf());  // still a particle in the air
        world.Step();
        EXPECT_EQ(!ref, c.destroyed);
        // A destroyed object has no active state to read, so that row's active value is not used.
        if (ref) {
            EXPECT_EQ(go->activeSelf(), c.active);
        }
    }
}

}  // namespace
}  // namespace engine::test
