/*
 * Fills a clip from its file's header and, during static initialisation, registers the loader that
 * finds the file by asset name. The loader hands the first file that exists to Open, which turns a
 * failure into an error naming the clip.
 */
#include "engine/media/VideoClip.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/media/detail/VideoPlugin.h"

namespace engine {

std::shared_ptr<VideoClip> VideoClip::Open(const std::string& name, const std::string& path) {
    detail::VideoInfo info;
    try {
        // The header reader knows WebM, our clips' format, without loading the plugin; anything
        // else the plugin reads.
        std::optional<detail::VideoInfo> header = detail::ReadWebmHeader(path);
        // Only an empty result leads to the plugin; an exception from the header reader ends the
        // load.
        info = header ? *header : detail::ProbeVideo(path);
    } catch (const std::exception& e) {
        throw std::runtime_error("video clip '" + name + "': " + e.what());
    }
    auto clip = std::make_shared<VideoClip>();
    clip->name = name;
    clip->path = path;
    clip->length = info.length;
    clip->width = info.width;
    clip->height = info.height;
    clip->frameRate = info.frameRate;
    return clip;
}

namespace {
const bool registered = [] {
    Assets::RegisterKind(
        VideoClip::kAssetKind, [](const std::string& dir, const std::string& name) -> std::shared_ptr<Asset> {
            // With both files present .webm wins, and .mp4 is not tried even if the .webm fails to
            // open.
            for (const char* ext : {".webm", ".mp4"}) {
                std::string path = dir + "/video/" + name + ext;
                if (std::filesystem::exists(path)) return VideoClip::Open(name, path);
            }
            throw std::runtime_error("video clip '" + name + "': no " + dir + "/video/" + name + ".webm or .mp4");
        });
    return true;
}();
}  // namespace

}  // namespace engine
