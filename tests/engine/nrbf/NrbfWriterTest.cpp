// The writer's layout rules on hand-built graphs, and its refusal of unsound graphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfWriter.h"
#include "tests/engine/nrbf/NrbfTestSupport.h"

namespace engine::nrbf {
namespace {

using test::Bytes;
using test::kLib;

// Builds graphs by hand and checks what Write makes of them: the exact bytes, the number and order
// of names in the output, or the graph that Read gives back. The refusal test builds graphs that
// break a rule and wants an NrbfError from Write. The last test turns to Difference itself, since
// the round-trip checks are only as good as what it can tell apart.
std::size_t Count(const std::vector<std::uint8_t>& hay, std::string_view needle) {
    std::size_t n = 0;
    for (auto it = hay.begin(); (it = std::search(it, hay.end(), needle.begin(), needle.end())) != hay.end(); ++it) ++n;
    return n;
}

// Offset of the first match, or -1 if there is none, which is why a caller that only wants
// presence tests for >= 0.
std::ptrdiff_t Find(const std::vector<std::uint8_t>& hay, std::string_view needle) {
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? -1 : it - hay.begin();
}

// A lone null is record 10. A longer run is record 13 with a one-byte count, which ends at 255, so
// 256 nulls need record 14 with a 32-bit count. In the mixed pattern the string is defined at its
// first use with id 2, then come a run of 2, a reference to id 2 and a single null.
TEST(NrbfWriter, CompressesNullRunsLikeDotNet) {
    struct Case {
        std::vector<int> pattern;  // 0 null, 1 the shared string "x"
        // Only the bytes of the slots; the loop adds the array's head and the message end.
        Bytes elements;
    } cases[] = {
        {{0}, std::move(Bytes().U8(10))},
        {{0, 0, 0}, std::move(Bytes().U8(13).U8(3))},
        {std::vector<int>(255, 0), std::move(Bytes().U8(13).U8(255))},
        {std::vector<int>(256, 0), std::move(Bytes().U8(14).I32(256))},
        {{1, 0, 0, 1, 0}, std::move(Bytes().String(2, "x").U8(13).U8(2).Ref(2).U8(10))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.size());
        Graph g;
        ArrayNode& a = g.NewArray(TypeSpec::Object(), static_cast<std::int32_t>(c.pattern.size()));
        // Created for every pattern, but an all-null array never refers to it, and the expected
        // bytes show that a node not reached from the root is not written.
        StringNode& x = g.NewString("x");
        for (std::size_t i = 0; i < c.pattern.size(); ++i)
            if (c.pattern[i]) a.elements[i] = Value(x);
        g.SetRoot(a);
        Bytes expected;
        expected.Header().U8(16).I32(1).I32(static_cast<std::int64_t>(c.pattern.size()));
        expected.v.insert(expected.v.end(), c.elements.v.begin(), c.elements.v.end());
        expected.End();
        EXPECT_EQ(Write(g), expected.v);
    }
}

TEST(NrbfWriter, ReusesClassMetadataOnlyWhenItMatches) {
    Graph g;
    ArrayNode& a = g.NewArray(TypeSpec::Object(), 4);
    for (int i = 0; i < 3; ++i) {
        ClassNode& c = g.NewClass("Ns.Same", kLib);
        c.AddPrimitive("n", std::int32_t{i});
        a.elements[static_cast<std::size_t>(i)] = Value(c);
    }
    // Same name, other members: needs metadata of its own.
    ClassNode& other = g.NewClass("Ns.Same", kLib);
    // The member is called "n" here too, but it is a Single where the others have an Int32, and
    // that alone rules out sharing.
    other.AddPrimitive("n", 1.5f);
    a.elements[3] = Value(other);
    g.SetRoot(a);
    std::vector<std::uint8_t> bytes = Write(g);
    // One copy of the name serves the three Int32 objects and one the Single object; the library
    // is defined once for all.
    EXPECT_EQ(Count(bytes, "Ns.Same"), 2u);
    EXPECT_EQ(Count(bytes, kLib), 1u);
    Graph back = Read(bytes);
    EXPECT_EQ(Difference(g, back), "");
    ArrayNode* b = Value(back.Root()).AsArray();
    EXPECT_EQ(b->elements[0].AsClass()->SharedLayout(), b->elements[2].AsClass()->SharedLayout());
    EXPECT_NE(b->elements[0].AsClass()->SharedLayout(), b->elements[3].AsClass()->SharedLayout());
}

// Objects are queued as they are met: a and b while the root is written, c only while a is. So b
// comes before c, although c hangs from the earlier a.
TEST(NrbfWriter, WritesReferencedObjectsAfterTheirReferrerInTheOrderMet) {
    Graph g;
    ClassNode& root = g.NewClass("Ns.Root", kLib);
    ClassNode& a = g.NewClass("Ns.A", kLib);
    ClassNode& b = g.NewClass("Ns.B", kLib);
    ClassNode& c = g.NewClass("Ns.C", kLib);
    a.Add("c", TypeSpec::Object(), Value(c));
    root.Add("a", TypeSpec::Object(), Value(a)).Add("b", TypeSpec::Object(), Value(b));
    g.SetRoot(root);
    std::vector<std::uint8_t> bytes = Write(g);
    // Ids: root 1, library 2, then a 3 and b 4 as the root's members are met, c 5 inside a.
    Bytes refs;
    // Two reference records of 5 bytes each, searched for below as one 10-byte string, so they
    // must stand next to each other.
    refs.Ref(3).Ref(4);
    EXPECT_GE(Find(bytes, std::string_view(reinterpret_cast<const char*>(refs.v.data()), 10)), 0);
    EXPECT_LT(Find(bytes, "Ns.Root"), Find(bytes, "Ns.A"));
    EXPECT_LT(Find(bytes, "Ns.A"), Find(bytes, "Ns.B"));
    EXPECT_LT(Find(bytes, "Ns.B"), Find(bytes, "Ns.C"));
}

// A value type has no identity in the stream: the one vec node is written in full at both members,
// so reading back gives two separate nodes with equal content.
TEST(NrbfWriter, CopiesValueTypesIntoEachPlaceOfUse) {
    Graph g;
    ClassNode& vec = g.NewStruct("Ns.Vec", kLib);
    vec.AddPrimitive("x", 1.0f);
    ClassNode& root = g.NewClass("Ns.Pair", kLib);
    root.AddObject("first", vec).AddObject("second", vec);
    g.SetRoot(root);
    Graph back = Read(Write(g));
    const ClassNode& r = back.RootClass("Ns.Pair");
    const ClassNode* first = r.GetClass("first");
    const ClassNode* second = r.GetClass("second");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsValueType());
    EXPECT_EQ(second->GetPrimitive<float>("x"), 1.0f);
}

TEST(NrbfWriter, KeepsCyclesAndSharingThroughReferenceObjects) {
    Graph g;
    ClassNode& a = g.NewClass("Ns.Node", kLib);
    ClassNode& b = g.NewClass("Ns.Node", kLib);
    ArrayNode& self = g.NewArray(TypeSpec::Object(), 2);
    self.elements[0] = Value(self);
    self.elements[1] = Value(a);
    // Links are added after all the nodes exist, because each node of a cycle needs the other's
    // address.
    a.AddObject("next", b).Add("list", TypeSpec::ObjectArray(), Value(self));
    b.AddObject("next", a).Add("list", TypeSpec::ObjectArray(), Value(self));
    g.SetRoot(a);
    Graph back = Read(Write(g));
    EXPECT_EQ(Difference(g, back), "");
    const ClassNode& ra = back.RootClass("Ns.Node");
    // Two steps along the cycle must end at the very same node, not at an equal copy.
    EXPECT_EQ(ra.GetClass("next")->GetClass("next"), &ra);
    const ArrayNode* list = ra.GetArray("list");
    EXPECT_EQ(list->elements[0].GetNode(), list);
    EXPECT_EQ(ra.GetClass("next")->GetArray("list"), list);
}

// Each row's `build` fills an empty graph with a single fault, and `message` is a fragment of the
// error expected from Write.
TEST(NrbfWriter, RefusesUnsoundGraphs) {
    struct Case {
        const char* name;
        std::function<void(Graph&)> build;
        const char* message;
    } cases[] = {
        {"no root", [](Graph&) {}, "graph has no root"},
        {"string in an Int32 member",
         [](Graph& g) {
             ClassNode& c = g.NewClass("Ns.T", kLib);
             c.Add("n", TypeSpec::Primitive(PrimitiveType::Int32), Value(g.NewString("5")));
             g.SetRoot(c);
         },
         "member 'n': expected Int32, found string \"5\""},
        {"primitive member left null",
         [](Graph& g) {
             ClassNode& c = g.NewClass("Ns.T", kLib);
             c.Add("n", TypeSpec::Primitive(PrimitiveType::Int32), Value());
             g.SetRoot(c);
         },
         "member 'n': expected Int32, found null"},
        {"Int32 in a String member",
         [](Graph& g) {
             ClassNode& c = g.NewClass("Ns.T", kLib);
             c.Add("s", TypeSpec::String(), Value(std::int32_t{5}));
             g.SetRoot(c);
         },
         "member 's': expected String, found Int32 5"},
        {"class type without library",
         [](Graph& g) {
             ClassNode& c = g.NewClass("Ns.T", kLib);
             // The value is null so that the fault lies in the declared type alone.
             c.Add("o", TypeSpec::Class("Ns.U", ""), Value());
             g.SetRoot(c);
         },
         "Class type Ns.U without a library"},
        {"array lengths not matching its elements",
         [](Graph& g) {
             ArrayNode& a = g.NewArray(TypeSpec::Object(), 3);
             // The array was created with length 3; removing an element by hand leaves 2 and does
             // not touch the lengths.
             a.elements.pop_back();
             g.SetRoot(a);
         },
         "array lengths give 3 elements but it holds 2"},
        {"Byte in an Int32 array",
         [](Graph& g) {
             ArrayNode& a = g.NewArray(TypeSpec::Primitive(PrimitiveType::Int32), 1);
             // The number 1 would fit an Int32, but the element's type has to match exactly and is
             // not widened.
             a.elements[0] = Value(std::uint8_t{1});
             g.SetRoot(a);
         },
         "element 0: expected Int32, found Byte 1"},
        {"malformed decimal",
         [](Graph& g) {
             ArrayNode& a = g.NewArray(TypeSpec::Object(), 1);
             // An Object slot may hold any primitive, so the type passes and the text itself is
             // what gets refused.
             a.elements[0] = Value(Decimal{"1e5"});
             g.SetRoot(a);
         },
         "malformed Decimal text \"1e5\""},
        {"DateTime kind out of range",
         [](Graph& g) {
             ArrayNode& a = g.NewArray(TypeSpec::Object(), 1);
             // The format has two bits for the kind, so 4 cannot be stored.
             a.elements[0] = Value(DateTime{0, 4});
             g.SetRoot(a);
         },
         "DateTime kind 4 out of range"},
        {"value type containing itself",
         [](Graph& g) {
             ClassNode& s = g.NewStruct("Ns.S", kLib);
             s.Add("self", TypeSpec::Object(), Value());
             // Value types are written in place, so this one would have to contain its own bytes
             // without end. A reference object may contain itself, as it is written as a
             // reference.
             s.Set("self", Value(s));
             ClassNode& root = g.NewClass("Ns.T", kLib);
             root.AddObject("s", s);
             g.SetRoot(root);
         },
         "value type Ns.S contains itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g;
        // Runs outside the try, so an error thrown while building would not count: the graph takes
        // the fault and Write has to find it.
        c.build(g);
        try {
            Write(g);
            ADD_FAILURE() << "written";
        } catch (const NrbfError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(NrbfGraph, DifferenceSeesSharingAndFloatBits) {
    // Two slots with equal text, holding either one string node twice or two separate nodes.
    auto strings = [](bool shared) {
        Graph g;
        ArrayNode& a = g.NewArray(TypeSpec::String(), 2);
        StringNode& s = g.NewString("x");
        a.elements = {Value(s), Value(shared ? s : g.NewString("x"))};
        g.SetRoot(a);
        return g;
    };
    EXPECT_EQ(Difference(strings(true), strings(true)), "");
    EXPECT_NE(Difference(strings(true), strings(false)).find("sharing differs"), std::string::npos);
    auto number = [](float f) {
        Graph g;
        ArrayNode& a = g.NewArray(TypeSpec::Primitive(PrimitiveType::Single), 1);
        a.elements[0] = Value(f);
        g.SetRoot(a);
        return g;
    };
    // NaN is unequal to itself under ==, while 0.0f equals -0.0f. The two checks below expect the
    // opposite, which only a comparison of bits gives.
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Difference(number(nan), number(nan)), "");
    EXPECT_NE(Difference(number(0.0f), number(-0.0f)), "");
}

}  // namespace
}  // namespace engine::nrbf
