#pragma once
// What a clip's container says about its video, and the reader that gets it from a WebM
// (Matroska) file's header alone: the EBML elements before the first cluster, with no decoder.
// Every video back end takes a clip's length and size from here, so that a level which only asks
// how long its clip runs never loads one.
#include <optional>
#include <string>

namespace engine::detail {

struct VideoInfo {
    double length = 0;  // seconds
    int width = 0, height = 0;
    double frameRate = 0;  // frames per second, 0 when the container does not say
};

// The first video track's length, size and frame rate from the header of the file at `path`.
// Empty when the file is no EBML file, or when its header leaves the duration or the picture
// size out (a stream cut from a live recording): the back end's decoder must then look.
// Throws std::runtime_error naming the file when it cannot be read, when its header is
// malformed (an element running past its parent or the end of the file) or when it holds no
// video track.
std::optional<VideoInfo> ReadWebmHeader(const std::string& path);

}  // namespace engine::detail
