#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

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
// the flat normals point away from the mesh's middle on most faces.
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
        const MeshData* mesh = library.Find("content", name, why);
        ASSERT_NE(mesh, nullptr) << why;
        ASSERT_FALSE(mesh->indices.empty());
        EXPECT_EQ(mesh->indices.size() % 3, 0u);
        glm::vec3 middle(0);
        for (const MeshVertex& v : mesh->vertices) middle += glm::vec3(v.px, v.py, v.pz);
        middle /= static_cast<float>(mesh->vertices.size());
        size_t outward = 0;
        for (const MeshVertex& v : mesh->vertices)
            if (glm::dot(glm::vec3(v.nx, v.ny, v.nz), glm::vec3(v.px, v.py, v.pz) - middle) >= -1e-3f) ++outward;
        EXPECT_GT(outward * 10, mesh->vertices.size() * 6);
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
    fs::path dir;
};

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

TEST_F(ModelFiles, BrokenFilesAndNamesSayWhy) {
    Write("PastEnd", R"({"attributes":{"POSITION":0}})", 4);
    Write("Lines", R"({"attributes":{"POSITION":0},"mode":1})");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"Missing/Tri", "cannot read"},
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

}  // namespace
}  // namespace Halvex::App
