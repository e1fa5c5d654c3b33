/*
 * Collects coloured, textured triangles on the CPU and draws them with few calls. Add and AddQuad
 * have Begin choose a run, a stretch of vertices sharing one picture, and Push fill it; Draw
 * uploads everything and issues one call per run. Runs keep the order of adding, so later shapes
 * land over earlier ones when depth does not decide. Init must come before Draw, and Clear before
 * the next batch.
 */
#include "app/render/QuadBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace Halvex::App {
namespace {

// Adding 0.5 rounds to nearest: 0.5 gives 128, not 127.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// Needs the GL context that made these objects to be current.
QuadBatch::~QuadBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Must be bound before the pointers are set, as each attribute records the buffer bound at
    // that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Reads the four bytes from r on and scales them to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);
}

void QuadBatch::Clear() {
    vertices_.clear();
    runs_.clear();
}

// Picture 0 means the run has none yet: text followed by picture 5 stays one run, which takes on
// 5, while picture 7 after that opens a second run.
void QuadBatch::Begin(unsigned picture, Mode mode) {
    // Text samples the font's own unit, so it joins whatever picture the run has.
    if (!runs_.empty() && (mode == Mode::Text || runs_.back().picture == picture || runs_.back().picture == 0)) {
        if (mode == Mode::Picture) runs_.back().picture = picture;
        return;
    }
    runs_.push_back({mode == Mode::Text ? 0u : picture, vertices_.size(), 0});
}

void QuadBatch::Push(float x, float y, float z, float u, float v, const uint8_t c[4], Mode mode) {
    vertices_.push_back({x, y, z, u, v, c[0], c[1], c[2], c[3], static_cast<float>(mode)});
    // Counts towards the last run, so Begin must have been called first.
    ++runs_.back().count;
}

void QuadBatch::Add(const std::vector<UiPoint>& triangles, engine::Color color, unsigned picture, Mode mode, float z) {
    if (triangles.empty() || color.a <= 0) return;
    Begin(picture, mode);
    const uint8_t c[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    for (const UiPoint& p : triangles) Push(p.x, p.y, z, p.u, p.v, c, mode);
}

void QuadBatch::AddQuad(const engine::Vector3 k[4], float u0, float v0, float u1, float v1, engine::Color color,
                        unsigned picture, Mode mode) {
    if (color.a <= 0) return;
    Begin(picture, mode);
    const uint8_t c[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    // Corner k[0] gets (u0, v1) and k[2] the opposite (u1, v0); the two triangles share the
    // diagonal between them.
    const float u[4] = {u0, u1, u1, u0}, v[4] = {v1, v1, v0, v0};
    for (int i : {0, 1, 2, 0, 2, 3}) Push(k[i].x, k[i].y, k[i].z, u[i], v[i], c, mode);
}

// Returns the number of draw calls. The caller sets the program and blending beforehand; vertices
// stay until Clear.
int QuadBatch::Draw(unsigned fontTexture) {
    if (vertices_.empty()) return 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    // The font stays on unit 1 for all runs; unit 0 is made active last because the loop binds
    // each run's picture there.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const Run& r : runs_) {
        if (r.count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, r.picture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace Halvex::App
