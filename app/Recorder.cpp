#include "app/Recorder.h"

namespace halvex::app {

std::string Recorder::Text(long long frames) const {
    RunHeader header = header_;
    header.frames = frames;
    return InputScript::Format(header, events_, frameSeconds_);
}

}  // namespace halvex::app
