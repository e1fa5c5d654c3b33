#include "app/render/Sky.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "app/render/Shaders.h"

namespace Halvex::App {
namespace {

// One triangle over the whole screen; each corner carries the far-plane point behind it
// (homogeneous, so it interpolates exactly) and the pixel works out its view ray from that.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
    vec2 corner = FullScreenCorner();
    vFar = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
    float up = normalize(vFar.xyz / vFar.w - uEye).y;
    vec3 c = mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.55));
    c += uHorizon * 0.1 * exp(-abs(up) * 12.0);
    fragColor = vec4(mix(c, uHorizon * 0.9, smoothstep(0.0, -0.3, up)), 1.0);
}
)";

}  // namespace

Sky::~Sky() { glDeleteVertexArrays(1, &vao_); }

bool Sky::Init(bool gles, std::string& error) {
    const std::string vertex = std::string(shaders::kFullScreenCorner) + kSkyVertex;
    if (!program_.Build("sky", vertex.c_str(), kSkyFragment, gles, error)) return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

void Sky::Draw(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 horizon) const {
    // Overhead the sky deepens towards blue, whatever the horizon's colour.
    const glm::vec3 zenith = horizon * glm::vec3(0.5f, 0.64f, 0.92f) + glm::vec3(0.0f, 0.02f, 0.08f);
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(program_.Uniform("uEye"), 1, glm::value_ptr(eye));
    glUniform3fv(program_.Uniform("uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(program_.Uniform("uZenith"), 1, glm::value_ptr(zenith));
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace Halvex::App
