#include "engine/core/Debug.h"


namespace engine::Debug {
namespace {

constexpr size_t kMaxLines = 10000;

struct State {
    std::vector<std::string> lines;
    std::function<void(const std::string&)> sink;
};

State& state() {
    static State s;
    return s;
}

void Write(std::string line) {
    State& s = state();
    if (s.sink) s.sink(line);
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 10);
    s.lines.push_back(std::move(line));
}

}  // namespace

void Log(const std::string& message) { Write(message); }
void LogWarning(const std::string& message) { Write("Warning: " + message); }
void LogError(const std::string& message) { Write("Error: " + message); }
const std::vector<std::string>& Lines() { return state().lines; }
void Clear() { state().lines.clear(); }
void SetSink(std::function<void(const std::string&)> sink) { state().sink = std::move(sink); }

}  // namespace engine::Debug
