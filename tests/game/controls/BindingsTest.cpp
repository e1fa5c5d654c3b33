/*
 * Checks the key slot and the pad slot of each action, first through Bind on fresh Bindings and
 * then through a save and a reload by way of Preferences. Both tests take the default bindings as
 * their starting point, so a changed default can fail them. The second works on a real file in the
 * temporary folder and removes it before and after, so that nothing stored by an earlier run is
 * read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Preferences.h"
#include "game/controls/Bindings.h"

namespace Halvex::v1::test {
namespace {

using Controls::Action;
using Controls::Bindings;
using engine::KeyCode;

TEST(Bindings, RebindingSwapsWithTheActionThatHadTheKeyAndRefusesKeptKeys) {
    Bindings b;
    EXPECT_EQ(b.Get(Action::Spell1).key, KeyCode::Alpha1);
    EXPECT_EQ(b.Get(Action::Pause).pad, KeyCode::PadStart);
    ASSERT_TRUE(b.Bind(Action::Spell1, KeyCode::Q));
    EXPECT_EQ(b.Get(Action::Spell1).key, KeyCode::Q);
    EXPECT_EQ(b.Get(Action::HealthPotion).key, KeyCode::Alpha1);  // took spell 1's old key
    ASSERT_TRUE(b.Bind(Action::Spell1, KeyCode::PadA));           // a pad button fills the pad slot
    EXPECT_EQ(b.Get(Action::Spell1).key, KeyCode::Q);
    EXPECT_EQ(b.Get(Action::Spell1).pad, KeyCode::PadA);
    // Pad slots swap as key slots do: Attack had PadA and Spell1 had PadY, so each now has the
    // other's button.
    EXPECT_EQ(b.Get(Action::Attack).pad, KeyCode::PadY);
    // A refused key must also leave the old one in place, so Roll is read back after each attempt.
    for (KeyCode kept : {KeyCode::W, KeyCode::Left, KeyCode::P, KeyCode::F1, KeyCode::None, KeyCode::Count}) {
        EXPECT_FALSE(b.Bind(Action::Roll, kept));
        EXPECT_EQ(b.Get(Action::Roll).key, KeyCode::R);
    }
}

TEST(Bindings, SurviveThePreferencesAndBadStoredNamesKeepTheDefaults) {
    const auto file = std::filesystem::temp_directory_path() / "halvex-bindings-test.txt";
    std::filesystem::remove(file);
    {
        // The inner scope ends this Preferences object before another opens the file, so what is
        // loaded below has come from disk.
        engine::Preferences prefs(file);
        Bindings b;
        b.Bind(Action::Spell3, KeyCode::Z);
        b.Bind(Action::Context, KeyCode::PadBack);
        b.Save(prefs);
        ASSERT_TRUE(prefs.Save());
    }
    engine::Preferences prefs(file);
    Bindings b;
    b.Load(prefs);
    EXPECT_EQ(b.Get(Action::Spell3).key, KeyCode::Z);
    EXPECT_EQ(b.Get(Action::Context).pad, KeyCode::PadBack);
    // Unknown, kept and wrong-slot names; a key named for two actions drives only one.
    prefs.SetString("key.Roll", "NoSuchKey");
    prefs.SetString("key.Attack", "W");
    prefs.SetString("pad.Spell1", "Q");
    prefs.SetString("key.Spell2", "Z");
    b.Load(prefs);
    EXPECT_EQ(b.Get(Action::Roll).key, KeyCode::R);
    EXPECT_EQ(b.Get(Action::Attack).key, KeyCode::Space);
    EXPECT_EQ(b.Get(Action::Spell1).pad, KeyCode::PadY);
    // "Z" is now stored for both Spell2 and Spell3. The test asks only that they end up with
    // different keys, not which of them gets Z.
    EXPECT_NE(b.Get(Action::Spell2).key, b.Get(Action::Spell3).key);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace Halvex::v1::test
