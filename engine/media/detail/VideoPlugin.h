#pragma once
// Video clips through the video plugin (FFmpeg behind a C interface, VideoPluginApi.h), kept out
// of public headers: reading a container's header and decoding frames into a render texture.
// The plugin is loaded on first use, from the executable's folder or else the build's; when it
// cannot be loaded, both throw std::runtime_error saying so.
#include <cstdint>
#include <string>

#include "engine/media/detail/WebmHeader.h"

namespace engine {
class RenderTexture;
}

namespace engine::detail {

// Reads the duration and picture size without decoding pictures, for what ReadWebmHeader cannot
// tell. Throws std::runtime_error.
VideoInfo ProbeVideo(const std::string& path);

class VideoDecoder {
public:
    // Throws std::runtime_error when the file has no decodable video stream.
    explicit VideoDecoder(const std::string& path);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Decodes forward to the picture due at `seconds` and writes it into `target` (created, any
    // size: the picture is scaled). Returns true when the pixels changed. At the end of the
    // stream the last picture stays.
    bool Show(double seconds, RenderTexture& target);
    // Back to the first picture (a loop).
    void Rewind();

private:
    void* decoder_ = nullptr;
    uint64_t writtenVersion_ = 0;  // the texture's version after our last write
};

}  // namespace engine::detail
