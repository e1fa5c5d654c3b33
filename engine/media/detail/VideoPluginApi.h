#pragma once
// The C interface of the video plugin (FFmpeg behind it). The plugin is loaded on the first clip
// a run decodes (or whose header the engine cannot read itself), so that a run that plays no
// video, headless runs included, never maps FFmpeg's hundred-odd libraries. Functions
// that can fail return 0 and write a message of at most `errorSize` bytes (NUL included).
#include <cstddef>
#include <cstdint>

extern "C" {

struct HalvexVideoApi {
    int version;  // kHalvexVideoApiVersion of the plugin's build
    // Reads the duration (seconds), picture size and frame rate (0 when unstated) without
    // decoding pictures.
    int (*probe)(const char* path, double* length, int* width, int* height, double* frameRate, char* error,
                 size_t errorSize);
    // A decoder positioned at the first picture, or null.
    void* (*open)(const char* path, char* error, size_t errorSize);
    // Decodes forward to the picture due at `seconds`. When a new picture became due, or `again`
    // asks for the current one, writes it scaled to width x height RGBA into `rgba` and returns 1.
    int (*show)(void* decoder, double seconds, int again, uint8_t* rgba, int width, int height);
    void (*rewind)(void* decoder);
    void (*close)(void* decoder);
};

// The plugin's one exported symbol.
const HalvexVideoApi* halvex_video_api(void);
}

constexpr int kHalvexVideoApiVersion = 1;
