/*
 * Checks the save file as a binary object graph and as game data. One test saves, then reads the
 * raw graph to fix the type names, member order and member types, and saves the loaded data again
 * to compare bytes. Another builds a graph by hand in the layout .NET uses and loads it through
 * the data manager. The last feeds in well-formed graphs with a needed part absent and expects the
 * configured data to stay. A file has to be in place before the world's `Start`, because that is
 * when it is loaded.
 */
#include <gtest/gtest.h>

#include "ManagersTestSupport.h"
#include "engine/io/nrbf/NrbfGraph.h"
#include "engine/io/nrbf/NrbfList.h"
#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfWriter.h"

namespace Halvex::v1::Managers::test {
namespace {

using namespace engine::nrbf;

// These names are compared as text with the type names in the stream, so each character counts.
// The `+` joins a nested class to the class that holds it.
const std::string kData = "Halvex.v1.Managers.DataManager+Data";
const std::string kProps = "Halvex.v1.Characters.Player+CharacterProperties";
const std::string kChapter = "Halvex.v1.Managers.DataManager+Chapter";
const std::string kLevel = "Halvex.v1.Managers.DataManager+Level";
const std::string kStyle = "Halvex.v1.Managers.DataManager+SpellStyle";

// The element's library is part of the list's own type name: type `T` in library `L` gives
// ``System.Collections.Generic.List`1[[T, L]]``. A list from another library therefore has another
// name, even with the same elements.
std::string ListOf(const std::string& type, const std::string& library) {
    return "System.Collections.Generic.List`1[[" + type + ", " + library + "]]";
}

Graph ReadGraph(const std::filesystem::path& p) {
    // The reader wants unsigned bytes, so the string's buffer is viewed as such without a copy;
    // the string has to live until `Read` returns.
    std::string bytes = Slurp(p);
    return Read(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Member names and type descriptions of a class object, in stream order.
std::vector<std::string> Members(const ClassNode& c) {
    std::vector<std::string> out;
    for (size_t i = 0; i < c.MemberCount(); ++i) out.push_back(c.Member(i).name + ":" + c.Member(i).type.Describe());
    return out;
}

TEST(SaveFile, IsTheDataGraphWithTheRecordsMembersInDeclaredOrder) {
    DataManagerWorld w;
    w.Start();
    Graph g = ReadGraph(w.SaveFile());
    const std::string lib = engine::kSaveLibrary;
    const ClassNode& root = g.RootClass(kData);
    EXPECT_EQ(root.Library(), lib);

    // Expected types are described by the same `Describe` that `Members` uses on the file, so the
    // comparison does not depend on how a description is worded.
    auto cls = [&](const std::string& t) { return TypeSpec::Class(t, lib).Describe(); };
    auto prim = [](PrimitiveType t) { return TypeSpec::Primitive(t).Describe(); };
    const std::string b = prim(PrimitiveType::Boolean), i = prim(PrimitiveType::Int32), f = prim(PrimitiveType::Single);
    const std::string s = TypeSpec::String().Describe();
    // Comparing whole vectors catches a member that is added, dropped, renamed, moved or given
    // another type. A change to the record's declaration that alters its saved layout has to be
    // matched here.
    EXPECT_EQ(
        Members(root),
        (std::vector<std::string>{
            "playerProperties:" + cls(kProps), "chapters:" + TypeSpec::SystemClass(ListOf(kChapter, lib)).Describe(),
            "shadow:" + b, "music:" + b, "fog:" + b, "resoValue:" + i, "shadowResoValue:" + i, "tokenAmount:" + i,
            "spell1StyleIndex:" + i, "spell2StyleIndex:" + i, "spell3StyleIndex:" + i, "spell1Style:" + cls(kStyle),
            "spell2Style:" + cls(kStyle), "spell3Style:" + cls(kStyle)}));

    const ClassNode* props = root.GetClass("playerProperties", kProps);
    ASSERT_TRUE(props);
    EXPECT_EQ(Members(*props), (std::vector<std::string>{
                                   "runSpeed:" + f, "lookSpeed:" + f, "pullSpeed:" + f, "mana:" + f,
                                   "attackExitTime:" + f, "doDamageTime:" + f, "level:" + i, "nextExp:" + f, "exp:" + f,
                                   "manaPortionAmount:" + i, "healthPortionAmount:" + i, "maxHealth:" + f,
                                   "maxMana:" + f, "baseDamage:" + i, "coin:" + i, "gen:" + i, "battlePoint:" + i}));

    const ClassNode* chapterList = root.GetClass("chapters", ListOf(kChapter, lib));
    ASSERT_TRUE(chapterList);
    // The list is stored as an ordinary object with the three fields of .NET's own `List`, not as
    // a bare array, so the names and their order matter to a .NET reader.
    ASSERT_EQ(chapterList->MemberCount(), 3u);
    EXPECT_EQ(chapterList->Member(0).name, "_items");
    EXPECT_EQ(chapterList->Member(1).name, "_size");
    EXPECT_EQ(chapterList->Member(2).name, "_version");
    ListView chapters = ReadList(*chapterList, kChapter);
    ASSERT_EQ(chapters.size, 3);
    const ClassNode* chapter = chapters.Elements()[0].AsClass();
    ASSERT_TRUE(chapter);
    EXPECT_EQ(
        Members(*chapter),
        (std::vector<std::string>{"chapterName:" + s, "levels:" + TypeSpec::SystemClass(ListOf(kLevel, lib)).Describe(),
                                  "unlock:" + b, "flagUnlock:" + b, "price:" + i}));
    // The levels are a list inside each chapter, stored in the same three-field form, so the same
    // helper unpacks them.
    ListView levels = ReadList(*chapter->GetClass("levels"), kLevel);
    ASSERT_EQ(levels.size, 2);
    EXPECT_EQ(Members(*levels.Elements()[0].AsClass()),
              (std::vector<std::string>{"levelName:" + s, "nextLevelName:" + s, "nextChapterName:" + s,
                                        "chapterName:" + s, "starCounts:" + i, "unlock:" + b}));
    EXPECT_EQ(Members(*root.GetClass("spell3Style", kStyle)),
              (std::vector<std::string>{"style1:" + b, "style2:" + b, "style3:" + b, "style1Cost:" + i,
                                        "style2Cost:" + i, "style3Cost:" + i}));

    // Read back, the data is the same: saving it again gives the same bytes.
    Data back = ReadSave(w.SaveFile());
    // Comparing bytes covers every stored member at once: a value that the loader dropped or
    // changed would come out differently in the second save.
    std::vector<uint8_t> again = engine::SaveRecord(back);
    EXPECT_EQ(std::string(again.begin(), again.end()), Slurp(w.SaveFile()));
    // One known value from deep in the graph shows that the matching bytes hold real content and
    // not two equally empty records.
    EXPECT_EQ(back.chapters[2]->levels[0]->nextLevelName, "C2");
}

// A save laid out as .NET writes one: another library name, strings shared between records,
// null strings, and lists whose `_items` arrays are longer than the lists.
std::vector<uint8_t> DotNetSave() {
    // The loader has to match types by their names whatever library they are filed under, so this
    // name differs from the one the game's own saves carry.
    const std::string lib = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    Graph g;
    ClassNode& props = g.NewClass(kProps, lib);
    // The values are picked to be recognisable after loading: 6400 coins, for example, cannot be
    // mistaken for the 555 that remain when a file is refused.
    props.AddPrimitive("runSpeed", 6.5f)
        .AddPrimitive("lookSpeed", 40.0f)
        .AddPrimitive("pullSpeed", 2.0f)
        .AddPrimitive("mana", 812.5f)
        .AddPrimitive("attackExitTime", 0.6f)
        .AddPrimitive("doDamageTime", 0.4f)
        .AddPrimitive("level", std::int32_t{4})
        .AddPrimitive("nextExp", 80.0f)
        .AddPrimitive("exp", 12.0f)
        .AddPrimitive("manaPortionAmount", std::int32_t{3})
        .AddPrimitive("healthPortionAmount", std::int32_t{5})
        .AddPrimitive("maxHealth", 1200.0f)
        .AddPrimitive("maxMana", 1000.0f)
        .AddPrimitive("baseDamage", std::int32_t{31})
        .AddPrimitive("coin", std::int32_t{6400})
        .AddPrimitive("gen", std::int32_t{14})
        .AddPrimitive("battlePoint", std::int32_t{2});

    std::vector<Value> chapters;
    const char* names[] = {"Valley", "Highlands", "Ruins"};
    for (int c = 0; c < 3; ++c) {
        // One string node serves the chapter and both of its levels, so the loader has to resolve
        // references to a string it has already met. The reference is used while more nodes are
        // added to `g`, so it relies on nodes staying where they are.
        StringNode& chapterName = g.NewString(names[c]);
        std::vector<Value> levels;
        for (int l = 0; l < 2; ++l) {
            ClassNode& level = g.NewClass(kLevel, lib);
            // Level 0 names its successor and has no next chapter; level 1 has no next level and
            // names the next chapter, except in the last one. So "Valley0" leads to "Valley1",
            // "Valley1" leads to "Highlands", and "Ruins1" has null for both.
            level.AddString("levelName", &g.NewString(std::string(names[c]) + std::to_string(l)))
                .AddString("nextLevelName", l == 0 ? &g.NewString(std::string(names[c]) + "1") : nullptr)
                .AddString("nextChapterName", l == 1 && c < 2 ? &g.NewString(names[c + 1]) : nullptr)
                .AddString("chapterName", &chapterName)
                .AddPrimitive("starCounts", std::int32_t{c == 0 ? 3 : 0})
                .AddPrimitive("unlock", c == 0);
            levels.emplace_back(level);
        }
        ClassNode& chapter = g.NewClass(kChapter, lib);
        // The flags differ by chapter so that a mix-up shows: the first two are unlocked, only the
        // second has `flagUnlock`, and the prices are 0, 5000 and 10000.
        chapter.AddString("chapterName", &chapterName)
            .AddObject("levels", MakeList(g, TypeSpec::Class(kLevel, lib), levels))
            .AddPrimitive("unlock", c < 2)
            .AddPrimitive("flagUnlock", c == 1)
            .AddPrimitive("price", std::int32_t{5000 * c});
        chapters.emplace_back(chapter);
    }
    // Three chapters sit in an array of eight, leaving five spare slots that the loader has to
    // ignore by going by the list's size.
    ClassNode& chapterList =
        MakeList(g, TypeSpec::Class(kChapter, lib), chapters, ListOptions{.capacity = 8, .version = 5});

    ClassNode& data = g.NewClass(kData, lib);
    data.AddObject("playerProperties", props)
        .AddObject("chapters", chapterList)
        .AddPrimitive("shadow", true)
        .AddPrimitive("music", false)
        .AddPrimitive("fog", true)
        .AddPrimitive("resoValue", std::int32_t{1})
        .AddPrimitive("shadowResoValue", std::int32_t{2})
        .AddPrimitive("tokenAmount", std::int32_t{9})
        .AddPrimitive("spell1StyleIndex", std::int32_t{2})
        .AddPrimitive("spell2StyleIndex", std::int32_t{1})
        .AddPrimitive("spell3StyleIndex", std::int32_t{3});
    // Only the second spell lacks `style2` and only the third has `style3`, so styles attached to
    // the wrong spell would be noticed.
    for (int s = 1; s <= 3; ++s) {
        ClassNode& style = g.NewClass(kStyle, lib);
        style.AddPrimitive("style1", true)
            .AddPrimitive("style2", s != 2)
            .AddPrimitive("style3", s == 3)
            .AddPrimitive("style1Cost", std::int32_t{0})
            .AddPrimitive("style2Cost", std::int32_t{1500})
            .AddPrimitive("style3Cost", std::int32_t{3000});
        data.AddObject("spell" + std::to_string(s) + "Style", style);
    }
    // The root has to be set before writing, since it is the object from which the loader starts.
    g.SetRoot(data);
    return Write(g);
}

TEST(SaveFile, ASaveLaidOutAsDotNetWritesItLoads) {
    DataManagerWorld w;
    std::vector<uint8_t> bytes = DotNetSave();
    Spit(w.SaveFile(), std::string(bytes.begin(), bytes.end()));
    // Makes sure the file really has the spare slots; without them the test would pass and prove
    // nothing about lists longer than their contents.
    ASSERT_EQ(ReadList(*Read(bytes).RootClass(kData).GetClass("chapters")).items->elements.size(), 8u);
    w.Start();
    EXPECT_TRUE(LinesInOrder(w.Lines(), {"Data loaded from"}));

    const Data& d = *w.dm->data;
    EXPECT_FLOAT_EQ(d.playerProperties->mana, 812.5f);
    EXPECT_EQ(d.playerProperties->coin, 6400);
    EXPECT_EQ(d.playerProperties->battlePoint, 2);
    // Three chapters, not eight: the spare slots have not become null or empty chapters.
    ASSERT_EQ(d.chapters.size(), 3u);
    EXPECT_EQ(d.chapters[1]->chapterName, "Highlands");
    EXPECT_EQ(d.chapters[2]->price, 10000);
    EXPECT_TRUE(d.chapters[1]->flagUnlock);
    ASSERT_EQ(d.chapters[0]->levels.size(), 2u);
    EXPECT_EQ(d.chapters[0]->levels[0]->nextLevelName, "Valley1");
    EXPECT_EQ(d.chapters[0]->levels[1]->nextLevelName, "");  // a null string reads as empty
    EXPECT_EQ(d.chapters[0]->levels[1]->nextChapterName, "Highlands");
    EXPECT_EQ(d.chapters[2]->levels[1]->chapterName, "Ruins");
    EXPECT_EQ(d.chapters[0]->levels[1]->starCounts, 3);
    EXPECT_FALSE(d.music);
    EXPECT_EQ(d.tokenAmount, 9);
    EXPECT_EQ(d.spell3StyleIndex, 3);
    EXPECT_TRUE(d.spell3Style->style3);
    EXPECT_FALSE(d.spell2Style->style2);
}

TEST(SaveFile, FilesThatAreNotCompleteGameDataAreRefused) {
    // This graph is valid in itself and its root is a type the game knows, so it can be refused
    // only for being the wrong kind of root.
    Graph other;
    other.SetRoot(other.NewClass(kChapter, "Other"));
    std::vector<uint8_t> otherRoot = Write(other);
    // Each damaged record starts from its own call to `ConfiguredData` and has a single null put
    // in, so each case fails for one reason.
    Data noStats = *ConfiguredData();
    noStats.playerProperties = nullptr;
    Data emptyChapter = *ConfiguredData();
    emptyChapter.chapters.push_back(nullptr);
    Data emptyLevel = *ConfiguredData();
    emptyLevel.chapters[1]->levels.push_back(nullptr);
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"another root type", otherRoot},
        {"no hero stats", engine::SaveRecord(noStats)},
        {"a null chapter", engine::SaveRecord(emptyChapter)},
        {"a null level", engine::SaveRecord(emptyLevel)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A new world for each case gives it an empty log and its own data, so the line count
        // below belongs to this file alone.
        DataManagerWorld w;
        Spit(w.SaveFile(), std::string(bytes.begin(), bytes.end()));
        w.Start();
        ASSERT_EQ(w.Lines().size(), 2u);
        // Only the fixed start of the message is compared; the reason after it differs from case
        // to case.
        EXPECT_NE(w.Lines()[1].find("Cannot load data from file !!  [Reason] "), std::string::npos);
        // A refused file must not be taken over in part. The null-chapter file, for instance, has
        // one chapter more than the configured data, so a count of three shows that none of its
        // list was kept.
        EXPECT_EQ(w.dm->data->playerProperties->coin, 555);
        EXPECT_EQ(w.dm->data->chapters.size(), 3u);
    }
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
