// Malformed streams: each is rejected with an NrbfError that says what is wrong.
#include <gtest/gtest.h>

#include <functional>

#include "engine/io/nrbf/NrbfReader.h"
#include "tests/engine/nrbf/NrbfTestSupport.h"

namespace engine::nrbf {
namespace {

using test::Bytes;
using test::kLib;

// Feeds hand-built byte streams to Read and checks that each is refused with an NrbfError whose
// text contains an expected fragment. H, OneMember and ObjectArray give the well-formed start of a
// stream, and a case appends the bytes that break it; Error turns the outcome into a string to
// search. One test walks a table of such streams, and the other two cover nesting depth and a root
// type asked for by the caller. The builder methods return a reference to the Bytes they extend,
// so a chain begun on a temporary is wrapped in std::move to take its buffer before the temporary
// dies.
Bytes H() { return std::move(Bytes().Header()); }

// Header, library 2 and a class record "T" (id 1) with one member "m"; `type` appends its type
// code and additional information. The caller appends the member's value.
Bytes OneMember(const std::function<void(Bytes&)>& type) {
    Bytes b;
    b.Header().Library(2, kLib).U8(5).I32(1).Str("T").I32(1).Str("m");
    // The format puts the member's type between the member names and the library id, so the
    // callback has to run exactly here.
    type(b);
    // The library id closes the class record; it must match the Library record written above.
    b.I32(2);
    return b;
}

// An object[] root of `length` (id 1) whose elements the caller appends.
Bytes ObjectArray(int length) { return std::move(H().U8(16).I32(1).I32(length)); }

// One row of the table: `message` is a fragment to look for, not the full error text, and `name`
// only labels a failure.
struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
};

// Returns the text of the NrbfError, or "(accepted)" when Read returns normally. No expected
// message occurs in that word, so an accepted stream fails the search as a wrong message does. An
// exception of another type is not caught here and fails the test.
std::string Error(const std::vector<std::uint8_t>& bytes, const ReadOptions& options = {}) {
    try {
        Read(bytes, options);
    } catch (const NrbfError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(NrbfReaderErrors, MalformedStreamsAreRejectedWithAClearMessage) {
    // Type codes 1 and 2 carry no additional information, so one byte is the whole type; the class
    // and primitive array rows below append more.
    auto stringMember = [](Bytes& b) { b.U8(1); };
    auto objectMember = [](Bytes& b) { b.U8(2); };
    // Forward references are legal, so a dangling reference or an undefined root shows only at the
    // message end and those rows are complete streams; many others stop right after the bad bytes.
    // The overflow row asks for 0x7FFFFFFF x 0x7FFFFFFF elements, near 2^62. The DateTime row
    // leaves the two kind bits zero and sets the 62 tick bits, about 4.6e18, above .NET's maximum
    // of about 3.2e18.
    Case cases[] = {
        {"empty stream", Bytes(), "empty stream"},
        {"no header", std::move(Bytes().End()), "MessageEnd record, not a header"},
        {"other version", std::move(Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End()),
         "unsupported format version 2.0"},
        {"no message end", std::move(H().String(1, "x")), "stream truncated"},
        {"unknown record", std::move(H().U8(99)), "unknown record type 99"},
        {"remoting record", std::move(H().U8(21)), "MethodCall record not allowed at top level"},
        {"null at top level", std::move(H().U8(10)), "ObjectNull record not allowed at top level"},
        {"repeated id", std::move(H().String(1, "a").String(1, "b").End()), "id 1 used twice"},
        {"library id reused", std::move(H().Library(1, kLib).String(1, "a").End()), "id 1 used twice"},
        {"empty library name", std::move(H().Library(2, "")), "library record with an empty name"},
        {"object id 0", std::move(H().String(0, "x")), "object id 0"},
        {"undefined root", std::move(Bytes().Header(5).String(1, "x").End()), "header names root id 5"},
        {"dangling reference", std::move(ObjectArray(1).Ref(7).End()), "reference to id 7, which no record defines"},
        {"reference to a value type", std::move(ObjectArray(1).Ref(-2)), "reference to id -2"},
        {"unknown metadata", std::move(H().U8(1).I32(1).I32(9)), "metadata id 9"},
        {"unknown library", std::move(H().U8(5).I32(1).Str("T").I32(0).I32(3)), "unknown library id 3"},
        {"string member holding an object",
         std::move(OneMember(stringMember).Ref(3).U8(4).I32(3).Str("S").I32(0).End()),
         "member 'm': expected String, found object S"},
        {"class member holding a string",
         std::move(OneMember([](Bytes& b) { b.U8(4).Str("U").I32(2); }).String(3, "x").End()),
         "member 'm': expected Class U, found string \"x\""},
        {"primitive array member holding other array",
         std::move(OneMember([](Bytes& b) { b.U8(7).U8(8); }).Ref(3).U8(15).I32(3).I32(0).U8(2).End()),
         "expected PrimitiveArray Int32, found array of Byte"},
        {"string longer than the stream", std::move(H().U8(6).I32(1).U8(100).U8('a')),
         "string of 100 bytes but only 1 left"},
        {"length prefix too long", std::move(H().U8(6).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(1)),
         "string length prefix longer than 5 bytes"},
        {"primitive array longer than the stream", std::move(H().U8(15).I32(1).I32(0x7FFFFFFF).U8(8)),
         "exceeds the bytes left"},
        {"member count beyond the stream", std::move(H().U8(4).I32(1).Str("S").I32(1000000)),
         "member count 1000000 exceeds the bytes left"},
        {"negative member count", std::move(H().U8(4).I32(1).Str("S").I32(-1)), "negative member count -1"},
        {"negative array length", std::move(H().U8(16).I32(1).I32(-1)), "negative array length -1"},
        {"element count overflow", std::move(H().U8(7).I32(1).U8(2).I32(2).I32(0x7FFFFFFF).I32(0x7FFFFFFF).U8(2)),
         "array element count exceeds 2^31-1"},
        {"null run past the array end", std::move(ObjectArray(2).U8(13).U8(3)),
         "null run of 3 overruns the array (2 slots left)"},
        {"empty null run", std::move(ObjectArray(2).U8(13).U8(0)), "null run of length 0"},
        {"negative null run", std::move(ObjectArray(2).U8(14).I32(-4)), "null run of length -4"},
        {"null run as a member value", std::move(OneMember(objectMember).U8(13).U8(2)),
         "null-run record as the value of member 'm'"},
        {"unused primitive code", std::move(ObjectArray(1).U8(8).U8(4)), "invalid primitive type code 4"},
        {"string primitive code", std::move(ObjectArray(1).U8(8).U8(18)), "invalid primitive type code 18"},
        {"invalid binary type", std::move(OneMember([](Bytes& b) { b.U8(9); })), "invalid binary type code 9"},
        {"malformed decimal", std::move(ObjectArray(1).U8(8).U8(5).Str("1.2.3")), "malformed Decimal text"},
        {"DateTime beyond its range", std::move(ObjectArray(1).U8(8).U8(13).I64(0x3FFFFFFFFFFFFFFF)),
         "DateTime ticks out of range"},
        {"Char not UTF-8", std::move(ObjectArray(1).U8(8).U8(3).U8(0xFF)), "invalid UTF-8 in Char value"},
        {"invalid array shape", std::move(H().U8(7).I32(1).U8(9)), "invalid array shape code 9"},
        {"array rank 0", std::move(H().U8(7).I32(1).U8(2).I32(0)), "array rank 0 out of range"},
        {"jagged array of rank 2", std::move(H().U8(7).I32(1).U8(1).I32(2).I32(1).I32(1).U8(2)),
         "Jagged array of rank 2"},
        {"header as a value", std::move(ObjectArray(1).U8(0)),
         "SerializedStreamHeader record where a value was expected"},
        {"message end inside an array", std::move(ObjectArray(2).End()),
         "MessageEnd record where a value was expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = Error(c.bytes.v);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The stream also lacks its end, so the depth limit must be reported before the reader gets far
// enough to find the truncation.
TEST(NrbfReaderErrors, DeepNestingIsRejectedWithoutExhaustingTheStack) {
    Bytes b = H();
    constexpr int kLevels = 100000;
    // Each array has one slot, which the next array fills in place, so every turn goes one level
    // deeper. The ids differ, otherwise the repeated id would be reported at level 2.
    for (int i = 1; i <= kLevels; ++i) b.U8(16).I32(i).I32(1);
    std::string error = Error(b.v);
    EXPECT_NE(error.find("records nested deeper than 200"), std::string::npos) << error;
}

// The stream itself is well formed; it is refused because its root does not fit options.rootType.
TEST(NrbfReaderErrors, RootOfAnotherTypeIsRejectedWhenATypeIsAsked) {
    Bytes b = H();
    b.String(1, "not a save").End();
    ReadOptions options;
    options.rootType = "Ns.Save";
    std::string error = Error(b.v, options);
    EXPECT_NE(error.find("root is string \"not a save\", expected object Ns.Save"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::nrbf
