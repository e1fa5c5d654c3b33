#pragma once
// Where the platform services report what went wrong without failing the caller: an unreadable
// preferences file, a refused link, a save that could not be written. By default each message
// goes to the developer log as a warning.
#include <functional>
#include <string>

namespace engine::PlatformLog {

// Replaces the receiver of platform messages; an empty function restores the developer log.
// Set it from the main thread before the services are used.
void SetSink(std::function<void(const std::string& message)> sink);
void Write(const std::string& message);

}  // namespace engine::PlatformLog
