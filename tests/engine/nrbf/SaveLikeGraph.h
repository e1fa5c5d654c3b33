/*
 * Builds a fixed object graph in memory from the leaves up: strings and property records first,
 * then levels, chapters and their lists, and last the data object that becomes the root. Nodes are
 * created through one Graph and linked by reference, so a node has to exist before another can
 * point at it. The values are constants or come from loop counters, so repeated calls describe the
 * same content.
 */
#pragma once
// A graph shaped like the game's save record: the root data object with 14 members, the
// character properties (17 primitives), a list of 3 chapters each holding a list of levels, and
// three spell-style records. Lists carry the capacity List<T>.Add grows to, so `_items` is
// longer than `_size`. Used by the tests and the benchmark.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/nrbf/NrbfGraph.h"
#include "engine/io/nrbf/NrbfList.h"
#include "engine/io/nrbf/NrbfTypeName.h"

namespace engine::nrbf::test {

inline const std::string kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Names a type nested in DataManager. Node creation and list element types both go through here,
// so their names agree.
inline std::string ManagerType(std::string_view nested) {
    return NestedTypeName("Halvex.v1.Managers", {"DataManager", nested});
}

inline std::string PropertiesType() {
    return NestedTypeName("Halvex.v1.Characters", {"Player", "CharacterProperties"});
}

inline Graph MakeSaveLikeGraph() {
    Graph g;
    ClassNode& props = g.NewClass(PropertiesType(), kGameLibrary);
    // The C++ argument type picks the stored primitive type, so the float suffix and the explicit
    // std::int32_t are part of the data's shape.
    props.AddPrimitive("runSpeed", 6.5f)
        .AddPrimitive("jumpForce", 12.0f)
        .AddPrimitive("maxHealth", std::int32_t{100})
        .AddPrimitive("health", std::int32_t{87})
        .AddPrimitive("attack", std::int32_t{14})
        .AddPrimitive("defense", std::int32_t{9})
        .AddPrimitive("critRate", 0.15f)
        .AddPrimitive("critDamage", 1.5f)
        .AddPrimitive("coin", std::int32_t{1250})
        .AddPrimitive("exp", std::int32_t{430})
        .AddPrimitive("level", std::int32_t{7})
        .AddPrimitive("nextLevelExp", std::int32_t{600})
        .AddPrimitive("healthPotion", std::int32_t{3})
        .AddPrimitive("manaPotion", std::int32_t{2})
        .AddPrimitive("skillPoint", std::int32_t{1})
        .AddPrimitive("attackSpeed", 1.2f)
        .AddPrimitive("battlePoint", std::int32_t{5120});

    // Element types for the lists below. They must name the same class and library as the nodes
    // put into those lists.
    TypeSpec chapterType = TypeSpec::Class(ManagerType("Chapter"), kGameLibrary);
    TypeSpec levelType = TypeSpec::Class(ManagerType("Level"), kGameLibrary);
    std::vector<Value> chapters;
    // Uneven counts, 10 levels in total, so the level lists differ in length.
    const int levelCounts[] = {3, 4, 3};
    for (int c = 0; c < 3; ++c) {
        // One string node is shared by the chapter and all its levels, which puts repeated
        // references into the graph. This reference stays in use while more nodes are created.
        StringNode& chapterName = g.NewString("Chapter" + std::to_string(c + 1));
        std::vector<Value> levels;
        for (int l = 0; l < levelCounts[c]; ++l) {
            // The last level has no next level and names the next chapter instead. In chapter 1
            // the third level gets a null nextLevelName and "Chapter2"; in chapter 3 the last
            // level gets null for both.
            bool last = l + 1 == levelCounts[c];
            ClassNode& level = g.NewClass(ManagerType("Level"), kGameLibrary);
            // For c = 1 and l = 1 this gives "Chapter2-2", next "Chapter2-3", starCounts 1 and
            // unlock false. The first chapter is unlocked throughout, later ones only at their
            // first level.
            level.AddString("levelName", &g.NewString(chapterName.text + "-" + std::to_string(l + 1)))
                .AddString("nextLevelName",
                           last ? nullptr : &g.NewString(chapterName.text + "-" + std::to_string(l + 2)))
                .AddString("nextChapterName", last && c < 2 ? &g.NewString("Chapter" + std::to_string(c + 2)) : nullptr)
                .AddString("chapterName", &chapterName)
                .AddPrimitive("starCounts", std::int32_t{l % 4})
                .AddPrimitive("unlock", l == 0 || c == 0);
            levels.emplace_back(level);
        }
        ClassNode& levelList = MakeList(g, levelType, levels);
        ClassNode& chapter = g.NewClass(ManagerType("Chapter"), kGameLibrary);
        // Prices come out as 0, 500 and 1000. Only the first chapter is unlocked, while flagUnlock
        // is set for the first two.
        chapter.AddString("chapterName", &chapterName)
            .AddObject("levels", levelList)
            .AddPrimitive("unlock", c == 0)
            .AddPrimitive("flagUnlock", c < 2)
            .AddPrimitive("price", std::int32_t{500 * c});
        chapters.emplace_back(chapter);
    }
    ClassNode& chapterList = MakeList(g, chapterType, chapters);

    ClassNode& data = g.NewClass(ManagerType("Data"), kGameLibrary);
    // Eleven members are added here and the loop below appends the three style records, which
    // makes 14.
    data.AddObject("playerProperties", props)
        .AddObject("chapters", chapterList)
        .AddPrimitive("shadow", true)
        .AddPrimitive("music", true)
        .AddPrimitive("fog", false)
        .AddPrimitive("resoValue", std::int32_t{2})
        .AddPrimitive("shadowResoValue", std::int32_t{1})
        .AddPrimitive("tokenAmount", std::int32_t{40})
        .AddPrimitive("spell1StyleIndex", std::int32_t{0})
        .AddPrimitive("spell2StyleIndex", std::int32_t{1})
        .AddPrimitive("spell3StyleIndex", std::int32_t{2});
    // Counts from 1 because s is part of the member name. For s = 2 the record has style1 and
    // style2 set, style3 clear, and costs 0, 200 and 500.
    for (int s = 1; s <= 3; ++s) {
        ClassNode& style = g.NewClass(ManagerType("SpellStyle"), kGameLibrary);
        style.AddPrimitive("style1", true)
            .AddPrimitive("style2", s > 1)
            .AddPrimitive("style3", s > 2)
            .AddPrimitive("style1Cost", std::int32_t{0})
            .AddPrimitive("style2Cost", std::int32_t{100 * s})
            .AddPrimitive("style3Cost", std::int32_t{250 * s});
        data.AddObject("spell" + std::to_string(s) + "Style", style);
    }
    g.SetRoot(data);
    return g;
}

}  // namespace engine::nrbf::test
