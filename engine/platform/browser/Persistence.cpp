// The data folder in the browser is a memory file system mounted over the site's IndexedDB (the
// page mounts it and loads it before the game starts). Each Sync writes the changed files to
// IndexedDB with FS.syncfs; syncs never overlap: one asked while another runs waits for it, and
// every wait that piled up shares the next one. A failed sync is told to its callers and to the
// page (Module.halvexStorageFailed, when the page defines it), so a lost save is never silent.
#include "engine/platform/Persistence.h"

#include <emscripten.h>

#include <cerrno>
#include <vector>

using Done = std::function<void(const engine::FileStatus&)>;

namespace {

std::vector<Done> running;
std::vector<Done> waiting;
bool inFlight = false;

}  // namespace

// clang-format off
EM_JS(void, halvex_persistence_start, (), {
  FS.syncfs(false, error => {
    let why = 0;
    if (error) {
      const text = "the browser did not store the data (" +
                   (error.message || error.name || (error.errno !== undefined ? "error " + error.errno : String(error))) + ")";
      if (Module.halvexStorageFailed) Module.halvexStorageFailed(text); else console.error(text);
      why = allocateUTF8(text);
    }
    Module._halvex_persistence_done(why);
    if (why) _free(why);
  });
});
// clang-format on

namespace {

void StartNext() {
    if (inFlight || waiting.empty()) return;
    running.swap(waiting);
    inFlight = true;
    halvex_persistence_start();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void halvex_persistence_done(const char* error) {
    engine::FileStatus status = error != nullptr ? engine::FileStatus::Failure(EIO, error) : engine::FileStatus::Ok();
    std::vector<Done> finished;
    finished.swap(running);
    inFlight = false;
    for (Done& done : finished)
        if (done) done(status);
    StartNext();
}

namespace engine::Persistence {

void Sync(Done done) {
    waiting.push_back(std::move(done));
    StartNext();
}

}  // namespace engine::Persistence
