/*
 * Writes out the noted input with the header's frame count filled in.
 */
#include "app/Recorder.h"

namespace Halvex::App {

std::string Recorder::Text(long long frames) const {
    RunHeader header = header_;
    header.frames = frames;
    return InputScript::Format(header, events_, frameSeconds_);
}

}  // namespace Halvex::App
