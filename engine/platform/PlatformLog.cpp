/*
 * Keeps one receiver for the whole process and passes each message to it on the caller's thread.
 */
#include "engine/platform/PlatformLog.h"

#include "engine/core/Debug.h"

namespace engine::PlatformLog {
namespace {

// A function-local static is ready at its first use, even during static initialization.
std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

void SetSink(std::function<void(const std::string& message)> sink) { Sink() = std::move(sink); }

void Write(const std::string& message) {
    if (Sink()) {
        Sink()(message);
    } else {
        Debug::LogWarning(message);
    }
}

}  // namespace engine::PlatformLog
