#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace Halvex::v1::Managers {

// The player-facing log: the last `lineCount` messages as rich-text lines coloured by level,
// each behind the seconds of the local clock. The text widget on the logger's object shows the
// newest of them for `showSeconds`, then fades each out over `fadeSeconds`; on screen a file path
// reads as its file name (the lines, and the debug log, keep the whole path).
class QKLogger : public engine::Behaviour {
    HALVEX_TYPE(QKLogger)
public:
    enum class LogType { Debug = 0, Warning = 1, Error = 2 };

    static engine::Ref<QKLogger> instance;

    engine::Ref<engine::Text> log;
    float showSeconds = 4;
    float fadeSeconds = 1;
    int shownLines = 5;  // at most this many on screen

    void WriteLog(const std::string& value, LogType logType);
    // The formatted lines, oldest first.
    const std::vector<std::string>& lines() const { return logLines; }
    // `text` with each file path shortened to its last part ("saved to halvex.QK").
    static std::string ShortPaths(const std::string& text);

protected:
    void Awake() override;
    void Update() override { Refresh(); }

private:
    struct Entry {
        LogType type;
        std::string shown;  // the message as the screen shows it
        double at;          // real seconds when written
    };
    void Refresh();

    std::vector<std::string> logLines;
    std::vector<Entry> entries_;  // alongside logLines
    std::string shownText_;
    int lineCount = 10;
};

}  // namespace Halvex::v1::Managers
