#pragma once
// Makes the files written so far durable where the platform keeps them apart from the file
// system. On the desktop a written file is already on disk (WriteFileAtomic flushes it), so there
// is nothing to do. In the browser the data folder lives in memory and reaches the site's
// IndexedDB only when synchronised: a save is durable, and reported done, once that finished.
#include <functional>

#include "engine/platform/Storage.h"

namespace engine::Persistence {

// Tells `done` the outcome on the main thread: at once where there is nothing to do, else from a
// later frame. A failure (storage full, denied, private mode) carries the browser's reason.
void Sync(std::function<void(const FileStatus&)> done);

}  // namespace engine::Persistence
