/*
 * Checks how the asset loader turns files in a content folder into sprites, and which descriptions
 * it turns down. Each test gets a scratch folder and an empty asset cache, writes small files
 * there and loads them through a "sprite/" path without an extension. The rest of that path is the
 * place under "sprites", so "sprite/ui/Frame" draws on Frame.png and Frame.json in the "ui"
 * subfolder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Asset.h"
#include "engine/ui/Sprite.h"

namespace engine::test {
namespace {

// Sprites written into a scratch content folder: a picture alone, a picture with its
// description beside it, a plain colour, and descriptions that must be refused.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from writing into, or
        // removing, each other's folder.
        dir = std::filesystem::temp_directory_path() / ("halvex-sprite-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sprites" / "ui");
        Assets::SetContentDir(dir.string());
        Assets::ClearCache();
    }
    void TearDown() override {
        Assets::ClearCache();
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary, so the file is flushed and closed before the function returns and
    // a load may follow at once.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / "sprites" / file) << text; }

    std::filesystem::path dir;
};

TEST_F(SpriteTest, ADescriptionBesideAPictureGivesItsBorderAndScale) {
    Write("ui/Frame.png", "png bytes are only read by the renderer");
    Write("ui/Frame.json", R"({"border": [40, 10, 30, 20], "pixelsPerUnit": 2})");
    // An empty file is enough, because loading only records the path. With no description the
    // border is zero and the scale 1.
    Write("ui/Icon.png", "");
    Write("Plain.json", R"({"color": "#ff000080"})");

    auto frame = Assets::Load<Sprite>("sprite/ui/Frame");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->texturePath, (dir / "sprites" / "ui" / "Frame.png").string());
    EXPECT_EQ(frame->border.x, 40);
    EXPECT_EQ(frame->border.y, 10);
    EXPECT_EQ(frame->border.z, 30);
    EXPECT_EQ(frame->border.w, 20);
    EXPECT_EQ(frame->pixelsPerUnit, 2);

    auto icon = Assets::Load<Sprite>("sprite/ui/Icon");
    EXPECT_EQ(icon->texturePath, (dir / "sprites" / "ui" / "Icon.png").string());
    EXPECT_EQ(icon->border.x + icon->border.y + icon->border.z + icon->border.w, 0);
    EXPECT_EQ(icon->pixelsPerUnit, 1);

    // A frame whose picture is missing still names it, for the renderer to report.
    Write("ui/Lost.json", R"({"border": [8, 8, 8, 8]})");
    EXPECT_EQ(Assets::Load<Sprite>("sprite/ui/Lost")->texturePath, (dir / "sprites" / "ui" / "Lost.png").string());

    auto plain = Assets::Load<Sprite>("sprite/Plain");
    EXPECT_TRUE(plain->texturePath.empty());
    // The last two hex digits are the alpha: 0x80 is 128, about 0.502 on the 0 to 1 scale.
    EXPECT_EQ(plain->color.a, 128 / 255.0f);
}

TEST_F(SpriteTest, BadDescriptionsAndMissingSpritesAreRefusedByName) {
    const std::pair<const char*, const char*> bad[] = {
        {"ShortBorder", R"({"border": [1, 2, 3]})"},
        {"NegativeBorder", R"({"border": [1, 2, -3, 4]})"},
        {"TextBorder", R"({"border": "wide"})"},
        {"ZeroScale", R"({"pixelsPerUnit": 0})"},
        {"Unknown", R"({"slice": 4})"},
    };
    for (const auto& [name, text] : bad) {
        Write(std::string(name) + ".json", text);
        try {
            Assets::Load("sprite/" + std::string(name));
            // Reached only when the load returns without throwing. It records a failure but does
            // not leave the loop, so the remaining cases still run.
            ADD_FAILURE() << name << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Assets::Load("sprite/Nowhere"), std::runtime_error);
}

}  // namespace
}  // namespace engine::test
