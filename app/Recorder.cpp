/*
 * Turns the noted inputs and frame lengths into recording text and writes it to a file, unless the
 * text is larger than InputScript::Load would accept.
 */
#include "app/Recorder.h"

#include <cerrno>

namespace Halvex::App {

engine::FileStatus Recorder::Write(const std::filesystem::path& path, long long frames) const {
    // Works on a copy, so Write can be called repeatedly during a run, each time with its own
    // frame count.
    RunHeader header = header_;
    header.frames = frames;
    const std::string text = InputScript::Format(header, events_, frameSeconds_);
    if (text.size() > InputScript::kMaxFileBytes)
        return engine::FileStatus::Failure(EFBIG, "the recording of " + std::to_string(frames) + " frames would be " +
                                                      std::to_string(text.size() >> 20) + " MiB, more than the " +
                                                      std::to_string(InputScript::kMaxFileBytes >> 20) +
                                                      " MiB an input file may be; not written");
    return engine::Storage::WriteFileAtomic(path, text);
}

}  // namespace Halvex::App
