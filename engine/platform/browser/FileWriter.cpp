// Files in the browser: the page has one thread, so each write lands in the data folder at once,
// and is reported done once it reached IndexedDB (Persistence::Sync), from the first frame after
// that. Flush cannot wait for the browser: it tells what has finished.
#include "engine/platform/FileWriter.h"

#include <set>

#include "engine/platform/Persistence.h"

namespace engine {
namespace {

// A sync may end after its writer was destroyed (a world torn down): its outcome is then dropped.
std::set<FileWriter*>& Alive() {
    static std::set<FileWriter*> writers;
    return writers;
}

}  // namespace

FileWriter::FileWriter() { Alive().insert(this); }

FileWriter::~FileWriter() { Alive().erase(this); }

void FileWriter::Write(std::filesystem::path path, std::string bytes, Done done) {
    std::vector<Done> callers;
    if (done) callers.push_back(std::move(done));
    FileStatus status = Storage::WriteFileAtomic(path, bytes);
    if (!status) {
        finished_.push_back(Outcome{std::move(status), std::move(callers)});
        return;
    }
    Persistence::Sync([this, callers = std::move(callers)](const FileStatus& synced) mutable {
        if (Alive().count(this)) finished_.push_back(Outcome{synced, std::move(callers)});
    });
}

void FileWriter::Poll() {
    std::vector<Outcome> done;
    done.swap(finished_);
    for (Outcome& o : done)
        for (Done& d : o.done) d(o.status);
}

void FileWriter::Flush() { Poll(); }

void FileWriter::Run() {}

}  // namespace engine
