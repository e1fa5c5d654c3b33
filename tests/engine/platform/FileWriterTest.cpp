/*
 * Checks that queued file writes land on disk in order, that each outcome reaches its callback,
 * and that destroying the writer finishes pending writes without calling back. Two tests turn
 * `waitForWrites` off to exercise the queued path. The third leaves the default, where the outcome
 * is known as soon as Write returns. The callbacks capture test locals by reference, so those
 * locals are declared before the code that queues the writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/FileWriter.h"

namespace engine::test {
namespace {

std::string Contents(const std::filesystem::path& p) {
    std::string bytes;
    // The marker keeps a failed read distinct from a file that exists but is empty.
    return Storage::ReadFile(p, bytes) ? bytes : "<unreadable>";
}

TEST(FileWriter, WritesOffTheCallerInOrderAndTellsEachOutcomeOnPoll) {
    ScratchDir dir;
    std::vector<std::string> told;
    {
        FileWriter writer;
        writer.waitForWrites = false;
        writer.Write(dir.path() / "a", "first", [&](const FileStatus& s) { told.push_back(s ? "a ok" : "a failed"); });
        // Nothing creates the folder `missing`, so this write fails; the write before it must
        // still succeed.
        writer.Write(dir.path() / "missing" / "b", "x",
                     [&](const FileStatus& s) { told.push_back(s ? "b ok" : "b failed"); });
        // Flush both finishes the writes and runs their callbacks, so `told` is complete without a
        // separate poll.
        writer.Flush();
        EXPECT_EQ(told, (std::vector<std::string>{"a ok", "b failed"}));
        EXPECT_EQ(Contents(dir.path() / "a"), "first");
    }
}

TEST(FileWriter, ManySavesOfOneFileEndWithTheLastEvenWhenTheWriterIsDestroyedAtOnce) {
    ScratchDir dir;
    int outcomes = 0;
    {
        FileWriter writer;
        writer.waitForWrites = false;
        // The bound is inclusive: 201 writes are queued and the last holds "save 200".
        for (int i = 0; i <= 200; ++i)
            writer.Write(dir.path() / "save", "save " + std::to_string(i),
                         [&](const FileStatus& s) { outcomes += s ? 1 : 0; });
        // No Poll: the outcomes of a run that ends are not told, but nothing asked is lost.
    }
    EXPECT_EQ(Contents(dir.path() / "save"), "save 200");
    EXPECT_EQ(outcomes, 0);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"save"});  // no temporary file stays behind
}

TEST(FileWriter, WaitingForWritesTellsTheOutcomeBeforeReturning) {
    ScratchDir dir;
    FileWriter writer;
    bool ok = false;
    writer.Write(dir.path() / "save", "now", [&](const FileStatus& s) { ok = s.ok(); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Contents(dir.path() / "save"), "now");
}

}  // namespace
}  // namespace engine::test
