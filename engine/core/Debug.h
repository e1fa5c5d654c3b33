#pragma once
// The developer log: plain lines, never shown to the player. Lines are kept (the newest 10,000)
// for state dumps and can be mirrored to a file or stderr. Lines are stored printable (see
// Printable): a text from a server or a save can neither drive the terminal nor break a dump.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Debug {

void Log(const std::string& message);
void LogWarning(const std::string& message);
void LogError(const std::string& message);
const std::vector<std::string>& Lines();
void Clear();
// Receives every line as it is written ("" to stop mirroring).
void SetSink(std::function<void(const std::string& line)> sink);
// `text` with every control character (C0, DEL, C1: escape sequences, BEL, NUL, line breaks) and
// every byte that is not part of valid UTF-8 written as \xNN; the rest is kept as it is.
std::string Printable(std::string_view text);

}  // namespace engine::Debug
