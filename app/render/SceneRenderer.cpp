#include "app/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/render/Culling.h"
#include "app/render/Font.h"
#include "app/render/GlProgram.h"
#include "app/render/LevelOfDetail.h"
#include "app/render/MeshBuilder.h"
#include "app/render/ModelLibrary.h"
#include "app/render/Bloom.h"
#include "app/render/ParticleSim.h"
#include "app/render/QuadBatch.h"
#include "app/render/SeeThrough.h"
#include "app/render/Shaders.h"
#include "app/render/Sky.h"
#include "app/render/TextLayout.h"
#include "app/render/TextureCache.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/RenderSettings.h"
#include "engine/media/ShaderProperties.h"
#include "engine/ui/TextMesh.h"

namespace Halvex::App {
namespace {

// The game's shader properties as strings made once: the lookups run for every renderer of every
// frame.
const std::string kGlow = engine::ShaderProperty::kGlow;
const std::string kHitFlash = engine::ShaderProperty::kHitFlash;
const std::string kDissolveProperty = engine::ShaderProperty::kDissolve;
const std::string kHogGlow = engine::ShaderProperty::kHogGlow;

// The renderer's first material, without a reference count's traffic.
const engine::Material* MaterialOf(const engine::MeshRenderer& r) {
    return r.sharedMaterials.empty() ? nullptr : r.sharedMaterials.front().get();
}

constexpr int kPrimitiveKinds = 6;  // the first meshes; the surfaces' and then models' meshes follow
// Ground (a Box tagged "Terrain") rolls and varies in colour; water (a material whose shader is
// "Water") waves and ripples. Each has its own finely divided mesh and shader.
enum Surface { kPlain, kTerrain, kWater, kSurfaces };
constexpr const char* kTerrainTag = "Terrain";
// The hero, whom nothing may hide, and the fighters, who never fade: each is what the player
// looks for, not what stands in the way.
constexpr const char* kHeroTag = "Player";
constexpr const char* kEnemyTag = "Enemy";
// The sight line to the hero: from his feet up to the middle of his body, about his width.
constexpr float kHeroMiddle = 1.0f, kHeroRadius = 0.45f;
constexpr const char* kWaterShader = "Water";
constexpr const char* kGlowShader = "Glow";
// What a glowing material gives off even before the game turns its glow up.
constexpr float kGlowShaderBase = 0.35f;
enum SurfaceKind { kTerrainBox = kPrimitiveKinds, kWaterBox, kWaterPlane, kBuiltInKinds };
// Cells along each side of a ground's or water's moving top. The ground's dips are some twenty
// units long, so two dozen cells follow them even on the widest slab; every vertex pays for
// the shape and colour noise on the software renderer, and a big level has several slabs.
constexpr int kTerrainCells = 24, kWaterCells = 32;
// How far the ground dips and the waves rise past their mesh, world units: added to their bounds.
constexpr float kSurfaceSwell = 0.25f;
constexpr int kShadowMapSize = 1024;
constexpr float kShadowRadius = 22;  // half the side of the shadowed square, world units
constexpr float kShadowAhead = 12;   // how far in front of the camera that square is centred
// World units per font pixel of a text mesh at characterSize 1; font size 0 means this many pixels.
constexpr float kTextMeshUnit = 0.1f;
constexpr float kTextMeshDefaultSize = 13;
// Light from the sky on top of the scene's ambient light, strongest on faces turned up.
constexpr float kSkyFill[3] = {0.22f, 0.23f, 0.25f};
constexpr int kNoiseSize = 64;

// Smooth value noise that tiles, for the dissolve pattern: a random lattice of 8 x 8 cells,
// interpolated, plus a finer octave.
std::vector<uint8_t> NoisePicture() {
    uint32_t seed = 0x2545F491u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto lattice = [&](int cells) {
        std::vector<float> v(static_cast<size_t>(cells * cells));
        for (float& x : v) x = next();
        return v;
    };
    auto sample = [](const std::vector<float>& v, int cells, float x, float y) {
        int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        float fx = x - x0, fy = y - y0;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        auto at = [&](int i, int j) { return v[static_cast<size_t>((j % cells) * cells + (i % cells))]; };
        float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
        float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    };
    const std::vector<float> coarse = lattice(8), fine = lattice(16);
    std::vector<uint8_t> out(static_cast<size_t>(kNoiseSize * kNoiseSize));
    for (int y = 0; y < kNoiseSize; ++y)
        for (int x = 0; x < kNoiseSize; ++x) {
            float n = 0.7f * sample(coarse, 8, x * 8.0f / kNoiseSize, y * 8.0f / kNoiseSize) +
                      0.3f * sample(fine, 16, x * 16.0f / kNoiseSize, y * 16.0f / kNoiseSize);
            out[static_cast<size_t>(y * kNoiseSize + x)] = static_cast<uint8_t>(std::clamp(n, 0.0f, 1.0f) * 255);
        }
    return out;
}

// Solid surfaces, dissolving ones (a costlier shader), see-through ones, shadow casters.
enum Pass { kOpaque, kDissolve, kTransparent, kShadow, kGlowSource, kPasses };

struct Instance {
    float model[16];
    float color[4];
    float effects[4];
    float receiveShadows;
};
static_assert(sizeof(Instance) == 25 * sizeof(float));

struct Transparent {
    Instance instance;
    float distance;
};

// A renderer met on the way through the scene, before its level of detail is known.
struct Placed {
    Instance instance;
    float distance;  // from the eye (see-through ones are drawn farthest first)
    float pixels;    // a world unit spans on screen, where it is
    uint32_t kind;   // its finest mesh
    Pass pass;       // kOpaque, kDissolve or kTransparent; kShadow when the camera does not see it
    bool casts;
    const void* fades;  // the renderer, when it may fade out of the hero's way; else null
};

struct WorldText {
    glm::vec3 position;
    float unit;  // world units per font pixel
    const engine::TextMesh* mesh;
};

glm::vec3 Vec(engine::Vector3 v) { return {v.x, v.y, v.z}; }

glm::mat4 Local(const engine::Transform& t) {
    engine::Vector3 p = t.localPosition(), s = t.localScale();
    engine::Quaternion q = t.localRotation();
    glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(p.x, p.y, p.z));
    m *= glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    return glm::scale(m, glm::vec3(s.x, s.y, s.z));
}

struct Light {
    glm::vec3 direction;  // the way the light travels
    glm::vec3 color;
    bool shadows;
};

Light MainLight() {
    if (const engine::Light* l = engine::Light::main()) {
        float k = std::clamp(l->intensity, 0.0f, 8.0f);
        return {glm::normalize(Vec(l->transform()->forward())), glm::vec3(l->color.r, l->color.g, l->color.b) * k,
                l->shadows};
    }
    // A scene without a light gets a sun from behind the left shoulder, so grey boxes read.
    engine::Vector3 d = engine::Quaternion::Euler(50, -30, 0) * engine::Vector3::forward();
    return {glm::normalize(Vec(d)), glm::vec3(1, 0.96f, 0.84f), true};
}

struct Mesh {
    GLuint vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    Surface surface = kPlain;
    glm::vec3 lo{0}, hi{0};  // bounds of the vertices
    GLuint vao[kPasses] = {}, instances[kPasses] = {};
    Sphere bounds;  // local
    std::array<int, kDetailLevels> levels{};  // the mesh drawn at each level of detail: itself, or a coarser one
};

}  // namespace

struct SceneRenderer::Impl {
    GlProgram mesh[2][2];     // [shadows][dissolve]
    GlProgram surface[kSurfaces][2];  // [surface][shadows]; kPlain's are mesh[shadows][0]
    GlProgram glowSource;     // the bloom's source: what glows, the rest black
    GlProgram shadow, particle;
    Sky sky;
    const GlProgram* quads = nullptr;
    const Font* font = nullptr;
    const TextureCache* textures = nullptr;
    std::vector<Mesh> meshes;
    ModelLibrary models;
    std::map<std::string, int> modelKinds;  // "File/Mesh": its index in meshes, -1 when unreadable
    GLuint shadowFbo = 0, shadowMap = 0, noise = 0;
    GLuint particleVao = 0, particleCorners = 0, particleInstances = 0;
    QuadBatch text;
    ParticleSim sim;
    double lastTime = -1;
    SeeThrough seeThrough;
    std::optional<glm::vec3> hero;  // where the hero stands this frame, when there is one

    // Gathered each frame: what the camera sees, and what casts into the shadow map when there is one.
    std::optional<ViewVolume> cameraVolume, lightVolume;
    std::optional<DetailView> detail;
    int culled = 0;
    int triangles = 0;  // drawn this frame, every pass
    std::vector<Placed> placed;
    std::vector<DetailPart> parts;
    std::vector<std::vector<Instance>> opaque, dissolving, casters;
    std::vector<std::vector<Transparent>> transparent;
    std::vector<ParticleEmitter> emitters;
    std::vector<WorldText> texts;
    // The meshes nearest first, by their nearest solid instance: drawn so, the depth test turns
    // away most hidden pixels before they are shaded.
    std::vector<size_t> order;
    int glowing = 0;  // solid renderers giving off light this frame
    glm::mat4 viewProjection{1};
    glm::vec2 glowLo{1}, glowHi{-1};  // where on screen they are (normalised device coordinates)

    ~Impl();
    bool Init(bool gles, std::string& error);
    void Collect(engine::World& world, glm::vec3 eye, float dt);
    void Distribute();
    void Visit(engine::GameObject* g, const glm::mat4& parent, glm::vec3 eye, glm::vec3 inherited, bool figure);
    void FadeWhatHidesTheHero(glm::vec3 eye, float dt);
    void AddGlowBounds(const glm::mat4& world, const Mesh& mesh);
    int AddMesh(const MeshData& data, Surface surface = kPlain);
    int Kind(const engine::MeshRenderer& r);
    void Upload(Pass pass, size_t kind, const Instance* data, size_t count);
    // The meshes of one surface, or all of them, in `order`.
    int DrawPass(Pass pass, const std::vector<size_t>& counts, int surface = -1);
    void SortNearestFirst(glm::vec3 eye);
    void ShadowPass(const glm::mat4& lightViewProjection, int& calls);
    int DrawParticles(const glm::mat4& viewProjection, glm::vec3 right, glm::vec3 up, int& count);
    int DrawTexts(const glm::mat4& viewProjection, glm::vec3 right, glm::vec3 up);
};

SceneRenderer::Impl::~Impl() {
    for (Mesh& m : meshes) {
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
        glDeleteBuffers(kPasses, m.instances);
        glDeleteVertexArrays(kPasses, m.vao);
    }
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowMap);
    glDeleteTextures(1, &noise);
    glDeleteBuffers(1, &particleCorners);
    glDeleteBuffers(1, &particleInstances);
    glDeleteVertexArrays(1, &particleVao);
}

bool SceneRenderer::Impl::Init(bool gles, std::string& error) {
    for (int shadows = 0; shadows < 2; ++shadows)
        for (int dissolve = 0; dissolve < 2; ++dissolve) {
            std::string defines =
                std::string(shadows ? "#define SHADOWS\n" : "") + (dissolve ? "#define DISSOLVE\n" : "");
            if (!mesh[shadows][dissolve].Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, gles, error,
                                               defines))
                return false;
        }
    for (int kind = kTerrain; kind < kSurfaces; ++kind)
        for (int shadows = 0; shadows < 2; ++shadows) {
            std::string defines = std::string(kind == kTerrain ? "#define TERRAIN\n" : "#define WATER\n") +
                                  (shadows ? "#define SHADOWS\n" : "");
            if (!surface[kind][shadows].Build("surface", shaders::kMeshVertex, shaders::kMeshFragment, gles, error,
                                              defines))
                return false;
        }
    if (!glowSource.Build("glow", shaders::kMeshVertex, shaders::kMeshFragment, gles, error, "#define GLOW_SOURCE\n") ||
        !shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles, error) ||
        !particle.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, gles, error) ||
        !sky.Init(gles, error))
        return false;

    for (int kind = 0; kind < kPrimitiveKinds; ++kind)
        AddMesh(BuildPrimitive(static_cast<engine::PrimitiveMesh>(kind)));
    AddMesh(BuildSurfaceBox(kTerrainCells), kTerrain);
    AddMesh(BuildSurfaceBox(kWaterCells), kWater);
    AddMesh(BuildPrimitive(engine::PrimitiveMesh::Plane), kWater);

    const std::vector<uint8_t> pattern = NoisePicture();
    glGenTextures(1, &noise);
    glBindTexture(GL_TEXTURE_2D, noise);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kNoiseSize, kNoiseSize, 0, GL_RED, GL_UNSIGNED_BYTE, pattern.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }

    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    glGenBuffers(1, &particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &particleInstances);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    text.Init();
    return true;
}

int SceneRenderer::Impl::AddMesh(const MeshData& data, Surface surface) {
    Mesh& m = meshes.emplace_back();
    m.surface = surface;
    m.levels.fill(static_cast<int>(meshes.size()) - 1);
    if (!data.vertices.empty()) m.lo = m.hi = glm::vec3(data.vertices[0].px, data.vertices[0].py, data.vertices[0].pz);
    for (const MeshVertex& v : data.vertices) {
        m.lo = glm::min(m.lo, glm::vec3(v.px, v.py, v.pz));
        m.hi = glm::max(m.hi, glm::vec3(v.px, v.py, v.pz));
    }
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    m.bounds = BoundsOf(data);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.indices);
    glGenBuffers(kPasses, m.instances);
    glGenVertexArrays(kPasses, m.vao);
    for (int pass = 0; pass < kPasses; ++pass) {
        glBindVertexArray(m.vao[pass]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        if (pass == 0)
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                         data.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        auto vertexAttribute = [](GLuint loc, size_t offset) {
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
        };
        vertexAttribute(0, offsetof(MeshVertex, px));
        vertexAttribute(1, offsetof(MeshVertex, nx));
        vertexAttribute(9, offsetof(MeshVertex, r));
        glBindBuffer(GL_ARRAY_BUFFER, m.instances[pass]);
        auto attribute = [](GLuint loc, GLint size, size_t offset) {
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset));
            glVertexAttribDivisor(loc, 1);
        };
        for (GLuint c = 0; c < 4; ++c) attribute(2 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
        attribute(6, 4, offsetof(Instance, color));
        attribute(7, 4, offsetof(Instance, effects));
        attribute(8, 1, offsetof(Instance, receiveShadows));
    }
    glBindVertexArray(0);
    for (auto* list : {&opaque, &dissolving, &casters}) list->resize(meshes.size());
    transparent.resize(meshes.size());
    return static_cast<int>(meshes.size()) - 1;
}

// A renderer's mesh: its model's when it names one that can be read, else its primitive. An
// unreadable model is reported once, naming the object.
int SceneRenderer::Impl::Kind(const engine::MeshRenderer& r) {
    const int primitive = std::clamp(static_cast<int>(r.mesh), 0, kPrimitiveKinds - 1);
    if (r.model.empty()) {
        const bool box = r.mesh == engine::PrimitiveMesh::Box;
        if (const std::shared_ptr<engine::Material> m = r.sharedMaterial(); m && m->shader == kWaterShader) {
            if (box) return kWaterBox;
            if (r.mesh == engine::PrimitiveMesh::Plane) return kWaterPlane;
        }
        return box && r.gameObject()->CompareTag(kTerrainTag) ? kTerrainBox : primitive;
    }
    auto it = modelKinds.find(r.model);
    if (it == modelKinds.end()) {
        std::string why;
        const ModelLibrary::Levels data = models.FindLevels(engine::Assets::contentDir(), r.model, why);
        if (!data[0])
            std::cerr << "halvex: " << r.gameObject()->name << ": MeshRenderer.model " << why
                      << "; drawing its primitive\n";
        int kind = -1;
        if (data[0]) {
            std::array<int, kDetailLevels> levels{};
            for (size_t level = 0; level < data.size(); ++level)
                levels[level] = level > 0 && data[level] == data[level - 1] ? levels[level - 1] : AddMesh(*data[level]);
            kind = levels[0];
            // The finest mesh's bounds hold every level: culling and the choice use them alone.
            Mesh& finest = meshes[static_cast<size_t>(kind)];
            finest.levels = levels;
            for (int level : levels) {
                const Sphere& b = meshes[static_cast<size_t>(level)].bounds;
                finest.bounds.radius =
                    std::max(finest.bounds.radius, glm::distance(finest.bounds.centre, b.centre) + b.radius);
            }
        }
        it = modelKinds.emplace(r.model, kind).first;
    }
    return it->second < 0 ? primitive : it->second;
}

// A figure's surface effects (hit flash, dissolve, the hog's glow) come from the one part whose
// material the game drives; they cover that part's siblings and everything below them too, so the
// whole figure flashes and dissolves.
static glm::vec3 FigureEffects(engine::GameObject* g) {
    glm::vec3 e(0);
    for (engine::Transform* child : g->transform()->children()) {
        engine::GameObject* c = child->gameObject();
        if (!c->activeSelf()) continue;
        if (auto* r = c->GetComponent<engine::MeshRenderer>())
            if (const engine::Material* m = MaterialOf(*r))
                e = glm::max(e,
                             glm::vec3(m->GetFloat(kHitFlash), std::clamp(m->GetFloat(kDissolveProperty), 0.0f, 1.0f),
                                       std::max(0.0f, m->GetFloat(kHogGlow))));
    }
    return e;
}

void SceneRenderer::Impl::Visit(engine::GameObject* g, const glm::mat4& parent, glm::vec3 eye, glm::vec3 inherited,
                                bool figure) {
    if (!g->activeInHierarchy()) return;
    const glm::mat4 world = parent * Local(*g->transform());
    const bool isHero = g->CompareTag(kHeroTag);
    if (isHero && !hero) hero = glm::vec3(world[3]);
    figure = figure || isHero || g->CompareTag(kEnemyTag);
    for (const auto& c : g->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) {
            Instance in{};
            std::copy_n(glm::value_ptr(world), 16, in.model);
            engine::Color color = r->color;
            if (const engine::Material* m = MaterialOf(*r)) {
                color = {color.r * m->color.r, color.g * m->color.g, color.b * m->color.b, color.a * m->color.a};
                in.effects[0] = std::max(m->shader == kGlowShader ? kGlowShaderBase : 0.0f, m->GetFloat(kGlow));
                in.effects[1] = m->GetFloat(kHitFlash);
                in.effects[2] = std::clamp(m->GetFloat(kDissolveProperty), 0.0f, 1.0f);
                in.effects[3] = std::max(0.0f, m->GetFloat(kHogGlow));
            }
            in.effects[1] = std::max(in.effects[1], inherited.x);
            in.effects[2] = std::max(in.effects[2], inherited.y);
            in.effects[3] = std::max(in.effects[3], inherited.z);
            in.color[0] = color.r, in.color[1] = color.g, in.color[2] = color.b, in.color[3] = color.a;
            in.receiveShadows = r->receiveShadows ? 1.0f : 0.0f;
            const size_t kind = static_cast<size_t>(Kind(*r));
            if (color.a <= 0) continue;
            Sphere bounds = Transformed(meshes[kind].bounds, world);
            if (meshes[kind].surface != kPlain) bounds.radius += kSurfaceSwell;
            // Dissolving things cast no shadow: the cut-away parts would still darken the ground.
            // Nor do ground and water, whose tops rise and fall where the shadow map cannot see.
            const bool casts = lightVolume && r->castShadows && color.a >= 0.5f && in.effects[2] <= 0 &&
                               meshes[kind].surface == kPlain && lightVolume->Touches(bounds);
            Pass pass = kShadow;
            if (!cameraVolume->Touches(bounds)) {
                ++culled;
                if (!casts) continue;
            } else if (color.a < 0.999f) {
                pass = kTransparent;
            } else if (in.effects[2] > 0) {
                pass = kDissolve;
            } else {
                pass = kOpaque;
                if (in.effects[0] > 0 || in.effects[1] > 0 || in.effects[3] > 0) {
                    ++glowing;
                    AddGlowBounds(world, meshes[kind]);
                }
            }
            const bool mayFade = !figure && meshes[kind].surface == kPlain && pass != kShadow;
            placed.push_back({in, pass == kTransparent ? glm::length(glm::vec3(world[3]) - eye) : 0,
                              detail->Pixels(bounds), static_cast<uint32_t>(kind), pass, casts,
                              mayFade ? static_cast<const void*>(r) : nullptr});
        } else if (auto* p = dynamic_cast<engine::ParticleSystem*>(c.get())) {
            glm::vec3 at = world[3], up = glm::normalize(glm::vec3(world[1]) + glm::vec3(0, 1e-6f, 0));
            emitters.push_back({p,
                                {at.x, at.y, at.z},
                                {up.x, up.y, up.z},
                                p->isEmitting(),
                                p->emission.rateOverTime,
                                p->startSpeed,
                                p->startSize,
                                p->startLifetime,
                                p->startColor});
        } else if (auto* t = dynamic_cast<engine::TextMesh*>(c.get())) {
            float scale = glm::length(glm::vec3(world[1]));
            texts.push_back({glm::vec3(world[3]), t->characterSize * kTextMeshUnit * scale, t});
        }
    }
    const glm::vec3 below = glm::max(inherited, FigureEffects(g));
    for (engine::Transform* child : g->transform()->children())
        Visit(child->gameObject(), world, eye, below, figure);
}

// Grows the screen area the bloom covers by the mesh's box as the camera sees it; a box reaching
// behind the camera covers the whole screen.
void SceneRenderer::Impl::AddGlowBounds(const glm::mat4& world, const Mesh& mesh) {
    const glm::mat4 toClip = viewProjection * world;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? mesh.hi.x : mesh.lo.x, (corner & 2) ? mesh.hi.y : mesh.lo.y,
                          (corner & 4) ? mesh.hi.z : mesh.lo.z);
        const glm::vec4 c = toClip * glm::vec4(p, 1);
        if (c.w <= 1e-4f) {
            glowLo = glm::vec2(-1), glowHi = glm::vec2(1);
            return;
        }
        glowLo = glm::min(glowLo, glm::vec2(c) / c.w);
        glowHi = glm::max(glowHi, glm::vec2(c) / c.w);
    }
}

void SceneRenderer::Impl::Collect(engine::World& world, glm::vec3 eye, float dt) {
    for (size_t k = 0; k < meshes.size(); ++k) {
        opaque[k].clear();
        dissolving[k].clear();
        transparent[k].clear();
        casters[k].clear();
    }
    emitters.clear();
    texts.clear();
    glowing = 0;
    glowLo = glm::vec2(1e9f), glowHi = glm::vec2(-1e9f);
    culled = 0;
    placed.clear();
    hero.reset();
    for (const engine::Scene* s : {world.persistentScene(), world.activeScene()})
        if (s)
            for (engine::GameObject* root : s->roots) Visit(root, glm::mat4(1), eye, glm::vec3(0), false);
    FadeWhatHidesTheHero(eye, dt);
    Distribute();
}

// What the camera sees between itself and the hero is drawn see-through, fading in and out; it
// still casts its shadow.
void SceneRenderer::Impl::FadeWhatHidesTheHero(glm::vec3 eye, float dt) {
    if (hero) {
        const Sightline sight{eye, *hero + glm::vec3(0, kHeroMiddle, 0), kHeroRadius};
        for (Placed& p : placed) {
            if (!p.fades) continue;
            const Mesh& m = meshes[p.kind];
            const float alpha =
                seeThrough.Fade(p.fades, Blocks(sight, glm::make_mat4(p.instance.model), m.lo, m.hi), dt);
            if (alpha >= 1) continue;
            p.instance.color[3] *= alpha;
            if (p.pass != kTransparent)
                p.distance = glm::distance(glm::vec3(p.instance.model[12], p.instance.model[13], p.instance.model[14]), eye);
            p.pass = kTransparent;
        }
    }
    seeThrough.EndFrame();
}

// Each renderer at its level of detail into its mesh's lists: the least coarsening that brings
// what the camera sees within the budget.
void SceneRenderer::Impl::Distribute() {
    parts.clear();
    for (const Placed& p : placed) {
        if (p.pass == kShadow) continue;
        DetailPart part{p.pixels, {}};
        for (size_t level = 0; level < kDetailLevels; ++level)
            part.triangles[level] = meshes[static_cast<size_t>(meshes[p.kind].levels[level])].indexCount / 3;
        parts.push_back(part);
    }
    const float strength = DetailStrength(parts, kTriangleBudget);
    // A shadow is drawn no finer than the shadow map's texels show, nor finer than its caster.
    const int shadowLevel = DetailLevel(kShadowMapSize / (2 * kShadowRadius), strength);
    for (const Placed& p : placed) {
        const int level = DetailLevel(p.pixels, strength);
        const auto kind = static_cast<size_t>(meshes[p.kind].levels[static_cast<size_t>(level)]);
        if (p.casts)
            casters[static_cast<size_t>(meshes[p.kind].levels[static_cast<size_t>(std::max(level, shadowLevel))])]
                .push_back(p.instance);
        if (p.pass == kOpaque) opaque[kind].push_back(p.instance);
        if (p.pass == kDissolve) dissolving[kind].push_back(p.instance);
        if (p.pass == kTransparent) transparent[kind].push_back({p.instance, p.distance});
    }
}

void SceneRenderer::Impl::Upload(Pass pass, size_t kind, const Instance* data, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, meshes[kind].instances[pass]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), data, GL_STREAM_DRAW);
}

// Solid instances nearest first within each mesh, and the meshes by their nearest instance.
void SceneRenderer::Impl::SortNearestFirst(glm::vec3 eye) {
    auto distance = [eye](const Instance& in) {
        const glm::vec3 d(in.model[12] - eye.x, in.model[13] - eye.y, in.model[14] - eye.z);
        return glm::dot(d, d);
    };
    std::vector<float> nearest(meshes.size(), 0);
    for (size_t k = 0; k < meshes.size(); ++k) {
        std::sort(opaque[k].begin(), opaque[k].end(),
                  [&](const Instance& a, const Instance& b) { return distance(a) < distance(b); });
        if (!opaque[k].empty()) nearest[k] = distance(opaque[k].front());
    }
    order.resize(meshes.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return nearest[a] < nearest[b]; });
}

int SceneRenderer::Impl::DrawPass(Pass pass, const std::vector<size_t>& counts, int surface) {
    int calls = 0;
    for (size_t kind : order) {
        if (counts[kind] == 0 || (surface >= 0 && meshes[kind].surface != surface)) continue;
        glBindVertexArray(meshes[kind].vao[pass]);
        glDrawElementsInstanced(GL_TRIANGLES, meshes[kind].indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(counts[kind]));
        triangles += meshes[kind].indexCount / 3 * static_cast<int>(counts[kind]);
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

// The light's view of the shadowed square in front of the camera.
static glm::mat4 LightViewProjection(const Light& light, glm::vec3 eye, glm::vec3 forward) {
    glm::vec3 centre = eye + forward * kShadowAhead;
    glm::vec3 up = std::abs(light.direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(centre - light.direction * 60.0f, centre, up);
    // Move the map in whole texels only, so shadow edges do not crawl as the camera moves.
    const float texel = 2 * kShadowRadius / kShadowMapSize;
    glm::vec4 c = view * glm::vec4(centre, 1);
    view = glm::translate(glm::mat4(1),
                          glm::vec3(std::round(c.x / texel) * texel - c.x, std::round(c.y / texel) * texel - c.y, 0)) *
           view;
    return glm::ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, 140.0f) * view;
}

void SceneRenderer::Impl::ShadowPass(const glm::mat4& viewProjection, int& calls) {
    std::vector<size_t> counts(meshes.size());
    for (size_t k = 0; k < meshes.size(); ++k) {
        counts[k] = casters[k].size();
        if (counts[k]) Upload(kShadow, k, casters[k].data(), counts[k]);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only the faces turned to the light: the nearest surface the map keeps is one of them, and
    // the hidden side of every solid shape is not rasterised. The light's view does not mirror
    // z, so outward faces turn counter-clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shadow.Use();
    glUniformMatrix4fv(shadow.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    calls += DrawPass(kShadow, counts);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

int SceneRenderer::Impl::DrawParticles(const glm::mat4& viewProjection, glm::vec3 right, glm::vec3 up, int& count) {
    std::vector<ParticleSprite> sprites = sim.Sprites();
    count = static_cast<int>(sprites.size());
    if (sprites.empty()) return 0;
    std::vector<float> data;
    data.reserve(sprites.size() * 8);
    for (const ParticleSprite& s : sprites)
        data.insert(data.end(),
                    {s.position.x, s.position.y, s.position.z, s.size, s.color.r, s.color.g, s.color.b, s.color.a});
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    particle.Use();
    glUniformMatrix4fv(particle.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(particle.Uniform("uCameraRight"), 1, glm::value_ptr(right));
    glUniform3fv(particle.Uniform("uCameraUp"), 1, glm::value_ptr(up));
    glBindVertexArray(particleVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sprites.size()));
    glBindVertexArray(0);
    return 1;
}

int SceneRenderer::Impl::DrawTexts(const glm::mat4& viewProjection, glm::vec3 right, glm::vec3 up) {
    if (!font || texts.empty()) return 0;
    text.Clear();
    for (const WorldText& t : texts) {
        float size = t.mesh->fontSize > 0 ? static_cast<float>(t.mesh->fontSize) : kTextMeshDefaultSize;
        TextBox box{{0, 0, 0, 0}, t.mesh->anchor, size, false};
        for (const PlacedGlyph& g : LayoutText(t.mesh->Runs(), *font, box)) {
            auto at = [&](float x, float y) {
                glm::vec3 p = t.position + (right * x + up * y) * t.unit;
                return engine::Vector3{p.x, p.y, p.z};
            };
            const engine::Vector3 corners[4] = {at(g.x0, g.y0), at(g.x1, g.y0), at(g.x1, g.y1), at(g.x0, g.y1)};
            text.AddQuad(corners, g.u0, g.v0, g.u1, g.v1, g.color, textures->white(), QuadBatch::Mode::Text);
        }
    }
    quads->Use();
    glUniformMatrix4fv(quads->Uniform("uTransform"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    return text.Draw(textures->font());
}

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(bool gles, const GlProgram& quads, const Font* font, const TextureCache& textures,
                         std::string& error) {
    impl_->quads = &quads;
    impl_->font = font;
    impl_->textures = &textures;
    return impl_->Init(gles, error);
}

void SceneRenderer::Draw(engine::World& world, const engine::Camera& camera, const Target& target, Stats& stats) {
    Impl& d = *impl_;
    const engine::Transform* ct = camera.transform();
    const glm::vec3 eye = Vec(ct->position());
    const engine::Quaternion cq = ct->rotation();
    const glm::mat4 cameraRotation = glm::mat4_cast(glm::quat(cq.w, cq.x, cq.y, cq.z));
    const glm::vec3 right = cameraRotation[0], up = cameraRotation[1], forward = cameraRotation[2];
    // The engine looks along +z; GL looks along -z, hence the mirrored z.
    const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) *
                           glm::inverse(glm::translate(glm::mat4(1), eye) * cameraRotation);
    const float nearPlane = std::max(camera.nearClipPlane, 0.001f),
                farPlane = std::max(camera.farClipPlane, nearPlane + 0.01f);
    const float aspect = target.aspect > 0 ? target.aspect : 1.0f;
    const glm::mat4 projection =
        camera.orthographic
            ? glm::ortho(-camera.orthographicSize * aspect, camera.orthographicSize * aspect, -camera.orthographicSize,
                         camera.orthographicSize, nearPlane, farPlane)
            : glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect, nearPlane, farPlane);
    const glm::mat4 viewProjection = projection * view;

    d.viewProjection = viewProjection;
    const Light light = MainLight();
    const bool shadows = target.shadows && light.shadows;
    const glm::mat4 lightViewProjection = shadows ? LightViewProjection(light, eye, forward) : glm::mat4(1);
    d.cameraVolume.emplace(viewProjection);
    d.detail.emplace(viewProjection, projection, target.height);
    if (shadows)
        d.lightVolume.emplace(lightViewProjection);
    else
        d.lightVolume.reset();
    const double now = world.time();
    float dt = d.lastTime < 0 ? 0.0f : static_cast<float>(std::clamp(now - d.lastTime, 0.0, 0.25));
    d.lastTime = now;
    d.Collect(world, eye, dt);
    d.triangles = 0;
    d.SortNearestFirst(eye);
    d.sim.Advance(d.emitters, dt);
    if (shadows) d.ShadowPass(lightViewProjection, stats.meshDrawCalls);

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // The view mirrors z, which turns outward faces clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    const engine::Color ambient = engine::RenderSettings::ambientLight, fog = engine::RenderSettings::fogColor;
    const float fogMode =
        engine::RenderSettings::fog ? 1.0f + static_cast<float>(engine::RenderSettings::fogMode) : 0.0f;
    const float pulse = 0.55f + 0.45f * static_cast<float>(std::sin(std::fmod(now, 3600.0) * 4.0));
    auto use = [&](const GlProgram& p) {
        p.Use();
        glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform4f(p.Uniform("uViewDepth"), -view[0][2], -view[1][2], -view[2][2], -view[3][2]);
        glUniformMatrix4fv(p.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        glUniform3fv(p.Uniform("uLightDirection"), 1, glm::value_ptr(light.direction));
        glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(light.color));
        glUniform3f(p.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
        glUniform3f(p.Uniform("uSkyFill"), kSkyFill[0], kSkyFill[1], kSkyFill[2]);
        glUniform4f(p.Uniform("uFogColor"), fog.r, fog.g, fog.b, fog.a);
        glUniform4f(p.Uniform("uFog"), fogMode, engine::RenderSettings::fogStartDistance,
                    engine::RenderSettings::fogEndDistance, engine::RenderSettings::fogDensity);
        glUniform1f(p.Uniform("uGlowPulse"), pulse);
        glUniform1f(p.Uniform("uTime"), static_cast<float>(std::fmod(now, 3600.0)));
        glUniform1i(p.Uniform("uShadowMap"), 2);
        glUniform1i(p.Uniform("uNoise"), 3);
    };
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, d.shadowMap);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, d.noise);
    glActiveTexture(GL_TEXTURE0);

    std::vector<size_t> counts(d.meshes.size()), dissolveCounts(d.meshes.size());
    for (size_t k = 0; k < d.meshes.size(); ++k) {
        counts[k] = d.opaque[k].size();
        dissolveCounts[k] = d.dissolving[k].size();
        if (counts[k]) d.Upload(kOpaque, k, d.opaque[k].data(), counts[k]);
        if (dissolveCounts[k]) d.Upload(kDissolve, k, d.dissolving[k].data(), dissolveCounts[k]);
        stats.meshRenderers += static_cast<int>(counts[k] + dissolveCounts[k] + d.transparent[k].size());
    }
    stats.meshRenderers += d.culled;
    stats.culled += d.culled;
    const int s = shadows ? 1 : 0;
    for (int surface = kPlain; surface < kSurfaces; ++surface) {
        bool any = false;
        for (size_t k = 0; k < d.meshes.size() && !any; ++k) any = counts[k] && d.meshes[k].surface == surface;
        if (!any) continue;
        use(surface == kPlain ? d.mesh[s][0] : d.surface[surface][s]);
        stats.meshDrawCalls += d.DrawPass(kOpaque, counts, surface);
    }
    if (std::any_of(dissolveCounts.begin(), dissolveCounts.end(), [](size_t n) { return n > 0; })) {
        use(d.mesh[s][1]);
        stats.meshDrawCalls += d.DrawPass(kDissolve, dissolveCounts);
    }
    glDisable(GL_CULL_FACE);
    const engine::Color bg = camera.backgroundColor;
    d.sky.Draw(viewProjection, eye, engine::RenderSettings::fog ? glm::vec3(fog.r, fog.g, fog.b)
                                                                 : glm::vec3(bg.r, bg.g, bg.b));
    ++stats.drawCalls;
    glEnable(GL_CULL_FACE);

    // See-through surfaces after the solid ones, farthest first within each shape.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    bool anyTransparent = false;
    for (size_t k = 0; k < d.meshes.size(); ++k) {
        auto& list = d.transparent[k];
        std::sort(list.begin(), list.end(),
                  [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
        std::vector<Instance> sorted;
        sorted.reserve(list.size());
        for (const Transparent& t : list) sorted.push_back(t.instance);
        counts[k] = sorted.size();
        anyTransparent = anyTransparent || !sorted.empty();
        if (counts[k]) d.Upload(kTransparent, k, sorted.data(), counts[k]);
    }
    if (anyTransparent) {
        use(d.mesh[s][1]);
        stats.meshDrawCalls += d.DrawPass(kTransparent, counts);
    }

    glDisable(GL_CULL_FACE);
    stats.drawCalls += stats.meshDrawCalls;
    stats.drawCalls += d.DrawParticles(viewProjection, right, up, stats.particles);
    stats.drawCalls += d.DrawTexts(viewProjection, right, up);

    stats.texts += static_cast<int>(d.texts.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    // The bloom's source: the solid things again, small, only their glow showing.
    if (target.bloom && d.glowing > 0) {
        // Only what lies over the glowing things can hide or show in the halo; the rest would be
        // black drawn on black.
        const ViewVolume over(ScreenRect(d.glowLo, d.glowHi) * viewProjection);
        std::vector<Instance> sources;
        for (size_t k = 0; k < d.meshes.size(); ++k) {
            sources.clear();
            for (const Instance& in : d.opaque[k]) {
                Sphere bounds = Transformed(d.meshes[k].bounds, glm::make_mat4(in.model));
                if (d.meshes[k].surface != kPlain) bounds.radius += kSurfaceSwell;
                if (over.Touches(bounds)) sources.push_back(in);
            }
            counts[k] = sources.size();
            if (counts[k]) d.Upload(kGlowSource, k, sources.data(), counts[k]);
        }
        target.bloom->BeginSource(target.width, target.height, d.glowLo, d.glowHi);
        glEnable(GL_CULL_FACE);
        use(d.glowSource);
        const int calls = d.DrawPass(kGlowSource, counts);
        glDisable(GL_CULL_FACE);
        target.bloom->Blur();
        stats.meshDrawCalls += calls;
        stats.drawCalls += calls + 2;
    }
    glDisable(GL_DEPTH_TEST);
    stats.triangles += d.triangles;
}

}  // namespace Halvex::App
