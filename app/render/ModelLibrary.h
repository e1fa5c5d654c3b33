#pragma once
// The meshes of glTF 2.0 models, read from <content>/models/<File>.gltf with tinygltf and named
// "File/Mesh" as mesh renderers name them. Each glTF mesh becomes one triangle mesh in the node's
// local units: positions, normals (flat ones worked out when the file has none) and COLOR_0 (white
// when absent), all of the mesh's triangle primitives together. A file is read once; one that
// cannot be read stays absent, with the reason kept for the caller to report. A mesh named
// "Mesh.lod1", "Mesh.lod2"... in the same file is Mesh at that coarser level of detail.
#include <array>
#include <map>
#include <string>

#include "app/render/LevelOfDetail.h"
#include "app/render/MeshBuilder.h"

namespace Halvex::App {

class ModelLibrary {
public:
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
