// The real .NET-written samples: each reads to the values its program stored, and the writer
// lays the same graphs out as .NET did.
#include <gtest/gtest.h>

#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfWriter.h"
#include "tests/engine/nrbf/NrbfTestSupport.h"

namespace engine::nrbf {
namespace {

using test::NrbfSamples;

// Reads the sample files through the NrbfSamples fixture and checks the graphs against values
// spelled out here, then holds the writer against the same files. The fixture finds the folder
// before each test and skips the test when it is absent. Several tests ask Read how many bytes it
// used, because a file may go on after its first stream ends. This library name is both expected
// from the reader and given to the writer, so changing a single character breaks the byte
// comparison as well.
const std::string kProgram = "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

TEST_F(NrbfSamples, EmptyStringReadsAsEntityWithEmptyName) {
    Graph g = Read(Sample("empty_string.bin"));
    const ClassNode& e = g.RootClass("TestData.Entity");
    EXPECT_EQ(e.Library(), kProgram);
    // An empty string is a node with empty text, not a null value. The ASSERT also protects the
    // dereference on the next line.
    ASSERT_NE(e.GetString("entityName"), nullptr);
    EXPECT_EQ(*e.GetString("entityName"), "");
    EXPECT_EQ(e.GetPrimitive<std::int32_t>("level"), 1);
    EXPECT_EQ(e.GetPrimitive<std::uint64_t>("xp"), 2u);
    // Member indexes follow the order in the stream: 0 is entityName and 2 is xp.
    EXPECT_EQ(e.Member(0).type, TypeSpec::String());
    EXPECT_EQ(e.Member(2).type, TypeSpec::Primitive(PrimitiveType::UInt64));
}

TEST_F(NrbfSamples, StringArrayKeepsNullsAndSharedStrings) {
    Graph g = Read(Sample("string_array.bin"));
    ArrayNode* a = Value(g.Root()).AsArray();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->element, TypeSpec::String());
    ASSERT_EQ(a->elements.size(), 9u);
    // nullptr stands for a null slot (2, 4, 5 and 6), while "" stands for a real but empty string
    // (3 and 8).
    const char* texts[] = {"Hello World", "This is a test string", nullptr, "", nullptr, nullptr,
                           nullptr,       "Hello World",           ""};
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        if (!texts[i]) {
            EXPECT_TRUE(a->elements[i].IsNull());
        } else {
            ASSERT_NE(a->elements[i].AsString(), nullptr);
            EXPECT_EQ(a->elements[i].AsString()->text, texts[i]);
        }
    }
    // The texts would match even if the strings had been copied. Comparing nodes proves that slots
    // 7 and 8 refer back to the strings of slots 0 and 3.
    EXPECT_EQ(a->elements[7].GetNode(), a->elements[0].GetNode());
    EXPECT_EQ(a->elements[8].GetNode(), a->elements[3].GetNode());
}

TEST_F(NrbfSamples, PrimitivesReadToTheirValues) {
    std::size_t used = 0;
    Graph g = Read(Sample("primitives.bin"), {}, &used);
    EXPECT_EQ(used, 352u);  // the rest of the file is an older stream, ignored
    const ClassNode& p = g.RootClass("TestData.Primitives");
    EXPECT_EQ(p.MemberCount(), 14u);
    EXPECT_EQ(p.GetPrimitive<bool>("bool_v"), true);
    EXPECT_EQ(p.GetPrimitive<std::uint8_t>("byte_v"), 75);
    EXPECT_EQ(p.GetPrimitive<std::int8_t>("sbyte_v"), -39);
    EXPECT_EQ(p.GetPrimitive<std::int16_t>("short_v"), -30754);
    EXPECT_EQ(p.GetPrimitive<std::uint16_t>("ushort_v"), 61937);
    EXPECT_EQ(p.GetPrimitive<std::int32_t>("int_v"), -2019964829);
    EXPECT_EQ(p.GetPrimitive<std::uint32_t>("uint_v"), 4082738291u);
    EXPECT_EQ(p.GetPrimitive<std::int64_t>("long_v"), -9122372936854775843);
    EXPECT_EQ(p.GetPrimitive<std::uint64_t>("ulong_v"), 17446744973709521615u);
    // Exact equality is meant: the format stores the bits of the float, so nothing is rounded on
    // the way.
    EXPECT_EQ(p.GetPrimitive<float>("float_v"), 745.01f);
    EXPECT_EQ(p.GetPrimitive<double>("double_v"), 829.0192);
    // A Decimal is kept as text, so all 28 digits can be compared, more than a double could hold.
    EXPECT_EQ(p.GetPrimitive<Decimal>("decimal_v").text, "4310865659943.575646355933126");
    // The second field is the DateTime's kind, which shares the stored 64 bits with the ticks and
    // has to be split off from them.
    EXPECT_EQ(p.GetPrimitive<DateTime>("datetime_v"), (DateTime{1010101010, 2}));
    EXPECT_EQ(p.GetPrimitive<TimeSpan>("timespan_v").ticks, 324161010);
}

TEST_F(NrbfSamples, PrimitiveArraysReadToTheirValues) {
    std::size_t used = 0;
    Graph g = Read(Sample("primitive_arrays.bin"), {}, &used);
    EXPECT_EQ(used, 889u);
    const ClassNode& root = g.RootClass("TestData.PrimitiveArrays");
    ASSERT_EQ(root.MemberCount(), 14u);
    EXPECT_EQ(root.Member(5).type, TypeSpec::PrimitiveArray(PrimitiveType::Int32));
    // Unlike int[], a decimal array is declared as a system class by name, though its elements
    // still read as Decimal values below.
    EXPECT_EQ(root.Member(11).type, TypeSpec::SystemClass("System.Decimal[]"));
    // Fetches element i of a named array member. The length check is an EXPECT because ASSERT
    // works only in functions returning void. The returned reference points into g, so it stays
    // valid for the rest of the test.
    auto at = [&](const char* member, int i) -> const Value& {
        const ArrayNode* a = root.GetArray(member);
        EXPECT_EQ(a->elements.size(), 5u);
        return a->elements[static_cast<std::size_t>(i)];
    };
    // The program's decimal literal went through a double (15 significant digits).
    const char* decimals[] = {"100.10101010101", "101.10101010101", "102.10101010101", "103.10101010101",
                              "104.10101010101"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Even positions hold true.
        EXPECT_EQ(at("bools", i).As<bool>(), i % 2 == 0);
        EXPECT_EQ(at("bytes", i).As<std::uint8_t>(), i);
        EXPECT_EQ(at("sbytes", i).As<std::int8_t>(), i);
        EXPECT_EQ(at("shorts", i).As<std::int16_t>(), i);
        EXPECT_EQ(at("ushorts", i).As<std::uint16_t>(), i);
        EXPECT_EQ(at("ints", i).As<std::int32_t>(), i);
        EXPECT_EQ(at("uints", i).As<std::uint32_t>(), static_cast<std::uint32_t>(i));
        EXPECT_EQ(at("longs", i).As<std::int64_t>(), i);
        EXPECT_EQ(at("ulongs", i).As<std::uint64_t>(), static_cast<std::uint64_t>(i));
        // The sum is done in float so that it rounds as the stored value did; a sum in double
        // could differ in the last bits and fail the exact comparison.
        EXPECT_EQ(at("floats", i).As<float>(), 10.827f + static_cast<float>(i));
        EXPECT_EQ(at("doubles", i).As<double>(), 8.29 - i);
        EXPECT_EQ(at("decimals", i).As<Decimal>().text, decimals[i]);
        // Ticks rise by 10 for each element: i = 3 gives 1000040, with kind 2 throughout.
        EXPECT_EQ(at("datetimes", i).As<DateTime>(), (DateTime{1000010 + 10 * i, 2}));
        EXPECT_EQ(at("timespans", i).As<TimeSpan>().ticks, 10 * i);
    }
}

TEST_F(NrbfSamples, BinaryArraysKeepShapesAndLowerBounds) {
    std::size_t used = 0;
    Graph g = Read(Sample("binary_arrays.bin"), {}, &used);
    EXPECT_EQ(used, 704u);
    const ClassNode& root = g.RootClass("TestData.BinaryArrays");
    const ArrayNode* rect = root.GetArray("rect");
    const ArrayNode* rectOffset = root.GetArray("rectOffset");
    const ArrayNode* jagged = root.GetArray("jagged");
    const ArrayNode* single = root.GetArray("singleOffset");
    // The pointers are dereferenced from here on, so a missing member has to end the test now.
    ASSERT_TRUE(rect && rectOffset && jagged && single);
    EXPECT_EQ(rect->shape, ArrayShape::Rectangular);
    EXPECT_EQ(rect->lengths, (std::vector<std::int32_t>{5, 5}));
    // A shape without offsets leaves the lower bounds empty instead of filling them with zeros.
    EXPECT_TRUE(rect->lowerBounds.empty());
    EXPECT_EQ(rectOffset->shape, ArrayShape::RectangularOffset);
    EXPECT_EQ(rectOffset->lowerBounds, (std::vector<std::int32_t>{1, 1}));
    // Elements lie flat, row after row: row 2, column 3 is at 5 * 2 + 3 = 13 and holds 23. Lower
    // bounds of 1 do not shift this index, so both arrays are read alike.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(rect->elements[static_cast<std::size_t>(5 * i + j)].As<std::int32_t>(), 10 * i + j);
            EXPECT_EQ(rectOffset->elements[static_cast<std::size_t>(5 * i + j)].As<std::int32_t>(), 10 * i + j);
        }
    EXPECT_EQ(jagged->shape, ArrayShape::Jagged);
    EXPECT_EQ(jagged->element, TypeSpec::PrimitiveArray(PrimitiveType::Int32));
    ASSERT_EQ(jagged->elements.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const ArrayNode* row = jagged->elements[i].AsArray();
        ASSERT_NE(row, nullptr);
        // Rows grow by one, from 2 elements in the first to 6 in the last, and each counts up from
        // 0.
        ASSERT_EQ(row->elements.size(), i + 2);
        for (std::size_t k = 0; k < row->elements.size(); ++k)
            EXPECT_EQ(row->elements[k].As<std::int32_t>(), static_cast<std::int32_t>(k));
    }
    EXPECT_EQ(single->shape, ArrayShape::SingleOffset);
    EXPECT_EQ(single->lowerBounds, (std::vector<std::int32_t>{1}));
    // The index into elements starts at 0 whatever the lower bound, so this is the element .NET
    // knows as index 5.
    EXPECT_EQ(single->elements[4].As<std::int32_t>(), 4);
}

TEST_F(NrbfSamples, GameDataSharesEntitiesBetweenTilesAndList) {
    Graph g = Read(Sample("game_data.bin"));
    const ClassNode& root = g.RootClass("TestData.GameData");
    const ClassNode* map = root.GetClass("map", "TestData.Map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetPrimitive<std::uint32_t>("width"), 10u);
    const ArrayNode* tiles = map->GetArray("tiles");
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->elements.size(), 100u);
    // The map is 10 tiles wide and stored row by row, so tile(7, 7) is element 77.
    auto tile = [&](int r, int c) { return tiles->elements[static_cast<std::size_t>(10 * r + c)].AsClass(); };
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            // The border has ids of its own: top 1, bottom 2, left 3, right 4; tiles inside are 0.
            int expected = r == 0 ? 1 : r == 9 ? 2 : c == 0 ? 3 : c == 9 ? 4 : 0;
            // Corners override the edge ids: 5 and 6 at the top, 7 and 8 at the bottom, left
            // before right. For r = 9, c = 0 the sum is 5 + 2 + 0 = 7.
            if ((r == 0 || r == 9) && (c == 0 || c == 9)) expected = 5 + (r == 9) * 2 + (c == 9);
            ASSERT_NE(tile(r, c), nullptr);
            EXPECT_TRUE(tile(r, c)->IsValueType());
            EXPECT_EQ(tile(r, c)->GetPrimitive<std::int32_t>("tile_id"), expected) << r << "," << c;
        }
    // Every tile after the first reused the first one's metadata.
    EXPECT_EQ(tile(9, 9)->SharedLayout(), tile(0, 0)->SharedLayout());

    const ClassNode* list = root.GetClass("entities");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsSystemClass());
    // The list's backing array is larger than its content: 4 slots for a _size of 2, so the last
    // two are null.
    const ArrayNode* items = list->GetArray("_items");
    EXPECT_EQ(items->elements.size(), 4u);
    EXPECT_EQ(list->GetPrimitive<std::int32_t>("_size"), 2);
    // The tiles are value types stored in place, but the entity inside one is a reference object,
    // so the list and the tile must lead to the same node.
    EXPECT_EQ(items->elements[0].GetNode(), tile(2, 3)->Get("entity").GetNode());
    EXPECT_EQ(items->elements[1].GetNode(), tile(7, 7)->Get("entity").GetNode());
    EXPECT_TRUE(items->elements[2].IsNull() && items->elements[3].IsNull());
    // Both entities also share a single name string.
    EXPECT_EQ(items->elements[0].AsClass()->Get("entityName").GetNode(),
              items->elements[1].AsClass()->Get("entityName").GetNode());
}

TEST_F(NrbfSamples, WriterReproducesDotNetBytes) {
    // Built from scratch, not read: the layout rules alone must give .NET's bytes.
    Graph entity;
    ClassNode& e = entity.NewClass("TestData.Entity", kProgram);
    e.AddString("entityName", &entity.NewString(""));
    e.AddPrimitive("level", std::int32_t{1});
    e.AddPrimitive("xp", std::uint64_t{2});
    entity.SetRoot(e);

    Graph strings;
    ArrayNode& a = strings.NewArray(TypeSpec::String(), 9);
    StringNode& hello = strings.NewString("Hello World");
    StringNode& empty = strings.NewString("");
    // Reusing hello and empty makes the later slots references rather than second strings. The
    // list must keep the 9 slots the array was created with, since Write refuses an array whose
    // lengths do not match its elements.
    a.elements = {Value(hello), Value(strings.NewString("This is a test string")),
                  Value(),      Value(empty),
                  Value(),      Value(),
                  Value(),      Value(hello),
                  Value(empty)};
    strings.SetRoot(a);

    struct Case {
        const char* sample;
        const Graph* graph;
    } cases[] = {{"empty_string.bin", &entity}, {"string_array.bin", &strings}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        std::vector<std::uint8_t> sample = Sample(c.sample);
        std::size_t used = 0;
        // Called only to learn where the stream ends; the graph is dropped.
        Read(sample, {}, &used);
        // empty_string.bin holds one stray byte after its message end.
        sample.resize(used);
        EXPECT_EQ(Write(*c.graph), sample);
    }
}

TEST_F(NrbfSamples, WriterLaysOutGameDataAsDotNetDoes) {
    std::vector<std::uint8_t> sample = Sample("game_data.bin");
    std::vector<std::uint8_t> written = Write(Read(sample));
    // .NET skipped two ids before the shared string; everything else matches to the byte.
    ASSERT_EQ(written.size(), sample.size());
    // Collects every differing offset instead of stopping at the first, so that the test proves
    // nothing else differs. The size check above keeps both indexes in range.
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < sample.size(); ++i)
        if (written[i] != sample[i]) differing.push_back(i);
    EXPECT_EQ(differing, (std::vector<std::size_t>{2150, 2177}));
}

TEST_F(NrbfSamples, EverySampleRoundTripsToAnEqualGraph) {
    for (const std::string& name : AllSamples()) {
        SCOPED_TRACE(name);
        Graph first = Read(Sample(name));
        std::vector<std::uint8_t> bytes = Write(first);
        Graph second = Read(bytes);
        EXPECT_EQ(Difference(first, second), "");
        // The writer's output must be stable after one pass, even for a sample it does not
        // reproduce exactly, such as game_data.bin.
        EXPECT_EQ(Write(second), bytes);
    }
}

TEST_F(NrbfSamples, EveryTruncationOfEverySampleIsRejected) {
    for (const std::string& name : AllSamples()) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> bytes = Sample(name);
        std::size_t used = 0;
        // Bytes after the message end are not part of the stream, so cutting them off would not be
        // a truncation; `used` gives the true end.
        Read(bytes, {}, &used);
        // Starts with the empty prefix and stops one byte short of the end, because a prefix of
        // `used` bytes is the complete, valid stream.
        for (std::size_t n = 0; n < used; ++n)
            EXPECT_THROW(Read(std::span(bytes.data(), n)), NrbfError) << "prefix of " << n << " bytes";
    }
}

}  // namespace
}  // namespace engine::nrbf
