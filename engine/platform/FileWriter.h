#pragma once
// Writes files off the main thread. Each write goes through Storage::WriteFileAtomic on one
// background thread, in the order asked, so a crash leaves the old file or the new one, never a
// mix. A write asked while an earlier one of the same file still waits takes its place: only a
// file's newest bytes matter, and they are always written. The outcome of each write is told on
// the main thread, from the frame after it finished (Poll), or at once when writes are waited for
// (headless runs, so that a save's outcome lands on a fixed frame). The destructor writes
// everything still waiting: the last save of a run is never lost.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Service.h"
#include "engine/platform/Storage.h"

namespace engine {

class FileWriter {
public:
    // Called on the main thread with the write's outcome; a write replaced by a newer one of the
    // same file is told the newer one's outcome.
    using Done = std::function<void(const FileStatus&)>;

    FileWriter();
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Write(std::filesystem::path path, std::string bytes, Done done = {});
    // Tells the outcomes of the writes finished since the last call.
    void Poll();
    // Waits for every write asked so far, then tells their outcomes.
    void Flush();
    // Writes at once on the calling thread, and tells the outcome before returning: the plain,
    // repeatable way, for headless runs and tests. A window in real time turns it off.
    bool waitForWrites = true;

private:
    struct Job {
        std::filesystem::path path;
        std::string bytes;
        std::vector<Done> done;
    };
    struct Outcome {
        FileStatus status;
        std::vector<Done> done;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::vector<Outcome> finished_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// The world's writer: outcomes are told before Update, with the other platform results.
class FileWriterService : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Files;
    explicit FileWriterService(World&) {}
    void PreUpdate() override { writer.Poll(); }
    FileWriter writer;
};

}  // namespace engine
