/*
 * Builds a GL program from a vertex and a fragment source and owns its id until destruction. Build
 * compiles both stages, links them and reports the first failure through the error string,
 * prefixed with the program's name and stage. Use and Uniform work on the linked id, so they need
 * a successful Build first.
 */
#include "app/render/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace Halvex::App {
namespace {

std::string Log(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null; at least one zeroed byte keeps an empty log
    // a valid string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const char* source, bool gles, const std::string& defines, std::string& error) {
    const char* header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                "precision highp sampler2DShadow;\n"
                              : "#version 330 core\n";
    // GLSL wants #version ahead of everything else, so the header leads and the defines follow it,
    // before the source that tests them.
    const char* parts[] = {header, defines.c_str(), source};
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = Log(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertex, const char* fragment, bool gles, std::string& error,
                      const std::string& defines) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles, defines, error);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + error;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, gles, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + error;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        // The id stays set after a failed link, so the destructor still frees it.
        error = std::string(name) + " program: " + Log(id_, true);
        return false;
    }
    return true;
}

void GlProgram::Use() const { glUseProgram(id_); }

// Gives -1 for a name the linked program doesn't actively use, which glUniform calls silently
// ignore.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace Halvex::App
