/*
 * Checks that records survive SaveRecord followed by LoadRecord, and that streams which do not fit
 * them are refused with NrbfError. Four small records are registered first, and the tests below
 * share them. A stream comes either from SaveRecord on Sample(), sometimes with its root rebuilt
 * by Spoiled, or from an nrbf::Graph assembled by hand and turned into bytes by nrbf::Write. The
 * hand-built graphs repeat the registered names and each member of the records, so a field added
 * to or renamed in a record must be changed there as well.
 */
#include <gtest/gtest.h>

#include "engine/io/SaveGraph.h"
#include "engine/io/nrbf/NrbfError.h"
#include "engine/io/nrbf/NrbfGraph.h"
#include "engine/io/nrbf/NrbfList.h"
#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfWriter.h"

namespace engine {
namespace {

// A small cousin of the game's save data: a shared stats record, a list of shared chapters with
// lists of levels, and a by-value record.
struct Stats {
    HALVEX_RECORD(Stats)
    float speed = 0;
    int coin = 0;
};
HALVEX_REGISTER_RECORD(Stats, "Save.Stats") {
    // The full name is what the stream carries as the class name; the graphs built by hand below
    // must use exactly this text.
    t.FullName("Test.Save+Stats");
    HALVEX_FIELDS(speed, coin);
}

struct Level {
    HALVEX_RECORD(Level)
    std::string levelName;
    int starCounts = 0;
    bool unlock = false;
};
HALVEX_REGISTER_RECORD(Level, "Save.Level") {
    t.FullName("Test.Save+Level");
    HALVEX_FIELDS(levelName, starCounts, unlock);
}

struct Chapter {
    HALVEX_RECORD(Chapter)
    std::string chapterName;
    // The list itself is held by value while its items are shared: two chapters can point to the
    // same Level, but each has its own vector of pointers. The size limit test depends on this
    // difference.
    std::vector<std::shared_ptr<Level>> levels;
};
HALVEX_REGISTER_RECORD(Chapter, "Save.Chapter") {
    t.FullName("Test.Save+Chapter");
    HALVEX_FIELDS(chapterName, levels);
}

// Holds one case of each kind of reference. stats exists from the start, so Sample can write
// through it at once, while again and none start null: again takes a second reference to an object
// already used, and none stays null.
struct Root {
    HALVEX_RECORD(Root)
    std::shared_ptr<Stats> stats = std::make_shared<Stats>();
    std::vector<std::shared_ptr<Chapter>> chapters;
    bool music = false;
    std::shared_ptr<Stats> again;
    std::shared_ptr<Stats> none;
};
HALVEX_REGISTER_RECORD(Root, "Save.Root") {
    t.FullName("Test.Save+Root");
    // This order is also the order of the members in the stream, which the round trip test checks
    // by index.
    HALVEX_FIELDS(stats, chapters, music, again, none);
}

// Builds two chapters of three levels in which each value follows from its position. Level l of
// chapter c has l stars and is unlocked only when l is 0, so chapter 1, level 2 is "C1L2" with 2
// stars and still locked.
Root Sample() {
    Root r;
    r.stats->speed = 6.5f;
    r.stats->coin = 2300;
    // The same object, not an equal copy, so that the stream has a shared reference to keep.
    r.again = r.stats;
    r.music = true;
    for (int c = 0; c < 2; ++c) {
        auto ch = std::make_shared<Chapter>();
        ch->chapterName = "C" + std::to_string(c);
        for (int l = 0; l < 3; ++l) {
            auto lv = std::make_shared<Level>();
            lv->levelName = ch->chapterName + "L" + std::to_string(l);
            lv->starCounts = l;
            lv->unlock = l == 0;
            ch->levels.push_back(lv);
        }
        r.chapters.push_back(ch);
    }
    return r;
}

TEST(SaveGraph, RoundTripKeepsValuesOrderAndSharing) {
    Root in = Sample();
    std::vector<uint8_t> bytes = SaveRecord(in);
    Root out;
    LoadRecord(bytes, out);
    EXPECT_FLOAT_EQ(out.stats->speed, 6.5f);
    EXPECT_EQ(out.stats->coin, 2300);
    // Compares addresses, because two separate records with equal values would pass a check on the
    // fields and still have lost the sharing.
    EXPECT_EQ(out.again.get(), out.stats.get());
    EXPECT_EQ(out.none, nullptr);
    // Must be an ASSERT: the next lines index into chapters and would read out of bounds if it
    // were shorter.
    ASSERT_EQ(out.chapters.size(), 2u);
    EXPECT_EQ(out.chapters[1]->levels[2]->levelName, "C1L2");
    EXPECT_EQ(out.chapters[1]->levels[2]->starCounts, 2);
    EXPECT_TRUE(out.chapters[0]->levels[0]->unlock);

    // The stream itself: the root's members in declared order with the generic list for lists.
    nrbf::Graph g = nrbf::Read(bytes);
    const nrbf::ClassNode& root = g.RootClass("Test.Save+Root");
    ASSERT_EQ(root.MemberCount(), 5u);
    EXPECT_EQ(root.Member(0).name, "stats");
    EXPECT_EQ(root.Member(1).name, "chapters");
    EXPECT_EQ(root.Library(), kSaveLibrary);
    // The list's type name embeds the full name and the library of its item type, so changing
    // either one changes this name too.
    EXPECT_EQ(root.GetClass("chapters")->TypeName(),
              "System.Collections.Generic.List`1[[Test.Save+Chapter, " + std::string(kSaveLibrary) + "]]");
}

TEST(SaveGraph, ReadsListsWhoseItemsArrayIsLongerThanTheList) {
    // Laid out as .NET writes a List<T> that grew: capacity 4, three chapters, another library.
    const std::string lib = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    nrbf::Graph g;
    // One node, used below for both stats and again, which is what lets the last check expect a
    // single loaded object.
    auto& stats = g.NewClass("Test.Save+Stats", lib);
    stats.AddPrimitive("speed", 1.5f).AddPrimitive("coin", std::int32_t{7});
    std::vector<nrbf::Value> chapters;
    for (int i = 0; i < 3; ++i) {
        auto& ch = g.NewClass("Test.Save+Chapter", lib);
        ch.AddString("chapterName", &g.NewString("K" + std::to_string(i)));
        auto& levels = nrbf::MakeList(g, nrbf::TypeSpec::Class("Test.Save+Level", lib), {});
        ch.Add("levels", nrbf::TypeSpec::SystemClass(levels.TypeName()), &levels);
        chapters.push_back(&ch);
    }
    nrbf::ListOptions opt;
    // Three chapters in an items array of four leave one spare slot. The loaded size must be 3, so
    // the list's own count decides and the spare slot does not become a null chapter.
    opt.capacity = 4;
    auto& list = nrbf::MakeList(g, nrbf::TypeSpec::Class("Test.Save+Chapter", lib), chapters, opt);
    auto& root = g.NewClass("Test.Save+Root", lib);
    root.AddObject("stats", stats);
    root.Add("chapters", nrbf::TypeSpec::SystemClass(list.TypeName()), &list);
    root.AddPrimitive("music", false);
    root.Add("again", nrbf::TypeSpec::Class("Test.Save+Stats", lib), &stats);
    // A null member is still added, with its declared type. Leaving a member out is an error, as
    // the "member missing" case further down shows for music.
    root.Add("none", nrbf::TypeSpec::Class("Test.Save+Stats", lib), nullptr);
    g.SetRoot(root);
    Root out;
    LoadRecord(nrbf::Write(g), out);
    ASSERT_EQ(out.chapters.size(), 3u);
    EXPECT_EQ(out.chapters[2]->chapterName, "K2");
    EXPECT_EQ(out.stats->coin, 7);
    EXPECT_EQ(out.again, out.stats);
}

// Chapters that all share one list of levels, and levels that all share one long name: the
// stream stays small while a bound copy of it would not.
std::vector<uint8_t> SharedTooOften(int chapters, int levels, size_t nameBytes) {
    const std::string lib = kSaveLibrary;
    nrbf::Graph g;
    auto& stats = g.NewClass("Test.Save+Stats", lib);
    stats.AddPrimitive("speed", 1.5f).AddPrimitive("coin", std::int32_t{7});
    // One string node that the levels and chapters all refer to, so its bytes are in the stream
    // once. Each bound name is a std::string with its own copy.
    auto& name = g.NewString(std::string(nameBytes, 'n'));
    std::vector<nrbf::Value> items;
    for (int i = 0; i < levels; ++i) {
        auto& level = g.NewClass("Test.Save+Level", lib);
        level.AddString("levelName", &name).AddPrimitive("starCounts", std::int32_t{1}).AddPrimitive("unlock", true);
        items.push_back(&level);
    }
    // Likewise one list node placed under every chapter. Once bound, each chapter gets its own
    // vector, so the number of pointers is chapters times levels.
    auto& levelList = nrbf::MakeList(g, nrbf::TypeSpec::Class("Test.Save+Level", lib), items);
    std::vector<nrbf::Value> chapterItems;
    for (int i = 0; i < chapters; ++i) {
        auto& ch = g.NewClass("Test.Save+Chapter", lib);
        ch.AddString("chapterName", &name);
        ch.Add("levels", nrbf::TypeSpec::SystemClass(levelList.TypeName()), &levelList);
        chapterItems.push_back(&ch);
    }
    auto& list = nrbf::MakeList(g, nrbf::TypeSpec::Class("Test.Save+Chapter", lib), chapterItems);
    auto& root = g.NewClass("Test.Save+Root", lib);
    root.AddObject("stats", stats);
    root.Add("chapters", nrbf::TypeSpec::SystemClass(list.TypeName()), &list);
    root.AddPrimitive("music", false);
    root.Add("again", nrbf::TypeSpec::Class("Test.Save+Stats", lib), &stats);
    root.Add("none", nrbf::TypeSpec::Class("Test.Save+Stats", lib), nullptr);
    g.SetRoot(root);
    return nrbf::Write(g);
}

TEST(SaveGraph, BindingStaysProportionalToTheStream) {
    // Shared levels stay shared, so a few chapters over one list bind as they are.
    Root few;
    // Three chapters over four levels bind to 12 pointers but only four Level objects, which stays
    // within the limit.
    LoadRecord(SharedTooOften(3, 4, 10), few);
    ASSERT_EQ(few.chapters.size(), 3u);
    EXPECT_EQ(few.chapters[0]->levels[3], few.chapters[2]->levels[3]);

    struct Case {
        const char* what;
        int chapters, levels;
        size_t nameBytes;
    };
    // The first case would bind to 4000 x 4000 = 16 million pointers. The second would copy 64 KiB
    // into 2001 names, about 131 MB. At 16 times the size, a stream under 400,000 bytes may bind
    // to less than 6.4 million bytes, so both are far over.
    for (const Case& c : {Case{"a list shared by 4000 chapters", 4000, 4000, 1},
                          Case{"a 64 KiB name used by 2000 fields", 2000, 1, 64 << 10}}) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = SharedTooOften(c.chapters, c.levels, c.nameBytes);
        // Shows that the input itself is small, so the refusal has to come from how much it grows
        // when bound.
        EXPECT_LT(bytes.size(), 400'000u);
        Root out;
        try {
            LoadRecord(bytes, out);
            ADD_FAILURE() << "bound";
        } catch (const nrbf::NrbfError& e) {
            // The text is checked as well as the type, since NrbfError is also thrown for other
            // kinds of refusal.
            EXPECT_NE(std::string(e.what()).find("binds to more than 16 times its size"), std::string::npos)
                << e.what();
        }
        // A refused load must leave nothing behind, not even the chapters bound before the limit
        // was reached.
        EXPECT_TRUE(out.chapters.empty());
    }
}

TEST(SaveGraph, AnObjectMetAgainWhereAnotherRecordTypeIsExpectedIsRefused) {
    // The one chapter also stands in the stats slot "again": binding it there as stats would
    // read a chapter as the wrong type.
    const std::string lib = kSaveLibrary;
    nrbf::Graph g;
    auto& stats = g.NewClass("Test.Save+Stats", lib);
    stats.AddPrimitive("speed", 1.5f).AddPrimitive("coin", std::int32_t{7});
    auto& chapter = g.NewClass("Test.Save+Chapter", lib);
    chapter.AddString("chapterName", &g.NewString("K"));
    auto& levels = nrbf::MakeList(g, nrbf::TypeSpec::Class("Test.Save+Level", lib), {});
    chapter.Add("levels", nrbf::TypeSpec::SystemClass(levels.TypeName()), &levels);
    std::vector<nrbf::Value> chapters{&chapter};
    auto& list = nrbf::MakeList(g, nrbf::TypeSpec::Class("Test.Save+Chapter", lib), chapters);
    auto& root = g.NewClass("Test.Save+Root", lib);
    root.AddObject("stats", stats);
    root.Add("chapters", nrbf::TypeSpec::SystemClass(list.TypeName()), &list);
    root.AddPrimitive("music", false);
    // The member is declared as Stats, but its value is the chapter node already listed under
    // chapters. The declaration looks right, so only a check of the object's own class can catch
    // the mismatch.
    root.Add("again", nrbf::TypeSpec::Class("Test.Save+Stats", lib), &chapter);
    root.Add("none", nrbf::TypeSpec::Class("Test.Save+Stats", lib), nullptr);
    g.SetRoot(root);
    Root out;
    try {
        LoadRecord(nrbf::Write(g), out);
        ADD_FAILURE() << "bound";
    } catch (const nrbf::NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find("expected Test.Save+Stats, found Test.Save+Chapter"), std::string::npos)
            << e.what();
    }
}

// A copy of the good stream whose root has `edit` applied to each member (name, type, value);
// returning false drops the member.
std::vector<uint8_t> Spoiled(const std::function<bool(std::string&, nrbf::TypeSpec&, nrbf::Value&)>& edit,
                             std::string rootType = "Test.Save+Root") {
    // Starts from a stream that loads and replaces only the root, so that a failure can be put
    // down to the edit.
    nrbf::Graph g = nrbf::Read(SaveRecord(Sample()));
    const nrbf::ClassNode& old = g.RootClass("Test.Save+Root");
    // The new root goes into the same graph and points to the nodes the old one used; the chapters
    // and stats are not rebuilt.
    auto& root = g.NewClass(rootType, old.Library());
    for (size_t i = 0; i < old.MemberCount(); ++i) {
        // Copies, because edit changes its arguments in place while the old root is read-only.
        std::string name = old.Member(i).name;
        nrbf::TypeSpec type = old.Member(i).type;
        nrbf::Value value = old.ValueAt(i);
        if (edit(name, type, value)) root.Add(name, type, value);
    }
    g.SetRoot(root);
    return nrbf::Write(g);
}

TEST(SaveGraph, RejectsStreamsThatDoNotFitAndLeavesTheRecordAlone) {
    using Edit = std::function<bool(std::string&, nrbf::TypeSpec&, nrbf::Value&)>;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expect;
    } cases[] = {
        {"member of another type", Spoiled([](std::string& n, nrbf::TypeSpec& t, nrbf::Value& v) {
             // The comma keeps both assignments under the if. Type and value change together, so
             // the member agrees with itself and only differs from what the record expects.
             if (n == "music") t = nrbf::TypeSpec::Primitive(nrbf::PrimitiveType::Int32), v = std::int32_t{1};
             return true;
         }),
         "Test.Save+Root.music: expected Boolean"},
        {"member missing", Spoiled([](std::string& n, nrbf::TypeSpec&, nrbf::Value&) { return n != "music"; }),
         "Test.Save+Root.music: missing"},
        {"unknown member", Spoiled([](std::string& n, nrbf::TypeSpec&, nrbf::Value&) {
             // Renaming also leaves music missing. The expected text requires the report to name
             // the unknown member.
             if (n == "music") n = "volume";
             return true;
         }),
         "volume: not a member"},
        {"root of another type",
         Spoiled(Edit([](std::string&, nrbf::TypeSpec&, nrbf::Value&) { return true; }), "Test.Other"), "Test.Other"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Root target = Sample();
        // The streams hold 2300, so 99 survives only if the load wrote nothing. stats is declared
        // before music, so binding straight into the target would have replaced it before reaching
        // the bad member.
        target.stats->coin = 99;
        try {
            LoadRecord(c.bytes, target);
            ADD_FAILURE() << "loaded";
        } catch (const nrbf::NrbfError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
        EXPECT_EQ(target.stats->coin, 99);
    }
    std::vector<uint8_t> truncated = SaveRecord(Sample());
    // Cut in the middle, the stream must fail with NrbfError rather than some other exception or a
    // partly filled record.
    truncated.resize(truncated.size() / 2);
    Root target;
    EXPECT_THROW(LoadRecord(truncated, target), nrbf::NrbfError);
}

}  // namespace
}  // namespace engine
