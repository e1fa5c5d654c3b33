#include "app/render/EdgeSmoothing.h"

#include <epoxy/gl.h>

#include "app/render/Shaders.h"

namespace Halvex::App {
namespace {

// The four diagonal neighbours' brightness gives the way an edge runs; the pixel is the
// mean of two filtered lookups a short way either side of it along the edge, which blends the
// steps of a slanted edge into a ramp and leaves flat areas as they are (both lookups land on
// the same colour). The neighbours are read unfiltered, which a software renderer does
// far faster.
const char* const kFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(ivec2 at) { return dot(texelFetch(uPicture, at, 0).rgb, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 at = ivec2(vUv / uTexel);
    float nw = Luma(at + ivec2(-1, 1)), ne = Luma(at + ivec2(1, 1));
    float sw = Luma(at + ivec2(-1, -1)), se = Luma(at + ivec2(1, -1));
    // At right angles to the way the brightness changes: along the edge.
    vec2 along = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));
    // The closer the edge runs to a row or column of pixels, the longer its steps and the further
    // along it the lookups reach (up to a pixel and a third either way); the floor keeps faint
    // changes in dark areas from smearing.
    float floorDir = max((nw + ne + sw + se) * 0.03125, 0.0078125);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + floorDir), -8.0, 8.0) * uTexel * 0.1667;
    fragColor = vec4(0.5 * (texture(uPicture, vUv - along).rgb + texture(uPicture, vUv + along).rgb), 1.0);
}
)";

}  // namespace

EdgeSmoothing::~EdgeSmoothing() { glDeleteVertexArrays(1, &vao_); }

bool EdgeSmoothing::Init(bool gles, std::string& error) {
    const std::string vertex = std::string(shaders::kFullScreenCorner) + shaders::kFullScreenVertex;
    if (!program_.Build("edge smoothing", vertex.c_str(), kFragment, gles, error)) return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

void EdgeSmoothing::Draw(unsigned picture, int width, int height) const {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program_.Use();
    glUniform1i(program_.Uniform("uPicture"), 0);
    glUniform2f(program_.Uniform("uTexel"), 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace Halvex::App
