#pragma once
// A linked GLSL program. Sources are written for GLSL 3.30 core and GLSL ES 3.00 alike; the
// version line (and default precisions for ES) is prepended here.
#include <string>

namespace Halvex::App {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's log in `error`. `defines` (lines of "#define X")
    // go before both sources.
    bool Build(const char* name, const char* vertex, const char* fragment, bool gles, std::string& error,
               const std::string& defines = "");
    void Use() const;
    // -1 when the program has no such active uniform.
    int Uniform(const char* name) const;
    unsigned id() const { return id_; }

private:
    unsigned id_ = 0;
};

}  // namespace Halvex::App
