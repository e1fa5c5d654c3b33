#include "game/ui/StatsMan.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Memory.h"

HALVEX_REGISTER(StatsMan, engine::Behaviour) {
    HALVEX_FIELDS(tx_Color, tx, gui, updateInterval, lastInterval, frames, framesavtick, framesav);
}

namespace {

constexpr double kMegabyte = 1048576.0;

// Shortest form that reads back as the same float.
void AppendFloat(std::string& out, float v) {
    // The shortest form of a float fits well within 32 characters. No terminator is written, so
    // the end comes from the returned pointer.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendInt(std::string& out, long long v) { out += std::to_string(v); }

}  // namespace

// The screen has no sleep time-out to lift here: the platform layer keeps a headless or desktop
// display awake on its own.
void StatsMan::Start() {
    lastInterval = engine::Time::realtimeSinceStartup();
    frames = 0;
    framesav = 0;
    tx.clear();
    tx.reserve(kCapacity);
}

void StatsMan::Update() {
    ++frames;
    float now = engine::Time::realtimeSinceStartup();
    // Strictly later, so with an interval of zero or more the division below has a positive
    // divisor.
    if (!(now > lastInterval + updateInterval)) return;
    // For example, 30 frames in 1.25 s give 24 frames a second and about 41.7 ms each.
    float fps = frames / (now - lastInterval);
    // The floor on the rate rules out a division by zero.
    float ms = 1000.0f / std::max(fps, 0.00001f);
    ++framesavtick;
    framesav += fps;
    // Each refresh weighs the same, however long it took: 60 then 30 averages 45.
    float avg = framesav / framesavtick;
    // No graphics memory figure exists without a GPU context; it reads 0.
    const long long gpuMb = 0;
    const long long sysMb = static_cast<long long>(engine::Memory::SystemTotalBytes() / kMegabyte);
    engine::Memory::HeapFigures heap = engine::Memory::Heap();

    tx.clear();
    tx += "Time : ";
    AppendFloat(tx, ms);
    tx += " ms     Current FPS: ";
    AppendFloat(tx, fps);
    tx += "     AvgFPS: ";
    AppendFloat(tx, avg);
    tx += "\nGPU memory : ";
    AppendInt(tx, gpuMb);
    tx += "    Sys Memory : ";
    AppendInt(tx, sysMb);
    tx += "\nTotalAllocatedMemory : ";
    AppendInt(tx, static_cast<long long>(heap.allocated / 1048576));
    tx += "mb\nTotalReservedMemory : ";
    AppendInt(tx, static_cast<long long>(heap.reserved / 1048576));
    tx += "mb\nTotalUnusedReservedMemory : ";
    AppendInt(tx, static_cast<long long>(heap.unusedReserved / 1048576));
    tx += "mb";
    if (gui) gui->text = tx;
    frames = 0;
    lastInterval = now;
}

void StatsMan::OnDisable() {
    // Nothing here creates the text again, so enabling the component later does not bring the
    // readout back.
    if (gui) Destroy(gui->gameObject());
}
