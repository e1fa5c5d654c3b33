#pragma once
// The developer log: plain lines, never shown to the player. Lines are kept (the newest 10,000)
// for state dumps and can be mirrored to a file or stderr.
#include <functional>
#include <string>
#include <vector>

namespace engine::Debug {

void Log(const std::string& message);
void LogWarning(const std::string& message);
void LogError(const std::string& message);
const std::vector<std::string>& Lines();
void Clear();
// Receives every line as it is written ("" to stop mirroring).
void SetSink(std::function<void(const std::string& line)> sink);

}  // namespace engine::Debug
