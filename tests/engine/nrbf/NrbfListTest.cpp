// Type names, the generic-list helpers, and reading a save-like graph the way a binder does.
#include <gtest/gtest.h>

#include <functional>

#include "engine/io/nrbf/NrbfList.h"
#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfTypeName.h"
#include "engine/io/nrbf/NrbfWriter.h"
#include "tests/engine/nrbf/NrbfTestSupport.h"
#include "tests/engine/nrbf/SaveLikeGraph.h"

namespace engine::nrbf {
namespace {

using test::kGameLibrary;
using test::ManagerType;

// Returns the message of the NrbfError that f throws. Other exception types pass through and fail
// the test, and the fallback text contains none of the expected fragments, so a lookup that
// wrongly succeeds fails too.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const NrbfError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(NrbfTypeName, JoinsNamespaceEnclosingAndNestedClasses) {
    // A dot joins the namespace to the outermost class and a plus sign joins nested classes. With
    // an empty namespace there is no leading dot.
    EXPECT_EQ(NestedTypeName("Halvex.v1.Managers", {"DataManager", "Data"}), "Halvex.v1.Managers.DataManager+Data");
    EXPECT_EQ(NestedTypeName("", {"Outer", "Inner"}), "Outer+Inner");
    EXPECT_EQ(ListTypeName(TypeSpec::Class(ManagerType("Chapter"), kGameLibrary)),
              "System.Collections.Generic.List`1[[Halvex.v1.Managers.DataManager+Chapter, "
              "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]");
    EXPECT_EQ(ListTypeName(TypeSpec::Primitive(PrimitiveType::Int32)),
              "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
              "Culture=neutral, PublicKeyToken=b77a5c561934e089]]");

    std::string argument, library;
    // The argument is itself a generic name with brackets, commas and a library, so parsing has to
    // split at the outer level and return the inner list name whole.
    std::string nested = GenericTypeName(kListGeneric, ListTypeName(TypeSpec::String()), kCoreLibrary);
    ASSERT_TRUE(ParseGenericTypeName(nested, kListGeneric, argument, library));
    EXPECT_EQ(argument, ListTypeName(TypeSpec::String()));
    EXPECT_EQ(library, kCoreLibrary);
    // A name without an argument is refused, and so is the next one, whose argument has no
    // library.
    EXPECT_FALSE(ParseGenericTypeName("System.Collections.Generic.List`1", kListGeneric, argument, library));
    EXPECT_FALSE(ParseGenericTypeName("System.Collections.Generic.List`1[[X]]", kListGeneric, argument, library));
}

TEST(NrbfList, GrowsCapacityLikeListAdd) {
    struct Case {
        int items;
        // Capacity starts at 4 and doubles when full: 5 items need 8, and 17 pass through 4, 8 and
        // 16 to 32. An empty list has a capacity of 0.
        int capacity;
    } cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {17, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        Graph g;
        // The items are 7 so that they differ from the zeros expected in the unused slots.
        std::vector<Value> items(static_cast<std::size_t>(c.items), Value(std::int32_t{7}));
        ClassNode& list = MakeList(g, TypeSpec::Primitive(PrimitiveType::Int32), items);
        ListView view = ReadList(list, "System.Int32");
        EXPECT_EQ(view.size, c.items);
        // The version equals the item count, as if each item had been added by one call.
        EXPECT_EQ(view.version, c.items);
        EXPECT_EQ(view.items->elements.size(), static_cast<std::size_t>(c.capacity));
        EXPECT_EQ(list.Member(0).type, TypeSpec::PrimitiveArray(PrimitiveType::Int32));
        for (std::size_t i = static_cast<std::size_t>(c.items); i < view.items->elements.size(); ++i)
            EXPECT_EQ(view.items->elements[i].As<std::int32_t>(), 0);
    }
    Graph g;
    std::vector<Value> two(2);
    ListOptions tooSmall;
    // An explicit capacity replaces the computed one, but it may not be smaller than the number of
    // items.
    tooSmall.capacity = 1;
    EXPECT_NE(ErrorOf([&] { MakeList(g, TypeSpec::String(), two, tooSmall); }).find("list capacity 1 below its size 2"),
              std::string::npos);
}

TEST(NrbfList, SaveLikeGraphRoundTripsWithListsLongerThanTheirSize) {
    Graph original = test::MakeSaveLikeGraph();
    std::vector<std::uint8_t> bytes = Write(original);
    ReadOptions options;
    // The reader is told which root class to expect; the comparison below then covers the whole
    // graph and gives an empty string when nothing differs.
    options.rootType = ManagerType("Data");
    Graph g = Read(bytes, options);
    EXPECT_EQ(Difference(original, g), "");

    const ClassNode& data = g.RootClass(ManagerType("Data"));
    EXPECT_EQ(data.MemberCount(), 14u);
    EXPECT_EQ(data.Member(1).type,
              TypeSpec::SystemClass(ListTypeName(TypeSpec::Class(ManagerType("Chapter"), kGameLibrary))));
    const ClassNode* props = data.GetClass("playerProperties", test::PropertiesType());
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->MemberCount(), 17u);
    EXPECT_EQ(props->GetPrimitive<std::int32_t>("coin"), 1250);

    ListView chapters = ReadList(*data.GetClass("chapters"), ManagerType("Chapter"));
    EXPECT_EQ(chapters.size, 3);
    // Three chapters sit in an array of four. The spare slot is written and read back as null, and
    // Elements() leaves it out.
    EXPECT_EQ(chapters.items->elements.size(), 4u);
    EXPECT_TRUE(chapters.items->elements[3].IsNull());
    // Levels per chapter; all three counts fit the first capacity of 4, so the arrays have the
    // same length while the sizes differ.
    const int levelCounts[] = {3, 4, 3};
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const ClassNode* chapter = chapters.Elements()[static_cast<std::size_t>(c)].AsClass();
        ASSERT_NE(chapter, nullptr);
        // Later chapters were written as ClassWithId records reusing the first one's metadata.
        EXPECT_EQ(chapter->SharedLayout(), chapters.Elements()[0].AsClass()->SharedLayout());
        ListView levels = ReadList(*chapter->GetClass("levels"), ManagerType("Level"));
        EXPECT_EQ(levels.size, levelCounts[c]);
        EXPECT_EQ(levels.items->elements.size(), 4u);
        // Nodes are compared by identity rather than by text: a level and its chapter must still
        // share one string object after the round trip.
        for (const Value& level : levels.Elements())
            EXPECT_EQ(level.AsClass()->Get("chapterName").GetNode(), chapter->Get("chapterName").GetNode());
    }
    // With a type name given, GetClass also checks the member's class before returning it.
    EXPECT_EQ(data.GetClass("spell3Style", ManagerType("SpellStyle"))->GetPrimitive<std::int32_t>("style3Cost"), 750);
}

TEST(NrbfList, BinderLookupsNameWhatIsWrong) {
    Graph g = test::MakeSaveLikeGraph();
    const ClassNode& data = g.RootClass(ManagerType("Data"));
    const ClassNode& props = *data.GetClass("playerProperties");
    std::string propsType = test::PropertiesType();
    // Expected messages are matched as fragments, so some begin at the member's dot and leave out
    // the class name before it. The lambdas hold references to g, data and props, which therefore
    // have to outlive the table.
    struct Case {
        const char* name;
        std::function<void()> lookup;
        std::string message;
    } cases[] = {
        {"missing member", [&] { props.Get("mana"); }, propsType + " has no member 'mana'"},
        {"other primitive type", [&] { props.GetPrimitive<float>("coin"); },
         propsType + ".coin: expected Single, found Int32 1250"},
        {"string asked of a number", [&] { props.GetString("coin"); },
         propsType + ".coin: expected string, found Int32 1250"},
        {"object of another type", [&] { data.GetClass("playerProperties", "Ns.Other"); },
         ".playerProperties: expected Ns.Other, found object " + propsType},
        {"array asked of a bool", [&] { data.GetArray("fog"); }, ".fog: expected an array, found Boolean false"},
        {"root of another type", [&] { g.RootClass("Ns.Other"); },
         "root is object " + ManagerType("Data") + ", expected object Ns.Other"},
        {"list of another element type", [&] { ReadList(*data.GetClass("chapters"), ManagerType("Level")); },
         "expected a list of " + ManagerType("Level") + ", found a list of " + ManagerType("Chapter")},
        {"object that is no list", [&] { ReadList(props); }, propsType + " is not a generic list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each lookup should throw; the whole message is printed on a mismatch to show what was
        // reported instead.
        std::string error = ErrorOf(c.lookup);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(NrbfList, ReadListRejectsInconsistentLists) {
    // Builds the list member by member, because MakeList takes the size from its items and cannot
    // produce a size that contradicts the array. The node belongs to the graph, so the lambda
    // returns a reference to it.
    auto listWith = [](Graph& g, Value items, std::int32_t size) -> ClassNode& {
        ClassNode& list = g.NewClass(ListTypeName(TypeSpec::String()));
        list.Add("_items", TypeSpec::StringArray(), items)
            .AddPrimitive("_size", size)
            .AddPrimitive("_version", std::int32_t{0});
        return list;
    };
    Graph g;
    ArrayNode& two = g.NewArray(TypeSpec::String(), 2);
    // _size must lie between 0 and the array length, so 3 is refused for two slots, as is -1
    // below.
    EXPECT_NE(ErrorOf([&] { ReadList(listWith(g, Value(two), 3)); }).find("_size 3 outside its capacity 2"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { ReadList(listWith(g, Value(two), -1)); }).find("_size -1 outside"), std::string::npos);
    // A null array is refused even when the size is 0; an empty list still needs an array object.
    EXPECT_NE(ErrorOf([&] { ReadList(listWith(g, Value(), 0)); }).find("_items is null"), std::string::npos);
    // A size equal to the capacity is the upper limit and is accepted, with both slots returned as
    // elements.
    EXPECT_EQ(ReadList(listWith(g, Value(two), 2)).Elements().size(), 2u);
}

}  // namespace
}  // namespace engine::nrbf
