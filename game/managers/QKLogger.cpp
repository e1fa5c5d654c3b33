#include "game/managers/QKLogger.h"

#include "engine/core/Debug.h"
#include "engine/platform/Clock.h"

namespace Halvex::v1::Managers {

engine::Ref<QKLogger> QKLogger::instance;

HALVEX_REGISTER(QKLogger, engine::Behaviour) {
    t.Field("log", &QKLogger::log);
    t.Field("logLines", &QKLogger::logLines);
    t.Field("lineCount", &QKLogger::lineCount);
}

// The widget is taken at creation rather than before the first frame: the data manager writes
// from its own first-frame start-up, which may run before this logger's.
void QKLogger::Awake() {
    instance = this;
    log = GetComponent<engine::Text>();
}

void QKLogger::WriteLog(const std::string& value, LogType logType) {
    if (log) log->text.clear();
    const char* middle = "  >>  </color><color=gray>";
    if (logType == LogType::Warning) middle = "  >>  </color><color=yellow>";
    else if (logType == LogType::Error) middle = "  >>  </color><color=red>";
    logLines.push_back("<color=white>" + std::to_string(engine::Clock::Now().Second()) + middle + engine::Debug::Printable(value) + "</color>");
    if (static_cast<int>(logLines.size()) > lineCount) logLines.erase(logLines.begin());
    std::string text;
    for (const std::string& line : logLines) text += "\n" + line;
    if (log) log->text = text;
}

}  // namespace Halvex::v1::Managers
