/*
 * Draws a frame in layers: the world through one camera, then bloom, then the user interface. Init
 * comes first and needs a current GL context, since it builds the programs and loads the font that
 * drawing uses. Pace may set the scale of the scene before a frame; Draw turns that scale into a
 * size, renders into an offscreen target or straight into the window, and lays bloom and interface
 * on top at window size. Draw leaves its counts in stats_, and ReadPixels fetches the window's
 * picture afterwards.
 */
#include "app/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

#include "app/render/Bloom.h"
#include "app/render/DynamicResolution.h"
#include "app/render/EdgeSmoothing.h"
#include "app/render/Font.h"
#include "app/render/GlProgram.h"
#include "app/render/SceneRenderer.h"
#include "app/render/Shaders.h"
#include "app/render/TextureCache.h"
#include "app/render/UiRenderer.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/media/QualitySettings.h"

namespace Halvex::App {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFontEmPixels = 48;

// Where the scene is drawn before it is scaled into the window: a multisampled framebuffer when
// the profile asks for more than one sample, resolved into a plain one.
class SceneTarget {
public:
    // Deletes GL objects, so the context must still be current when the target is destroyed.
    ~SceneTarget() { Release(); }
    void Ensure(int width, int height, int samples) {
        // Makes the call cheap enough for each frame: storage is rebuilt only when the size or
        // sample count changes. The test of fbo_ covers the first call.
        if (width == width_ && height == height_ && samples == samples_ && fbo_) return;
        Release();
        width_ = width;
        height_ = height;
        samples_ = samples;
        Make(fbo_, color_, depth_, 1);
        // The plain framebuffer exists in either case; the multisampled one is an addition that
        // resolves into it.
        if (samples > 1) Make(msFbo_, msColor_, msDepth_, samples);
    }
    GLuint drawFramebuffer() const { return samples_ > 1 ? msFbo_ : fbo_; }
    // Resolves the samples and scales the picture into the window framebuffer, through the edge
    // smoothing when given.
    void Present(int windowWidth, int windowHeight, const EdgeSmoothing* smoothing) {
        bool same = width_ == windowWidth && height_ == windowHeight;
        if (smoothing) {
            // The smoothing samples color_, a texture, while the multisampled colour is a
            // renderbuffer that no shader can read, so the samples are resolved first.
            if (samples_ > 1) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
                glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, windowWidth, windowHeight);
            smoothing->Draw(color_, width_, height_);
            return;
        }
        // At full size the samples resolve straight into the window, saving a full-screen copy on a
        // software renderer. A window whose pixel format differs may refuse that; then the resolve
        // goes through the plain framebuffer from then on.
        if (samples_ > 1 && same && directResolve_) {
            // Clears errors left by earlier calls, so that the check after the blit reports on the
            // blit alone.
            while (glGetError() != GL_NO_ERROR) {}
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            if (glGetError() == GL_NO_ERROR) {
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                return;
            }
            // Control falls through to the two-step path, so the frame whose direct resolve was
            // refused still reaches the window.
            directResolve_ = false;
        }
        // GL does not let a multisample resolve change the size in general, so the samples are
        // resolved at equal size here and the scaling follows as a second blit.
        if (samples_ > 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
            glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A 960 x 540 scene is stretched to 1920 x 1080 with linear filtering; at equal size
        // GL_NEAREST copies the pixels unchanged.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    // The sample count decides what color names: a renderbuffer above one sample, otherwise a
    // texture. Release depends on this when it deletes color_ as a texture and msColor_ as a
    // renderbuffer.
    void Make(GLuint& fbo, GLuint& color, GLuint& depth, int samples) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (samples > 1) {
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        } else {
            // A texture, so the edge smoothing can read it.
            glGenTextures(1, &color);
            glBindTexture(GL_TEXTURE_2D, color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // The default minifying filter expects mipmaps; with only level 0 present the texture
            // would be incomplete and could not be sampled properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindTexture(GL_TEXTURE_2D, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        }
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // A sample count of 0 asks for ordinary storage. The depth samples have to match those of
        // the colour attachment, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH24_STENCIL8, width_,
                                         height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    void Release() {
        // Names go back to 0 after deletion, so a repeated Release does nothing.
        for (GLuint* f : {&fbo_, &msFbo_})
            if (*f) glDeleteFramebuffers(1, f), *f = 0;
        if (color_) glDeleteTextures(1, &color_), color_ = 0;
        for (GLuint* r : {&depth_, &msColor_, &msDepth_})
            if (*r) glDeleteRenderbuffers(1, r), *r = 0;
    }
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    // Never set back to true, so a window that refused the direct resolve once is not asked again,
    // even after a resize.
    bool directResolve_ = true;
};

// The enabled camera with the highest depth, the last enabled among equals: it draws last and
// so covers the others.
const engine::Camera* ActiveCamera() {
    // The >= lets a later camera win a tie: depths 0, 1, 1 select the third. With no cameras the
    // result is null, which Draw handles.
    const engine::Camera* best = nullptr;
    for (const engine::Camera* c : engine::Camera::allCameras())
        if (!best || c->depth >= best->depth) best = c;
    return best;
}

}  // namespace

// Members are destroyed in reverse order, so scene and ui go before the quads, font and textures
// that Init hands to them.
struct Renderer::Impl {
    bool gles;
    GlProgram quads;
    Font font;
    bool hasFont = false;
    TextureCache textures;
    SceneRenderer scene;
    Bloom bloom;
    EdgeSmoothing smoothing;
    UiRenderer ui;
    SceneTarget target;
    int maxSamples = 1;
    DynamicResolution dynamic;
    std::optional<float> pacedScale;  // set by Pace
};

Renderer::Renderer(bool gles) : impl_(std::make_unique<Impl>()) { impl_->gles = gles; }
// Defaulted here and not in the class, because unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

bool Renderer::Init(std::string& error) {
    Impl& d = *impl_;
    if (!d.quads.Build("quad", shaders::kQuadVertex, shaders::kQuadFragment, d.gles, error)) return false;
    // glUniform1i acts on the program in use, so Use has to come first. The sampler units then
    // stay with the program.
    d.quads.Use();
    glUniform1i(d.quads.Uniform("uPicture"), 0);
    glUniform1i(d.quads.Uniform("uFont"), 1);
    d.textures.Init();
    std::string fontError;
    // A missing font is not fatal: the message is printed, and the scene and interface receive a
    // null font.
    d.hasFont = d.font.Load(kFontPath, kFontEmPixels, fontError);
    if (d.hasFont)
        d.textures.UploadFont(d.font);
    else
        std::cerr << "halvex: " << fontError << "; texts are not shown\n";
    const Font* font = d.hasFont ? &d.font : nullptr;
    if (!d.scene.Init(d.gles, d.quads, font, d.textures, error) || !d.bloom.Init(d.gles, error) ||
        !d.smoothing.Init(d.gles, error))
        return false;
    d.ui.Init(d.quads, font, d.textures);
    glGetIntegerv(GL_MAX_SAMPLES, &d.maxSamples);
    return true;
}

// The scale chosen here holds for each following Draw until the next call. Without any call, Draw
// uses the profile's own resolutionScale.
void Renderer::Pace(double frameSeconds, double budgetSeconds) {
    const engine::QualityProfile& quality = engine::QualitySettings::current();
    impl_->pacedScale = impl_->dynamic.Next(frameSeconds, budgetSeconds, quality.resolutionScale,
                                            quality.minResolutionScale);
}

void Renderer::Draw(engine::World& world, int width, int height) {
    Impl& d = *impl_;
    stats_ = {};
    // A minimised window can report a size of 0, which would otherwise divide by zero in the
    // aspect ratio below.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const engine::QualityProfile& quality = engine::QualitySettings::current();
    const float scale = std::clamp(d.pacedScale.value_or(quality.resolutionScale), 0.25f, 2.0f);
    stats_.resolutionScale = scale;
    // The inner std::max keeps the upper bound at 1 or more; std::clamp is undefined when its
    // upper bound is below its lower one.
    const int samples = std::clamp(quality.msaa, 1, std::max(d.maxSamples, 1));
    // At full size without multisampling the scene goes straight into the window: a software
    // renderer would otherwise spend a full-screen copy on nothing.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    // Rounded to the nearest pixel: 1080 at scale 0.67 is 723.6 and becomes 724. The floor of 1
    // keeps the target from having no rows.
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    const bool smooth = quality.smoothEdges;
    const bool direct = samples == 1 && !smooth && sceneWidth == width && sceneHeight == height;
    if (!direct) d.target.Ensure(sceneWidth, sceneHeight, samples);
    const GLuint framebuffer = direct ? 0 : d.target.drawFramebuffer();

    const engine::Camera* camera = ActiveCamera();
    engine::Color bg = camera ? camera->backgroundColor : engine::Color{0.08f, 0.09f, 0.11f, 1};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, sceneWidth, sceneHeight);
    // glClear obeys the depth mask, so if an earlier pass had left depth writes off, the old
    // depths would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the frame is the plain background, and the interface is still drawn over
    // it.
    if (camera) {
        // The aspect ratio comes from the window and not from the rounded scene size, so a
        // changing scale does not distort the picture.
        SceneRenderer::Target t{framebuffer, sceneWidth, sceneHeight,
                                static_cast<float>(width) / static_cast<float>(height), quality.shadows,
                                quality.bloom ? &d.bloom : nullptr};
        SceneRenderer::Stats s;
        d.scene.Draw(world, *camera, t, s);
        stats_.drawCalls += s.drawCalls;
        stats_.meshDrawCalls = s.meshDrawCalls;
        stats_.meshRenderers = s.meshRenderers;
        stats_.culled = s.culled;
        stats_.triangles = s.triangles;
        stats_.particles = s.particles;
    }
    if (!direct) {
        d.target.Present(width, height, smooth ? &d.smoothing : nullptr);
        stats_.drawCalls += smooth ? 1 : 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Runs after Present, which would overwrite it, and before the interface, which therefore lies
    // on top of the glow.
    stats_.drawCalls += d.bloom.Composite(width, height);
    stats_.drawCalls += d.ui.Draw(world, width, height);
    stats_.uiTriangles = static_cast<int>(d.ui.triangles());
    d.textures.Collect();
}

std::string Renderer::description() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // glGetString returns null when it fails, for example without a current context, and a
        // std::string must not be built from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

std::vector<uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows are written without padding, whatever alignment was set before, so they fill the vector
    // exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps rows from both ends toward the middle: for height 5, rows 0 and 4, then 1 and 3, while
    // row 2 stays in place. The result runs top to bottom, as WritePng expects.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.begin() + (height - 1 - y) * row);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
    return pixels;
}

}  // namespace Halvex::App
