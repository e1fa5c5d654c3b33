#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/render/Culling.h"
#include "app/render/ModelLibrary.h"

namespace Halvex::App {
namespace {

namespace fs = std::filesystem;

void Collect(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "MeshRenderer" && j.contains("model")) out.insert(j["model"].get<std::string>());
        for (const auto& [key, value] : j.items()) Collect(value, out);
    } else if (j.is_array()) {
        for (const auto& v : j) Collect(v, out);
    }
}

// Every model a prefab or scene names is there, closed enough to draw, and lit from outside:
// the flat normals point away from the mesh's middle on most faces. Its coarser levels each have
// fewer triangles than the one before, within about the same bounds.
TEST(ModelLibrary, EveryModelTheContentNamesLoads) {
    std::set<std::string> names;
    for (const char* dir : {"content/prefabs", "content/scenes"})
        for (const auto& e : fs::directory_iterator(dir)) {
            std::ifstream in(e.path());
            Collect(nlohmann::json::parse(in, nullptr, true, true), names);
        }
    ASSERT_FALSE(names.empty());
    ModelLibrary library;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string why;
        const ModelLibrary::Levels levels = library.FindLevels("content", name, why);
        ASSERT_NE(levels[0], nullptr) << why;
        const Sphere finest = BoundsOf(*levels[0]);
        for (size_t level = 0; level < levels.size(); ++level) {
            SCOPED_TRACE(level);
            const MeshData* mesh = levels[level];
            ASSERT_FALSE(mesh->indices.empty());
            EXPECT_EQ(mesh->indices.size() % 3, 0u);
            if (level > 0 && mesh != levels[level - 1]) {
                EXPECT_LT(mesh->indices.size(), levels[level - 1]->indices.size());
            }
            // Over the triangles' corners (vertices are shared between flat neighbours).
            glm::vec3 middle(0);
            for (uint16_t i : mesh->indices) {
                const MeshVertex& v = mesh->vertices[i];
                middle += glm::vec3(v.px, v.py, v.pz);
                EXPECT_LE(glm::distance(finest.centre, glm::vec3(v.px, v.py, v.pz)), finest.radius * 1.1f);
            }
            middle /= static_cast<float>(mesh->indices.size());
            size_t outward = 0;
            for (uint16_t i : mesh->indices) {
                const MeshVertex& v = mesh->vertices[i];
                if (glm::dot(glm::vec3(v.nx, v.ny, v.nz), glm::vec3(v.px, v.py, v.pz) - middle) >= -1e-3f) ++outward;
            }
            // (The coarser levels wind as the finest does, but with fewer sides on the round shapes
            // the few boxes of a figure, whose inner faces look inward, count for more.)
            if (level == 0) {
                EXPECT_GT(outward * 10, mesh->indices.size() * 6);
            }
        }
    }
}

class ModelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("halvex-models-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "models");
    }
    void TearDown() override { fs::remove_all(dir); }
    // One triangle (x, y, z floats per corner, as base64 data) with the given extra accessors.
    void Write(const std::string& name, const std::string& primitive, int count = 3) {
        // Corners (0,0,0), (1,0,0), (0,0,-1): counter-clockwise seen from above.
        const char* base64 = "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAAAAAIC/";
        std::ofstream(dir / "models" / (name + ".gltf"))
            << R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,)"
            << base64
            << R"("}],"bufferViews":[{"buffer":0,"byteLength":36}],"accessors":[{"bufferView":0,"componentType":5126,"count":)"
            << count << R"(,"type":"VEC3","min":[0,0,-1],"max":[1,0,0]}],"meshes":[{"name":"Tri","primitives":[)"
            << primitive << "]}]}";
    }
    // Meshes of triangle corners (x, y, z each), in one file with its own buffer.
    void WriteMeshes(const std::string& name, const std::vector<std::pair<std::string, std::vector<float>>>& meshes) {
        nlohmann::json doc = {{"asset", {{"version", "2.0"}}}};
        std::ofstream bin(dir / "models" / (name + ".bin"), std::ios::binary);
        size_t offset = 0;
        for (const auto& [mesh, corners] : meshes) {
            const size_t bytes = corners.size() * sizeof(float);
            bin.write(reinterpret_cast<const char*>(corners.data()), static_cast<std::streamsize>(bytes));
            const size_t index = doc["accessors"].size();
            doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
            doc["accessors"].push_back(
                {{"bufferView", index}, {"componentType", 5126}, {"count", corners.size() / 3}, {"type", "VEC3"}});
            doc["meshes"].push_back({{"name", mesh}, {"primitives", {{{"attributes", {{"POSITION", index}}}}}}});
            offset += bytes;
        }
        doc["buffers"] = {{{"uri", name + ".bin"}, {"byteLength", offset}}};
        std::ofstream(dir / "models" / (name + ".gltf")) << doc.dump();
    }
    fs::path dir;
};

// Two triangles making a flat square, counter-clockwise from above, with side `size`.
std::vector<float> Square(float size) {
    return {0, 0, 0, size, 0, 0, size, 0, -size, 0, 0, 0, size, 0, -size, 0, 0, -size};
}

TEST_F(ModelFiles, WithoutNormalsFacesGetFlatOnesAndWhitePaint) {
    Write("One", R"({"attributes":{"POSITION":0}})");
    ModelLibrary library;
    std::string why;
    const MeshData* mesh = library.Find(dir.string(), "One/Tri", why);
    ASSERT_NE(mesh, nullptr) << why;
    ASSERT_EQ(mesh->vertices.size(), 3u);
    for (const MeshVertex& v : mesh->vertices) {
        EXPECT_NEAR(v.ny, 1, 1e-5);
        EXPECT_EQ(v.r, 1);
    }
}

// Corners the two halves of a flat face share are one vertex; a fold between faces keeps each
// side's own normal.
TEST_F(ModelFiles, FlatFacesShareTheirCornersButNotAcrossAFold) {
    std::vector<float> folded = Square(1);
    // A third triangle standing up along the square's far edge: it meets the square at two corners.
    folded.insert(folded.end(), {0, 0, -1, 1, 0, -1, 1, 1, -1});
    WriteMeshes("Faces", {{"Square", Square(1)}, {"Folded", folded}});
    ModelLibrary library;
    std::string why;
    const MeshData* square = library.Find(dir.string(), "Faces/Square", why);
    ASSERT_NE(square, nullptr) << why;
    EXPECT_EQ(square->vertices.size(), 4u);
    EXPECT_EQ(square->indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    const MeshData* fold = library.Find(dir.string(), "Faces/Folded", why);
    ASSERT_NE(fold, nullptr) << why;
    ASSERT_EQ(fold->vertices.size(), 7u);
    for (size_t i = 6; i < 9; ++i) EXPECT_NEAR(fold->vertices[fold->indices[i]].nz, 1, 1e-5) << i;
}

// A mesh's coarser levels come from the meshes named after it; a missing level is the finer one.
TEST_F(ModelFiles, CoarserLevelsByNameAndTheFinerOneWhereOneIsMissing) {
    WriteMeshes("Lods", {{"Part", Square(1)}, {"Part.lod2", Square(2)}, {"Plain", Square(3)}});
    ModelLibrary library;
    std::string why;
    const ModelLibrary::Levels part = library.FindLevels(dir.string(), "Lods/Part", why);
    const MeshData* finest = library.Find(dir.string(), "Lods/Part", why);
    const MeshData* coarse = library.Find(dir.string(), "Lods/Part.lod2", why);
    ASSERT_NE(coarse, nullptr);
    EXPECT_EQ(part, (ModelLibrary::Levels{finest, finest, coarse}));
    const MeshData* plain = library.Find(dir.string(), "Lods/Plain", why);
    EXPECT_EQ(library.FindLevels(dir.string(), "Lods/Plain", why), (ModelLibrary::Levels{plain, plain, plain}));
    EXPECT_EQ(library.FindLevels(dir.string(), "Lods/Gone", why), ModelLibrary::Levels{});
    EXPECT_NE(why.find("no mesh 'Gone'"), std::string::npos) << why;
}

TEST_F(ModelFiles, BrokenFilesAndNamesSayWhy) {
    Write("PastEnd", R"({"attributes":{"POSITION":0}})", 4);
    Write("Lines", R"({"attributes":{"POSITION":0},"mode":1})");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"Missing/Tri", "Missing.gltf': No such file"},
        {"PastEnd/Tri", "past its buffer"},
        {"Lines/Tri", "only triangle lists"},
        {"NoMeshName", "is not File/Mesh"},
    };
    ModelLibrary library;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(library.Find(dir.string(), c.name, why), nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    Write("Good", R"({"attributes":{"POSITION":0}})");
    std::string why;
    EXPECT_NE(library.Find(dir.string(), "Good/Tri", why), nullptr);
    EXPECT_EQ(library.Find(dir.string(), "Good/Other", why), nullptr);
    EXPECT_NE(why.find("no mesh 'Other'"), std::string::npos) << why;
}

// Hostile models (tests/fixtures/models) and generated ones are refused with the file, the mesh and
// the accessor named; nothing outside the models folder is read and no file name is run as a command.
TEST_F(ModelFiles, HostileModelsAreRefusedSayingWhere) {
    {
        std::ofstream deep(dir / "models" / "DeepExtras.gltf");
        deep << R"({"asset":{"version":"2.0"},"extras":)" << std::string(100000, '[') << std::string(100000, ']')
             << "}";
        std::ofstream large(dir / "models" / "Large.gltf");
        large << R"({"asset":{"version":"2.0"},"buffers":[{"uri":"data:application/octet-stream;base64,)"
              << std::string(ModelLibrary::kMaxFileBytes, 'A') << R"("}]})";
        // One buffer file of more than half the cap, named twice.
        const size_t half = ModelLibrary::kMaxFileBytes / 2 + 1;
        std::ofstream(dir / "models" / "Twice.bin") << std::string(half, '\0');
        const std::string buffer = R"({"uri":"Twice.bin","byteLength":)" + std::to_string(half) + "}";
        std::ofstream(dir / "models" / "Twice.gltf")
            << R"({"asset":{"version":"2.0"},"buffers":[)" << buffer << "," << buffer << "]}";
    }
    fs::copy(fs::path("tests/fixtures/models"), dir / "models");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"CountWraps/Tri", "mesh 'Tri' POSITION accessor 0 reaches past its buffer"},
        {"OffsetWraps/Tri", "mesh 'Tri' POSITION accessor 0 reaches past its buffer"},
        {"ViewWraps/Tri", "mesh 'Tri' POSITION accessor 0 reaches past its buffer"},
        {"FloatIndices/Tri", "mesh 'Tri' indices accessor 1 is not a list of unsigned integer indices"},
        {"OutsideBuffer/Tri", "outside the models folder"},
        {"ShellBuffer/Tri", "ShellBuffer.gltf"},
        {"DeepExtras/Tri", "DeepExtras.gltf: extras[0][0]"},
        {"DeepExtras/Tri", "arrays and objects nest deeper than 64 levels"},
        {"Large/Tri", "Large.gltf': larger than 16777216 bytes"},
        {"Twice/Tri", "Twice.bin': larger than 8388607 bytes with the files read before it"},
    };
    const fs::path ran = fs::current_path() / "halvex-model-ran-a-command";
    ModelLibrary library;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(library.Find(dir.string(), c.name, why), nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    EXPECT_FALSE(fs::exists(ran));
}

}  // namespace
}  // namespace Halvex::App
