// Arrangements a valid stream may use beyond what .NET's own writer produces.
#include <gtest/gtest.h>

#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfWriter.h"
#include "tests/engine/nrbf/NrbfTestSupport.h"

namespace engine::nrbf {
namespace {

using test::Bytes;
using test::kLib;

// Builds small valid streams by hand, reads them and checks the graph that results: which nodes
// are shared, what types they have and what their members hold. Three of the tests also send the
// graph through Write, and compare either the graph read back or the bytes themselves. The last
// one reads a single stream under two limits.
TEST(NrbfReader, ResolvesForwardReferencesAndReusedMetadata) {
    Bytes b;
    b.Header().Library(2, kLib);
    // Node 1 { name: String, next: Class Ns.Node } referring forward to string 4 and node 3.
    b.U8(5).I32(1).Str("Ns.Node").I32(2).Str("name").Str("next").U8(1).U8(4).Str("Ns.Node").I32(2).I32(2);
    // Neither id is defined yet, so the references can be resolved only after records 4 and 3 have
    // been read.
    b.Ref(4).Ref(3);
    // Node 3 reuses node 1's metadata; its string is defined in place, its next closes a cycle.
    b.U8(1).I32(3).I32(1).String(4, "shared").Ref(1);
    b.End();
    Graph g = Read(b.v);
    const ClassNode& first = g.RootClass("Ns.Node");
    const ClassNode* second = first.GetClass("next", "Ns.Node");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetClass("next"), &first);
    // Compares nodes, not text: both names must be the one string with id 4.
    EXPECT_EQ(first.Get("name").GetNode(), second->Get("name").GetNode());
    EXPECT_EQ(*first.GetString("name"), "shared");
    EXPECT_EQ(first.SharedLayout(), second->SharedLayout());
    EXPECT_FALSE(first.IsValueType());
}

// Record types 3 and 2 list member names without types, so each value has to say what it is: a
// primitive comes as record 8 with its type code before the value.
TEST(NrbfReader, ReadsClassesWithoutMemberTypes) {
    Bytes b;
    b.Header().Library(2, kLib);
    b.U8(3).I32(1).Str("Ns.Loose").I32(3).Str("a").Str("b").Str("c").I32(2);
    b.U8(8).U8(8).I32(7).String(3, "x").Ref(4);
    // This record has no library id, which is what makes the object a system class.
    b.U8(2).I32(4).Str("System.Thing").I32(1).Str("v").U8(8).U8(1).U8(1);
    b.End();
    Graph g = Read(b.v);
    const ClassNode& root = g.RootClass("Ns.Loose");
    EXPECT_EQ(root.Library(), kLib);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(root.Member(i).type, TypeSpec::Object());
    EXPECT_EQ(root.GetPrimitive<std::int32_t>("a"), 7);
    EXPECT_EQ(*root.GetString("b"), "x");
    const ClassNode* thing = root.GetClass("c", "System.Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_TRUE(thing->IsSystemClass());
    EXPECT_EQ(thing->GetPrimitive<bool>("v"), true);
    // Written back with types (as Object members), it reads to the same graph.
    EXPECT_EQ(Difference(g, Read(Write(g))), "");
}

TEST(NrbfReader, AcceptsInlineObjectsLaterReferencedAndSelfContainingArrays) {
    Bytes b;
    b.Header();
    b.U8(16).I32(1).I32(4);
    // A reference object written in place (positive id), behind a library record of its own.
    b.Library(5, kLib).U8(5).I32(2).Str("Ns.Leaf").I32(1).Str("n").U8(0).U8(8).I32(5).I32(9);
    // The other three slots: the leaf again, the array itself, and a Char whose UTF-8 bytes E2 82
    // AC decode to U+20AC.
    b.Ref(2).Ref(1).U8(8).U8(3).U8(0xE2).U8(0x82).U8(0xAC);
    // The two bytes after the message end must stay unread, hence size - 2 below.
    b.End().U8(0xFF).U8(0xFF);
    std::size_t used = 0;
    Graph g = Read(b.v, {}, &used);
    EXPECT_EQ(used, b.v.size() - 2);
    ArrayNode* a = Value(g.Root()).AsArray();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->elements[0].AsClass(), nullptr);
    EXPECT_FALSE(a->elements[0].AsClass()->IsValueType());
    EXPECT_EQ(a->elements[0].AsClass()->GetPrimitive<std::int32_t>("n"), 9);
    EXPECT_EQ(a->elements[1].GetNode(), a->elements[0].GetNode());
    EXPECT_EQ(a->elements[2].GetNode(), a);
    EXPECT_EQ(a->elements[3].As<Char>().unit, u'\u20AC');
    EXPECT_EQ(Difference(g, Read(Write(g))), "");
}

TEST(NrbfReader, ReadsValueTypesInPlaceAndWritesThemBackIdentically) {
    Bytes b;
    b.Header().Library(2, kLib);
    b.U8(5).I32(1).Str("Ns.Holder").I32(1).Str("pos").U8(4).Str("Ns.Vec").I32(2).I32(2);
    // The negative id marks a value type, stored in place as the member's value.
    b.U8(5).I32(-3).Str("Ns.Vec").I32(2).Str("x").Str("y").U8(0).U8(0).U8(11).U8(11).I32(2);
    // The bits of the floats 1.0 and 2.0.
    b.I32(0x3F800000).I32(0x40000000);
    b.End();
    Graph g = Read(b.v);
    const ClassNode* pos = g.RootClass("Ns.Holder").GetClass("pos", "Ns.Vec");
    ASSERT_NE(pos, nullptr);
    EXPECT_TRUE(pos->IsValueType());
    EXPECT_EQ(pos->GetPrimitive<float>("x"), 1.0f);
    EXPECT_EQ(pos->GetPrimitive<float>("y"), 2.0f);
    // Equal bytes are possible because the stream above already follows the writer's layout, ids
    // included.
    EXPECT_EQ(Write(g), b.v);
}

// The whole stream is 32 bytes yet asks for a million slots, so the bytes left cannot bound the
// array; maxNullSlots does.
TEST(NrbfReader, AcceptsLongNullRunsWithinTheLimit) {
    Bytes b;
    b.Header().U8(16).I32(1).I32(1000000).U8(14).I32(1000000).End();
    Graph g = Read(b.v);
    EXPECT_EQ(Value(g.Root()).AsArray()->elements.size(), 1000000u);
    ReadOptions tight;
    // One slot short of the run, to test the edge of the limit.
    tight.maxNullSlots = 999999;
    try {
        Read(b.v, tight);
        ADD_FAILURE() << "null slots beyond the limit were accepted";
    } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find("null runs exceed 999999 slots"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine::nrbf
