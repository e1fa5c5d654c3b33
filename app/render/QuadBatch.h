#pragma once
// Coloured, textured triangles gathered over a frame and drawn with as few calls as the
// pictures allow: one draw call per run of triangles that share a picture (text, plain colour
// and one picture share a run, since the font atlas has a texture unit of its own).
#include <cstdint>
#include <vector>

#include "app/render/UiGeometry.h"
#include "engine/math/Vector.h"

namespace Halvex::App {

class GlProgram;

class QuadBatch {
public:
    enum class Mode { Picture = 0, Text = 1 };

    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void Init();
    void Clear();
    // Triangles (three points each) at depth z, sampling `picture` (ignored in Text mode).
    void Add(const std::vector<UiPoint>& triangles, engine::Color color, unsigned picture, Mode mode, float z = 0);
    // A quad with corners given in order (bottom-left, bottom-right, top-right, top-left) and
    // texture corners u0 v0 (top-left) to u1 v1 (bottom-right).
    void AddQuad(const engine::Vector3 corners[4], float u0, float v0, float u1, float v1, engine::Color color,
                 unsigned picture, Mode mode);
    // Draws everything with the bound quad program (uPicture on unit 0, uFont on unit 1);
    // returns the number of draw calls.
    int Draw(unsigned fontTexture);
    bool empty() const { return vertices_.empty(); }

private:
    struct Vertex {
        float x, y, z, u, v;
        uint8_t r, g, b, a;
        float mode;
    };
    struct Run {
        unsigned picture;
        size_t first, count;
    };
    void Begin(unsigned picture, Mode mode);
    void Push(float x, float y, float z, float u, float v, const uint8_t rgba[4], Mode mode);

    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace Halvex::App
