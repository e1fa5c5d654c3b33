#include "game/managers/QKLogger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"

namespace Halvex::v1::Managers {

engine::Ref<QKLogger> QKLogger::instance;

HALVEX_REGISTER(QKLogger, engine::Behaviour) {
    HALVEX_FIELDS(log, logLines, lineCount, showSeconds, fadeSeconds, shownLines);
}

namespace {

const char* LevelColour(QKLogger::LogType type) {
    switch (type) {
        case QKLogger::LogType::Warning: return "ffeb04";
        case QKLogger::LogType::Error: return "ff4040";
        default: return "c0c0c0";
    }
}

bool EndsToken(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\'' || c == '"' || c == '(' || c == ')' || c == ',';
}

}  // namespace

std::string QKLogger::ShortPaths(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // Rich-text tags ("<color=yellow>", "</color>") pass whole: their slash is no folder.
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                out.append(text, i, close - i + 1);
                i = close + 1;
                continue;
            }
        }
        if (EndsToken(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && !EndsToken(text[end]) && text[end] != '<') ++end;
        std::string token = text.substr(i, end - i);
        // Web addresses stay whole; anything else with a folder separator is a path.
        if (token.find("://") == std::string::npos && token.find_first_of("/\\") != std::string::npos) {
            std::string trail;  // a colon or full stop after the path ("file.json: ...")
            while (!token.empty() && (token.back() == ':' || token.back() == '.' || token.back() == ';')) {
                trail.insert(trail.begin(), token.back());
                token.pop_back();
            }
            while (token.size() > 1 && (token.back() == '/' || token.back() == '\\')) token.pop_back();
            const size_t cut = token.find_last_of("/\\");
            if (cut != std::string::npos && cut + 1 < token.size()) token = token.substr(cut + 1);
            token += trail;
        }
        out += token;
        i = end;
    }
    return out;
}

// The widget is taken at creation rather than before the first frame: the data manager writes
// from its own first-frame start-up, which may run before this logger's. The lines fade in real
// time, so they go on fading while the game is paused.
void QKLogger::Awake() {
    instance = this;
    log = GetComponent<engine::Text>();
    runsWhilePaused = true;
}

void QKLogger::WriteLog(const std::string& value, LogType logType) {
    const char* middle = "  >>  </color><color=gray>";
    if (logType == LogType::Warning)
        middle = "  >>  </color><color=yellow>";
    else if (logType == LogType::Error)
        middle = "  >>  </color><color=red>";
    const std::string printable = engine::Debug::Printable(value);
    logLines.push_back("<color=white>" + std::to_string(engine::Clock::Now().Second()) + middle + printable +
                       "</color>");
    entries_.push_back({logType, ShortPaths(printable), engine::Time::realtimeSinceStartup()});
    if (static_cast<int>(logLines.size()) > lineCount) logLines.erase(logLines.begin());
    if (entries_.size() > logLines.size()) entries_.erase(entries_.begin());
    Refresh();
}

void QKLogger::Refresh() {
    if (!log) return;
    const double now = engine::Time::realtimeSinceStartup();
    std::string text;
    int shown = 0;
    for (auto it = entries_.rbegin(); it != entries_.rend() && shown < shownLines; ++it) {
        const double age = now - it->at;
        if (age >= showSeconds + fadeSeconds) break;
        // Alpha in sixteen steps, so the text changes a few times per fade rather than every frame.
        const double left =
            fadeSeconds > 0 ? std::clamp((showSeconds + fadeSeconds - age) / fadeSeconds, 0.0, 1.0) : 1.0;
        const int alpha = static_cast<int>(std::ceil(left * 15)) * 17;
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%s%02x", LevelColour(it->type), alpha);
        text.insert(0, "\n<color=" + std::string(colour) + ">" + it->shown + "</color>");
        ++shown;
    }
    if (text != shownText_) {
        shownText_ = text;
        log->text = text;
    }
}

}  // namespace Halvex::v1::Managers
