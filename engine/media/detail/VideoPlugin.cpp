/*
 * Passes video probing and decoding on to a shared library loaded at run time, through the table
 * of C functions it returns. Each call fetches that table from Api, which searches once and
 * remembers the result. The library reports failures to probe or open as text in a buffer,
 * rethrown here as std::runtime_error. A VideoDecoder owns one opaque decoder from constructor to
 * destructor, and tracks the texture's version itself because the library sees only raw pixels.
 */
#include "engine/media/detail/VideoPlugin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/media/RenderTexture.h"
#include "engine/media/detail/VideoPluginApi.h"

namespace engine::detail {
namespace {

constexpr const char* kPluginFile = "libhalvex_video.so";

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// Only these two places are searched, never the working folder or the content: the plugin is
// code, and it must come with the build.
const HalvexVideoApi& Api() {
    // Both outcomes are kept: a found table is reused, and after a failed search the same message
    // is thrown again without another look at the disk.
    static const HalvexVideoApi* api = nullptr;
    static std::string failure;
    if (api) return *api;
    if (!failure.empty()) throw std::runtime_error(failure);
    std::string why;
    for (const std::filesystem::path& candidate :
         {ExecutableFolder() / kPluginFile, std::filesystem::path(HALVEX_VIDEO_PLUGIN)}) {
        if (candidate.empty() || !std::filesystem::exists(candidate)) continue;
        // RTLD_NOW resolves function symbols at load time, so a missing one fails here and not in
        // the middle of playback.
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            why = dlerror();
            continue;
        }
        auto entry = reinterpret_cast<const HalvexVideoApi* (*)()>(dlsym(handle, "halvex_video_api"));
        const HalvexVideoApi* found = entry ? entry() : nullptr;
        // The version is compared before any function pointer is used, since another version may
        // lay the table out differently. The handle stays open on success because the table and
        // its functions live inside the library.
        if (found && found->version == kHalvexVideoApiVersion) return *(api = found);
        why = candidate.string() + " is not a video plugin of this build";
        dlclose(handle);
    }
    failure = "video clips cannot be played: " + (why.empty() ? std::string(kPluginFile) + " was not found" : why);
    throw std::runtime_error(failure);
}

}  // namespace

VideoInfo ProbeVideo(const std::string& path) {
    VideoInfo info;
    char error[512] = {};
    if (!Api().probe(path.c_str(), &info.length, &info.width, &info.height, &info.frameRate, error, sizeof error))
        throw std::runtime_error(error);
    return info;
}

VideoDecoder::VideoDecoder(const std::string& path) {
    char error[512] = {};
    decoder_ = Api().open(path.c_str(), error, sizeof error);
    if (!decoder_) throw std::runtime_error(error);
}

// Runs only for a fully constructed decoder, so Api has already found its table by then.
VideoDecoder::~VideoDecoder() { Api().close(decoder_); }

bool VideoDecoder::Show(double seconds, RenderTexture& target) {
    if (!target.IsCreated()) return false;
    // A texture created again (resized) since the last write needs the picture again.
    const bool again = target.version() != writtenVersion_;
    if (!Api().show(decoder_, seconds, again ? 1 : 0, target.pixels().data(), target.createdWidth(),
                    target.createdHeight()))
        return false;
    target.MarkChanged();
    writtenVersion_ = target.version();
    return true;
}

void VideoDecoder::Rewind() { Api().rewind(decoder_); }

}  // namespace engine::detail
