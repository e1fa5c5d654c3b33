// The JSON form used by halvex-save, and the tool itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "SaveJson.h"
#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfWriter.h"
#include "tests/engine/nrbf/NrbfTestSupport.h"
#include "tests/engine/nrbf/SaveLikeGraph.h"

namespace engine::nrbf {
namespace {

using Halvex::Save::GraphFromJson;
using Halvex::Save::GraphToJson;
using test::kLib;
using test::NrbfSamples;

// dump -> write -> dump must give the same text, and the graph must survive the trip.
void ExpectJsonRoundTrip(const Graph& g) {
    // The first dump is the reference text. Both checks start from `back`, the graph parsed out of
    // it, so a loss in either direction of the JSON code shows up here.
    std::string json = GraphToJson(g);
    Graph back = GraphFromJson(json);
    // Comparing with an empty string makes a failure print the text that Difference returned.
    EXPECT_EQ(Difference(g, back), "");
    // The second dump comes from a graph that has also been through the binary writer and reader.
    // Whole strings are compared, so a changed order, id or number format fails even when the
    // graphs are otherwise equal.
    EXPECT_EQ(GraphToJson(Read(Write(back))), json);
}

// The trace names the sample, since a failure inside the shared helper would not tell which one
// broke.
TEST_F(NrbfSamples, EverySampleSurvivesDumpWriteDump) {
    for (const std::string& name : AllSamples()) {
        SCOPED_TRACE(name);
        ExpectJsonRoundTrip(Read(Sample(name)));
    }
}

// Gathers values that a text form loses easily, next to an object that is reachable by more than
// one path.
TEST(SaveJson, RoundTripsAwkwardValues) {
    Graph g = test::MakeSaveLikeGraph();
    ClassNode& odd = g.NewClass("Ns.Odd", kLib);
    ClassNode& vec = g.NewStruct("Ns.Vec", kLib);
    // -0.0f equals 0.0f under ==, so only a text that writes the sign keeps them apart.
    vec.AddPrimitive("x", -0.0f);
    // JSON has no literal for NaN or infinity, and 0xD800 alone is half a surrogate pair with no
    // valid UTF-8 form, so these need a spelling of their own. 18446744073709551615 is beyond 2^53
    // and would lose digits if parsed as a double. "boxed" is declared as Object, so the Int16
    // type has to be recorded with the value.
    odd.AddPrimitive("nan", std::numeric_limits<double>::quiet_NaN())
        .AddPrimitive("inf", -std::numeric_limits<float>::infinity())
        .AddPrimitive("third", 1.0f / 3.0f)
        .AddPrimitive("euro", Char{u'\u20AC'})
        .AddPrimitive("surrogate", Char{0xD800})
        .AddPrimitive("when", DateTime{DateTime::MaxTicks, 1})
        .AddPrimitive("big", std::uint64_t{18446744073709551615u})
        .AddPrimitive("small", std::int64_t{std::numeric_limits<std::int64_t>::min()})
        .AddPrimitive("money", Decimal{"-0.10"})
        .Add("boxed", TypeSpec::Object(), Value(std::int16_t{-5}))
        .Add("text", TypeSpec::Object(), Value(g.NewString("quote \" and \\ and \n")))
        .AddObject("vec", vec)
        .Add("root", TypeSpec::Object(), Value(g.Root()));
    // The new root reaches both `odd` and the old root. The old root must be read before SetRoot
    // replaces it. `odd` points at it too, so it has to come back as one shared object and not as
    // two copies.
    ClassNode& holder = g.NewClass("Ns.Holder", kLib);
    holder.AddObject("odd", odd).AddObject("save", *Value(g.Root()).AsClass());
    g.SetRoot(holder);
    ExpectJsonRoundTrip(g);
}

// Feeds in malformed documents and looks for the expected text within the error. The "unknown key"
// document also has a root with no object behind it, so the key has to be reported first.
TEST(SaveJson, BadDocumentsAreRejectedWithTheirPath) {
    // Wraps one member in an otherwise valid document, which is why the expected paths start at
    // objects[0].members[0].
    auto entity = [](const std::string& member) {
        return R"({"root": 1, "objects": [{"id": 1, "class": "T", "library": "L", "members": [)" + member + "]}]}";
    };
    struct Case {
        const char* name;
        std::string json;
        const char* message;
    } cases[] = {
        {"not JSON", "{", "invalid JSON"},
        {"no objects", R"({"root": 1})", "document: missing \"objects\""},
        {"unknown key", R"({"root": 1, "objects": [], "extra": 0})", "unexpected key \"extra\""},
        {"no such root", R"({"root": 2, "objects": [{"id": 1, "string": "x"}]})", "root: no object has id 2"},
        {"repeated id", R"({"root": 1, "objects": [{"id": 1, "string": "x"}, {"id": 1, "string": "y"}]})",
         "objects[1]: id 1 used twice"},
        {"dangling ref", entity(R"({"name": "o", "type": "Object", "value": {"ref": 9}})"),
         "objects[0].members[0].value: no object has id 9"},
        {"unknown type", entity(R"({"name": "n", "type": "Int33", "value": 1})"),
         "objects[0].members[0].type: unknown type \"Int33\""},
        {"out of range", entity(R"({"name": "n", "type": "Byte", "value": 256})"),
         "objects[0].members[0].value: expected an integer from 0 to 255"},
        {"wrong JSON kind", entity(R"({"name": "n", "type": "Boolean", "value": 1})"), "expected true or false"},
        {"bad DateTime kind", entity(R"({"name": "d", "type": "DateTime", "value": {"ticks": 0, "kind": "Mars"}})"),
         "unknown DateTime kind \"Mars\""},
        {"items not matching lengths",
         R"({"root": 1, "objects": [{"id": 1, "array": "Single", "element": "Int32",
           "lengths": [3], "items": [1, 2]}]})",
         "objects[0]: lengths give 3 items, found 2"},
        {"bad shape",
         R"({"root": 1, "objects": [{"id": 1, "array": "Single", "element": "Int32",
           "lengths": [1, 1], "items": [1]}]})",
         "objects[0]: cannot make array: Single array of rank 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ADD_FAILURE is reached only when parsing returns normally. It does not end the test, so
        // the remaining cases still run.
        try {
            GraphFromJson(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const NrbfError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Runs the tool; returns its exit status and what it printed on stderr.
std::pair<int, std::string> RunTool(const std::string& args, const std::filesystem::path& dir) {
    // std::system gives back only a status, so the error text goes through a file that each run
    // overwrites.
    std::filesystem::path err = dir / "stderr.txt";
    // The shell runs this line, which lets callers put redirections such as `>file` inside `args`.
    std::string command = std::string(HALVEX_SAVE_EXE) + " " + args + " 2>" + err.string();
    int status = std::system(command.c_str());
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    // std::system returns a wait status, not an exit code, so it has to be unpacked. Abnormal
    // termination gives -1, which matches neither the 0 nor the 1 the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(HalvexSaveTool, DumpsWritesAndFailsCleanly) {
    // The process id keeps test runs going on at the same time out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("halvex-save-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string save = (dir / "save.QK").string();
    std::string json = (dir / "save.json").string();
    std::string again = (dir / "again.json").string();
    {
        // The inner scope closes the stream, so the text is on disk before the tool opens it.
        std::ofstream out(json);
        out << GraphToJson(test::MakeSaveLikeGraph());
    }
    // JSON to save and back to JSON through the real executable must reproduce the input text
    // exactly.
    EXPECT_EQ(RunTool("write " + json + " " + save, dir).first, 0);
    EXPECT_EQ(RunTool("dump " + save + " >" + again, dir).first, 0);
    std::ifstream a(json), b(again);
    std::stringstream ta, tb;
    ta << a.rdbuf();
    tb << b.rdbuf();
    EXPECT_EQ(ta.str(), tb.str());

    {
        std::ofstream garbage(dir / "garbage.bin");
        garbage << "not a stream";
    }
    // Two of these cases name the good save in a `write`: once as input, where its binary content
    // is not JSON, and once as the destination of a write that must fail.
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"dump " + (dir / "missing.QK").string(), "cannot open"},
        {"dump " + (dir / "garbage.bin").string(), "not a header"},
        {"write " + save + " " + (dir / "out.QK").string(), "invalid JSON"},
        {"write " + (dir / "garbage.bin").string() + " " + save, "invalid JSON"},
        {"write " + json + " " + (dir / "no-such-folder" / "x.QK").string(), "cannot create a temporary file"},
        {"frobnicate", "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        auto [status, err] = RunTool(c.args + " >/dev/null", dir);
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // A failed write leaves no file behind, temporary or final, and an existing save untouched.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.QK"));
    // The save was the target of a failed write above, so dumping it again shows that it is still
    // readable.
    EXPECT_EQ(RunTool("dump " + save + " >/dev/null", dir).first, 0);
    std::size_t files = 0;
    // Adds 1 for each path containing ".tmp-", the mark of a temporary file left behind.
    for (auto& entry : std::filesystem::directory_iterator(dir))
        files += entry.path().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(files, 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::nrbf
