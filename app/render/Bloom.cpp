#include "app/render/Bloom.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "app/render/Shaders.h"

namespace Halvex::App {
namespace {

constexpr int kDownscale = 4;
constexpr float kStrength = 1.3f;
constexpr float kSpread = 1.6f;  // source texels between the blur's taps
// Source texels a blur pass reads either side of its pixel: its outer taps, and their filter.
const int kBlurReach = static_cast<int>(std::ceil(3.231f * kSpread)) + 1;
// Source texels around what glows that the composite adds (generously: the halo fades sooner).
constexpr float kHaloReach = 2 * 3.3f * kSpread;

// Nine taps of a Gaussian along one axis, read as five with the texture filter doing the pairs.
const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 c = texture(uPicture, vUv).rgb * 0.227;
    c += (texture(uPicture, vUv + uStep * 1.385).rgb + texture(uPicture, vUv - uStep * 1.385).rgb) * 0.316;
    c += (texture(uPicture, vUv + uStep * 3.231).rgb + texture(uPicture, vUv - uStep * 3.231).rgb) * 0.070;
    fragColor = vec4(c, 1.0);
}
)";

const char* const kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
uniform float uStrength;
out vec4 fragColor;
void main() {
    vec3 c = texture(uPicture, vUv).rgb * uStrength;
    if (max(c.r, max(c.g, c.b)) < 0.004) discard;
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace

Bloom::~Bloom() {
    Release();
    glDeleteVertexArrays(1, &vao_);
}

bool Bloom::Init(bool gles, std::string& error) {
    const std::string vertex = std::string(shaders::kFullScreenCorner) + shaders::kFullScreenVertex;
    if (!blur_.Build("bloom blur", vertex.c_str(), kBlurFragment, gles, error) ||
        !composite_.Build("bloom composite", vertex.c_str(), kCompositeFragment, gles, error))
        return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

void Bloom::Release() {
    glDeleteFramebuffers(2, fbo_);
    glDeleteTextures(2, picture_);
    glDeleteRenderbuffers(1, &depth_);
    fbo_[0] = fbo_[1] = picture_[0] = picture_[1] = depth_ = 0;
}

void Bloom::Ensure(int width, int height) {
    if (width == width_ && height == height_ && fbo_[0]) return;
    Release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(2, fbo_);
    glGenTextures(2, picture_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, picture_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_[i], 0);
        if (i == 0) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Everything happens only around what glows (usually a sliver of the screen): each pass covers
// the area the next one reads, and what lies outside it is never read.
void Bloom::Scissor(int margin) const {
    // What the composite reads, and a texel for its filter.
    const int reach = static_cast<int>(std::ceil(kHaloReach)) + 1 + margin;
    const int x0 = std::max(0, static_cast<int>((lo_.x * 0.5f + 0.5f) * width_) - reach);
    const int y0 = std::max(0, static_cast<int>((lo_.y * 0.5f + 0.5f) * height_) - reach);
    const int x1 = std::min(width_, static_cast<int>((hi_.x * 0.5f + 0.5f) * width_) + 1 + reach);
    const int y1 = std::min(height_, static_cast<int>((hi_.y * 0.5f + 0.5f) * height_) + 1 + reach);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void Bloom::BeginSource(int sceneWidth, int sceneHeight, glm::vec2 lo, glm::vec2 hi) {
    lo_ = glm::clamp(lo, glm::vec2(-1), glm::vec2(1));
    hi_ = glm::clamp(hi, glm::vec2(-1), glm::vec2(1));
    Ensure(std::max(1, sceneWidth / kDownscale), std::max(1, sceneHeight / kDownscale));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[0]);
    glViewport(0, 0, width_, height_);
    // The area the blur across reads to cover the area the blur down reads.
    Scissor(2 * kBlurReach);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Bloom::Blur() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    blur_.Use();
    glUniform1i(blur_.Uniform("uPicture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // Across into the second picture, then down back into the first.
    for (int pass = 0; pass < 2; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_[1 - pass]);
        Scissor(pass == 0 ? kBlurReach : 0);
        glBindTexture(GL_TEXTURE_2D, picture_[pass]);
        glUniform2f(blur_.Uniform("uStep"), pass == 0 ? kSpread / width_ : 0.0f, pass == 0 ? 0.0f : kSpread / height_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    pending_ = true;
}

int Bloom::Composite(int width, int height) {
    if (!pending_) return 0;
    pending_ = false;
    if (hi_.x <= lo_.x || hi_.y <= lo_.y) return 0;
    glViewport(0, 0, width, height);
    // Only around what glows, as far as the blur spreads it: a software renderer pays for every
    // pixel of a full-screen pass.
    const float reach = kHaloReach * kDownscale;
    const int x0 = std::max(0, static_cast<int>((lo_.x * 0.5f + 0.5f) * width - reach));
    const int y0 = std::max(0, static_cast<int>((lo_.y * 0.5f + 0.5f) * height - reach));
    const int x1 = std::min(width, static_cast<int>((hi_.x * 0.5f + 0.5f) * width + reach) + 1);
    const int y1 = std::min(height, static_cast<int>((hi_.y * 0.5f + 0.5f) * height + reach) + 1);
    if (x1 <= x0 || y1 <= y0) return 0;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    composite_.Use();
    glUniform1i(composite_.Uniform("uPicture"), 0);
    glUniform1f(composite_.Uniform("uStrength"), kStrength);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_[0]);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    return 1;
}

}  // namespace Halvex::App
