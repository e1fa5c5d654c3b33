#pragma once
// A video file, loaded as asset "video/<name>" from <content>/video/<name>.webm (or .mp4).
// Loading reads only the container's header: its duration, picture size and frame rate.
#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class VideoClip final : public Asset {
public:
    static constexpr const char* kAssetKind = "video";

    std::string name;
    std::string path;           // the file
    double length = 0;          // seconds
    int width = 0, height = 0;  // pixels
    double frameRate = 0;       // frames per second; 0 when the file does not say

    // Throws std::runtime_error naming the clip when the file is missing or not a video.
    static std::shared_ptr<VideoClip> Open(const std::string& name, const std::string& path);
};

}  // namespace engine
