#pragma once
// The meshes of glTF 2.0 models, read from <content>/models/<File>.gltf with tinygltf and named
// "File/Mesh" as mesh renderers name them. Each glTF mesh becomes one triangle mesh in the node's
// local units: positions, normals (flat ones worked out when the file has none) and COLOR_0 (white
// when absent), all of the mesh's triangle primitives together. A file is read once; one that
// cannot be read stays absent, with the reason kept for the caller to report. A mesh named
// "Mesh.lod1", "Mesh.lod2"... in the same file is Mesh at that coarser level of detail.
//
// Model files come from modders as much as from our own generator, so every number in one is
// checked before it is used: a file is at most kMaxFileBytes, and so are the buffer files it names
// together; its JSON nests at most kMaxJsonDepth levels (read by the game's strict reader before tinygltf's own
// recursive one sees it), buffer files are read only from inside the models folder (symbolic links
// followed), index accessors hold unsigned integers, and every accessor's reach is worked out
// without overflow. A refused model names the file, the mesh and the accessor.
#include <array>
#include <cstddef>
#include <map>
#include <string>

#include "app/render/LevelOfDetail.h"
#include "app/render/MeshBuilder.h"

namespace Halvex::App {

class ModelLibrary {
public:
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    static constexpr std::size_t kMaxJsonDepth = 64;
    // A mesh's triangle corners, all primitives together (the drawn meshes hold a few thousand).
    static constexpr std::size_t kMaxCorners = 1u << 20;

    // The meshes of the glTF text of `file`, by "File/Mesh"; buffer files are looked up in
    // `modelsDir`. Throws std::runtime_error naming `path` (and the mesh and accessor) when the
    // model is refused.
    static std::map<std::string, MeshData> Parse(const std::string& text, const std::string& path,
                                                 const std::string& modelsDir, const std::string& file);

    // The mesh, or nullptr with the reason in `why` (the caller draws its fallback).
    const MeshData* Find(const std::string& contentDir, const std::string& name, std::string& why);
    // The mesh at each level of detail, finest first; a level the file does not hold is drawn as
    // the one before it. All null, with the reason in `why`, when the mesh itself is not there.
    using Levels = std::array<const MeshData*, kDetailLevels>;
    Levels FindLevels(const std::string& contentDir, const std::string& name, std::string& why);

private:
    void LoadFile(const std::string& contentDir, const std::string& file);
    std::map<std::string, MeshData> meshes_;    // "File/Mesh"
    std::map<std::string, std::string> files_;  // file name: empty once loaded, else why not
};

}  // namespace Halvex::App
