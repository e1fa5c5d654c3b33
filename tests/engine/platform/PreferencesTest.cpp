/*
 * Checks that preferences survive a trip through their text file, that each key holds one typed
 * value, and that damaged files are set aside. The file has a header line, then one line per entry
 * with type, key and value separated by tabs, then a closing `end` line. Reading is put off until
 * first use, so tests can change the file after building the object. Reloading is checked with a
 * second object on the same path, which has to take its values from disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlatformTestSupport.h"
#include "engine/platform/Preferences.h"

namespace engine::test {
namespace {

TEST(Preferences, ValuesSurviveSaveAndReload) {
    ScratchDir scratch;
    // Holds the characters that separate fields and lines in the file, the backslash used for
    // escapes, and two bytes that are not valid UTF-8. It serves as key and value, so both need
    // escaping.
    const std::string awkward = "tab\there\nnew line\r\\back\\slash \xff\xfe end";
    {
        // The folder `sub` does not exist yet; Save has to create it.
        Preferences prefs(scratch / "sub/prefs.txt");
        prefs.SetInt("index", 6);
        prefs.SetInt("min", std::numeric_limits<int>::min());
        prefs.SetFloat("volume", 0.1f);
        // The smallest positive float is lost if the text form has too few digits or rounds to
        // zero, and the next line covers a value that has no digits at all.
        prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs.SetFloat("infinite", -std::numeric_limits<float>::infinity());
        prefs.SetString("date", "3/1/2026");
        prefs.SetString(awkward, awkward);
        prefs.SetString("", "");
        ASSERT_TRUE(prefs.Save());
    }
    Preferences again(scratch / "sub/prefs.txt");
    EXPECT_EQ(again.GetInt("index"), 6);
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetFloat("volume"), 0.1f);
    EXPECT_EQ(again.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(again.GetFloat("infinite"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(again.GetString("date"), "3/1/2026");
    EXPECT_EQ(again.GetString(awkward), awkward);
    EXPECT_TRUE(again.HasKey(""));
}

TEST(Preferences, KeysHoldOneTypeAndGettersFallBackToTheirDefaults) {
    ScratchDir scratch;
    Preferences prefs(scratch / "prefs.txt");
    EXPECT_EQ(prefs.GetInt("index"), 0);
    EXPECT_EQ(prefs.GetString("date", "none"), "none");
    prefs.SetInt("key", 3);
    // A getter of another type returns its default; it does not convert 3 to 3.0.
    EXPECT_EQ(prefs.GetFloat("key", 1.5f), 1.5f) << "an int key is no float";
    EXPECT_EQ(prefs.GetString("key", "x"), "x");
    prefs.SetString("key", "three");
    EXPECT_EQ(prefs.GetInt("key", -1), -1) << "setting another type replaces the value";
    EXPECT_EQ(prefs.GetString("key"), "three");
    prefs.SetInt("other", 1);
    prefs.DeleteKey("key");
    EXPECT_FALSE(prefs.HasKey("key"));
    EXPECT_TRUE(prefs.HasKey("other"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("other"));
}

TEST(Preferences, FileIsReadOnFirstUseAndSaveKeepsWhatWasNotTouched) {
    ScratchDir scratch;
    Preferences writer(scratch / "prefs.txt");
    writer.SetInt("index", 4);
    writer.SetString("date", "1/2/2026");
    ASSERT_TRUE(writer.Save());

    Preferences lazy(scratch / "prefs.txt");
    // Replaces the saved 4 after `lazy` was built; reading in the constructor would yield 4 below.
    Spit(scratch / "prefs.txt", "halvex-preferences 1\nint\tindex\t5\nend\n");
    EXPECT_EQ(lazy.GetInt("index"), 5) << "the file is read at first use, not at construction";

    Preferences untouched(scratch / "prefs.txt");
    // Nothing was read or set on this object, so a Save that wrote its contents as they stand
    // would wipe the file.
    ASSERT_TRUE(untouched.Save());
    EXPECT_EQ(Preferences(scratch / "prefs.txt").GetInt("index"), 5);
}

TEST(Preferences, UnreadableFileIsKeptAsideLoggedAndTreatedAsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each file breaks one rule of the format. The closing `end` line is what exposes a file cut
    // off after a complete entry. 4294967296 is 2 to the power 32, which a careless conversion to
    // a 32-bit int would turn into 0.
    const Case cases[] = {
        {"not a preferences file", "{\"index\": 3}"},
        {"empty file", ""},
        {"cut short", "halvex-preferences 1\nint\tindex\t3\n"},
        {"cut inside a line", "halvex-preferences 1\nint\tindex\t3"},
        {"int out of range", "halvex-preferences 1\nint\tindex\t4294967296\nend\n"},
        {"trailing junk after a number", "halvex-preferences 1\nint\tindex\t3x\nend\n"},
        {"bad float", "halvex-preferences 1\nfloat\tv\t\nend\n"},
        {"unknown type", "halvex-preferences 1\nbool\tv\ttrue\nend\n"},
        {"missing field", "halvex-preferences 1\nstring\tv\nend\n"},
        {"bad escape", "halvex-preferences 1\nstring\tv\t\\q\nend\n"},
        {"duplicate key", "halvex-preferences 1\nint\tv\t1\nint\tv\t2\nend\n"},
        {"text after end", "halvex-preferences 1\nend\nint\tv\t1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        Spit(scratch / "prefs.txt", c.bytes);
        LogCapture log;
        Preferences prefs(scratch / "prefs.txt");
        // This first use triggers the load. Entries before the damage are dropped as well: in the
        // duplicate case the first `v` is valid, yet it is absent.
        EXPECT_FALSE(prefs.HasKey("index"));
        EXPECT_FALSE(prefs.HasKey("v"));
        // One message for two lookups shows that the failed load is not repeated.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("prefs.txt.bad"), std::string::npos) << log.lines[0];
        // The damaged file is preserved byte for byte, so its contents can still be recovered by
        // hand.
        EXPECT_EQ(Slurp(scratch / "prefs.txt.bad"), c.bytes);

        // After the damaged file is set aside, the same object can save normally to the original
        // path.
        prefs.SetInt("index", 2);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Preferences(scratch / "prefs.txt").GetInt("index"), 2);
    }
}

TEST(Preferences, SaveThatCannotWriteReportsFailure) {
    ScratchDir scratch;
    // A regular file stands where the folder would have to be, so the path cannot be created
    // whatever the user's permissions.
    Spit(scratch / "file", "in the way");
    LogCapture log;
    Preferences prefs(scratch / "file/prefs.txt");
    prefs.SetInt("index", 1);
    EXPECT_FALSE(prefs.Save());
    // The single message comes from Save; finding no file to load is normal and logs nothing.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("not saved"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace engine::test
