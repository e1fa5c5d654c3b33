// Fuzz target for the model reader: any text must be refused with a message or read into meshes
// whose every index names one of their vertices. Buffer files resolve in the models folder given
// by HALVEX_FUZZ_MODELS (scripts/fuzz points it at a copy of the game's models), else in none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/render/ModelLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string models = [] {
        const char* dir = std::getenv("HALVEX_FUZZ_MODELS");
        return std::string(dir && *dir ? dir : "/nonexistent");
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const auto& [name, mesh] : Halvex::App::ModelLibrary::Parse(text, "fuzz.gltf", models, "Fuzz")) {
            if (mesh.indices.size() % 3) __builtin_trap();
            for (uint16_t i : mesh.indices)
                if (i >= mesh.vertices.size()) __builtin_trap();
        }
    } catch (const std::runtime_error&) {}
    return 0;
}
