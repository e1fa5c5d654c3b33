#pragma once
// Smooths the stair-stepped edges of a finished picture in one full-screen pass: where the
// brightness of a pixel's corners changes sharply, the pixel is blended along the edge. Far
// cheaper than multisampling on a software renderer, which pays for every sample of every pixel.
#include <string>

#include "app/render/GlProgram.h"

namespace Halvex::App {

class EdgeSmoothing {
public:
    EdgeSmoothing() = default;
    ~EdgeSmoothing();
    EdgeSmoothing(const EdgeSmoothing&) = delete;
    EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

    [[nodiscard]] bool Init(bool gles, std::string& error);
    // Draws the picture (a texture of width x height pixels) smoothed over the bound framebuffer's
    // viewport.
    void Draw(unsigned picture, int width, int height) const;

private:
    GlProgram program_;
    unsigned vao_ = 0;
};

}  // namespace Halvex::App
