#pragma once
// The sky behind the world: a gradient from the horizon colour (the camera's background, or the
// fog's when fog is on, so far things fade into it) up to a deeper blue overhead, with a faint
// bright band along the horizon. Drawn at the far plane after the solid things, so it only
// fills the pixels nothing else covered.
#include <glm/glm.hpp>
#include <string>

#include "app/render/GlProgram.h"

namespace Halvex::App {

class Sky {
public:
    Sky() = default;
    ~Sky();
    Sky(const Sky&) = delete;
    Sky& operator=(const Sky&) = delete;

    [[nodiscard]] bool Init(bool gles, std::string& error);
    // Into the bound framebuffer, depth-tested against what is there.
    void Draw(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 horizon) const;

private:
    GlProgram program_;
    unsigned vao_ = 0;
};

}  // namespace Halvex::App
