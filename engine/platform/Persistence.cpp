/*
 * Calls `done` with success before returning; an empty `done` is skipped.
 */
#include "engine/platform/Persistence.h"

namespace engine::Persistence {

void Sync(std::function<void(const FileStatus&)> done) {
    if (done) done(FileStatus::Ok());
}

}  // namespace engine::Persistence
