/*
 * Checks that the main light is the first in a queue of enabled lights, which a light leaves when
 * disabled and rejoins at the end, and that scene fields are registered.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/media/Light.h"

namespace engine::test {
namespace {

TEST(Light, MainIsTheFirstEnabledLightAndFollowsEnabling) {
    World world;
    EXPECT_EQ(Light::main(), nullptr);
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    Light* fill = GameObject::Create("Fill")->AddComponent<Light>();
    EXPECT_EQ(Light::main(), sun);
    EXPECT_EQ(Light::allLights().size(), 2u);
    sun->SetEnabled(false);
    EXPECT_EQ(Light::main(), fill);
    sun->SetEnabled(true);
    EXPECT_EQ(Light::main(), fill);  // re-enabled lights queue behind
    fill->gameObject()->SetActive(false);
    EXPECT_EQ(Light::main(), sun);
}

TEST(Light, FieldsAreRegisteredForScenes) {
    const TypeDesc* t = TypeRegistry::Find("Light");
    // ASSERT stops the test here, since the loop below would dereference a null type.
    ASSERT_NE(t, nullptr);
    for (const char* f : {"color", "intensity", "shadows"}) EXPECT_NE(t->FindField(f), nullptr) << f;
}

}  // namespace
}  // namespace engine::test
