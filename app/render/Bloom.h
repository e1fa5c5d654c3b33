#pragma once
// A soft halo around what glows. The scene renderer draws the glowing surfaces (everything else
// black, so walls still hide what is behind them) into a picture a quarter of the scene's size;
// that picture is blurred and added over the frame once the scene is in the window.
#include <glm/glm.hpp>
#include <string>

#include "app/render/GlProgram.h"

namespace Halvex::App {

class Bloom {
public:
    Bloom() = default;
    ~Bloom();
    Bloom(const Bloom&) = delete;
    Bloom& operator=(const Bloom&) = delete;

    [[nodiscard]] bool Init(bool gles, std::string& error);
    // Binds the source picture for a scene of width x height pixels, cleared to black, with its
    // own depth; the caller draws into it and then calls Blur. What glows lies between lo and
    // hi on screen (normalised device coordinates): the halo is added only around there.
    void BeginSource(int sceneWidth, int sceneHeight, glm::vec2 lo, glm::vec2 hi);
    void Blur();
    // Adds the blurred halo over the bound framebuffer of width x height pixels, when a source
    // was drawn since the last call; the number of draw calls made.
    int Composite(int width, int height);

private:
    void Ensure(int width, int height);
    void Release();
    // The source texels around what glows, grown by `margin` on every side and held to the picture.
    void Scissor(int margin) const;

    GlProgram blur_, composite_;
    unsigned vao_ = 0;
    unsigned fbo_[2] = {}, picture_[2] = {}, depth_ = 0;
    int width_ = 0, height_ = 0;
    glm::vec2 lo_{-1}, hi_{1};
    bool pending_ = false;
};

}  // namespace Halvex::App
