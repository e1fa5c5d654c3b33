#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace Halvex::v1::Managers {

// The player-facing log: the last `lineCount` messages as rich-text lines coloured by level,
// each behind the seconds of the local clock, shown in the text widget on the logger's object.
class QKLogger : public engine::Behaviour {
    HALVEX_TYPE(QKLogger)
public:
    enum class LogType { Debug = 0, Warning = 1, Error = 2 };

    static engine::Ref<QKLogger> instance;

    engine::Ref<engine::Text> log;

    void WriteLog(const std::string& value, LogType logType);
    // The formatted lines, oldest first.
    const std::vector<std::string>& lines() const { return logLines; }

protected:
    void Awake() override;

private:
    std::vector<std::string> logLines;
    int lineCount = 10;
};

}  // namespace Halvex::v1::Managers
