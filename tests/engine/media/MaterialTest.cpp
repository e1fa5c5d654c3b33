/*
 * Checks material loading, numeric properties and the private copies that renderers make. Calling
 * material() replaces a renderer's shared material with a copy of its own, once, while
 * sharedMaterial() returns whatever the slot holds now. The tests compare pointers to tell a copy
 * from the original.
 */
#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "engine/core/Transform.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"

namespace engine::test {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override { Assets::SetContentDir(MediaFixtureDir()); }
    MeshRenderer* Renderer(const std::string& name, std::shared_ptr<Material> m) {
        // The second slot is deliberately null, so copying the materials has to cope with an empty
        // slot.
        return AddAndWake<MeshRenderer>(world, name, [&](MeshRenderer& r) { r.sharedMaterials = {m, nullptr}; });
    }
    World world;
};

TEST_F(MaterialTest, LoadsShaderColourAndProperties) {
    auto m = Assets::Load<Material>("material/Stone");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, "Glow");
    EXPECT_NEAR(m->color.r, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 0.25f);
    EXPECT_TRUE(m->HasProperty("_Flash"));
    EXPECT_TRUE(m->HasProperty("_Color"));
    EXPECT_FALSE(m->HasProperty("_Dissolve"));
    EXPECT_EQ(m->GetFloat("_Dissolve"), 0.0f);
    // A misspelt key is an error instead of being ignored, and so is a fraction among the ints.
    EXPECT_THROW(Material::FromJson("Bad", R"({"shadr": "Glow"})"), std::runtime_error);
    EXPECT_THROW(Material::FromJson("Bad", R"({"ints": {"_Flash": 0.5}})"), std::runtime_error);
}

TEST_F(MaterialTest, AFloatAndAnIntOfOneNameAreOneProperty) {
    auto m = Material::Create("M");
    m->SetFloat("_Hit", 2.75f);
    // Reading as an int drops the fraction, so 2.75 gives 2 and not 3.
    EXPECT_EQ(m->GetInt("_Hit"), 2);
    m->SetInt("_Hit", 1);
    EXPECT_EQ(m->GetFloat("_Hit"), 1.0f);
    // SetInt removes the float entry, so the name cannot hold two differing values.
    EXPECT_EQ(m->floats().count("_Hit"), 0u);
}

TEST_F(MaterialTest, RendererCopiesAreItsOwnAndLeaveTheSharedMaterialAlone) {
    auto shared = Assets::Load<Material>("material/Stone");
    MeshRenderer* a = Renderer("A", shared);
    MeshRenderer* b = Renderer("B", shared);

    auto mine = a->material();
    ASSERT_TRUE(mine);
    EXPECT_NE(mine, shared);
    mine->SetFloat("_Glow", 1);
    mine->SetColor("_Color", Color::white());
    EXPECT_FLOAT_EQ(shared->GetFloat("_Glow"), 0.25f);
    EXPECT_NEAR(shared->color.r, 128 / 255.0f, 1e-6f);

    EXPECT_EQ(a->material(), mine);          // made once
    EXPECT_EQ(a->sharedMaterial(), mine);    // and drawn from then on
    EXPECT_EQ(a->materials()[1], nullptr);   // empty slots stay empty
    EXPECT_EQ(b->sharedMaterial(), shared);  // others untouched
    EXPECT_NE(b->material(), mine);
}

TEST_F(MaterialTest, AnInstantiatedRendererMakesItsOwnCopy) {
    MeshRenderer* a = Renderer("A", Assets::Load<Material>("material/Stone"));
    auto mine = a->material();
    GameObject* copy = Object::Instantiate(a->gameObject());
    auto* b = copy->GetComponent<MeshRenderer>();
    // The clone first shares the copy that A had made; it gets its own only when material() is
    // called on it.
    EXPECT_EQ(b->sharedMaterial(), mine);
    EXPECT_NE(b->material(), mine);
}

}  // namespace
}  // namespace engine::test
