/*
 * Turns glTF text into triangle meshes and keeps them by name for as long as the library lives.
 * Find splits a name such as "Props/Barrel" into file and mesh, loads the file on its first
 * request and answers later requests from the two maps. Loading goes through Parse, which lets
 * tinygltf build the model with its file access routed through ModelFiles, then has
 * AppendPrimitive copy the primitives into meshes by way of AccessorReader. A refusal leaves Parse
 * as an exception, which LoadFile turns into a stored reason, so a refused file is not tried
 * again.
 */
#include "app/render/ModelLibrary.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <glm/glm.hpp>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/platform/Storage.h"

namespace Halvex::App {
namespace {

namespace fs = std::filesystem;

// a + b and a * b, or a refusal: a model's counts and offsets must never wrap.
size_t Add(size_t a, size_t b, const std::string& what) {
    size_t r;
    if (__builtin_add_overflow(a, b, &r)) throw std::runtime_error(what + " reaches past its buffer");
    return r;
}
size_t Multiply(size_t a, size_t b, const std::string& what) {
    size_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw std::runtime_error(what + " reaches past its buffer");
    return r;
}

// Reads element i of an accessor as up to four floats (normalized integers map to 0..1), or as
// an index. `what` names the file, the mesh and the use ("... mesh 'Tri' POSITION").
class AccessorReader {
public:
    // Does the range checks once, so that At and Index can read without any. Those two rely on the
    // caller to keep i below count() and c below components(). The reader keeps pointers into the
    // model, which must outlive it.
    AccessorReader(const tinygltf::Model& m, int index, const std::string& use) {
        if (index < 0 || index >= static_cast<int>(m.accessors.size()))
            throw std::runtime_error(use + ": no accessor " + std::to_string(index));
        const std::string what = use + " accessor " + std::to_string(index);
        a_ = &m.accessors[static_cast<size_t>(index)];
        // glTF lets an accessor omit its buffer view and stand for zeros; that form is refused
        // here, since the readers need real bytes.
        if (a_->bufferView < 0 || a_->bufferView >= static_cast<int>(m.bufferViews.size()))
            throw std::runtime_error(what + " has no buffer view");
        const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a_->bufferView)];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size()))
            throw std::runtime_error(what + " names no buffer");
        const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a_->type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a_->componentType));
        if (components_ <= 0 || size <= 0) throw std::runtime_error(what + " has an unknown element type");
        // ByteStride gives the view's own stride for interleaved data, the element size when the
        // view names none, and -1 when the stride is invalid.
        stride_ = a_->ByteStride(v);
        if (stride_ <= 0) throw std::runtime_error(what + " has a bad stride");
        // The view lies in its buffer, the accessor's elements in its view.
        if (Add(v.byteOffset, v.byteLength, what) > data.size() || a_->byteOffset > v.byteLength)
            throw std::runtime_error(what + " reaches past its buffer");
        // An empty accessor reads nothing, and for it count - 1 would wrap to a huge number.
        if (a_->count > 0) {
            const size_t element = static_cast<size_t>(components_) * static_cast<size_t>(size);
            // The last element needs only its own bytes, not a whole stride: three VEC3 floats
            // interleaved at stride 24 reach 2 * 24 + 12 = 60 bytes past the accessor's offset.
            const size_t reach = Add(
                a_->byteOffset, Add(Multiply(a_->count - 1, static_cast<size_t>(stride_), what), element, what), what);
            if (reach > v.byteLength) throw std::runtime_error(what + " reaches past its buffer");
        }
        base_ = data.data() + v.byteOffset + a_->byteOffset;
        what_ = what;
    }
    size_t count() const { return a_->count; }
    int components() const { return components_; }
    const std::string& what() const { return what_; }
    // A byte of 128 comes back as 128 / 255, about 0.5, when the accessor is normalized and as 128
    // when it is not. Signed bytes and shorts land in the default branch, so they are refused at
    // the first read and not in the constructor.
    float At(size_t i, int c) const {
        const unsigned char* p = base_ + i * static_cast<size_t>(stride_);
        switch (a_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                // Copied byte by byte because the file's offsets and strides are not checked for
                // alignment; reading through a float pointer would need it.
                std::memcpy(&f, p + c * 4, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return Scaled(p[c], 255.0f);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p + c * 2, 2);
                return Scaled(u, 65535.0f);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p + c * 4, 4);
                return static_cast<float>(u);
            }
            default:
                throw std::runtime_error(what_ + " has the unsupported component type " +
                                         std::to_string(a_->componentType));
        }
    }
    // glTF indices are unsigned integers of one component; anything else is refused up front.
    void RequireIndices() const {
        const int t = a_->componentType;
        if (components_ != 1 || a_->normalized ||
            (t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
             t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            throw std::runtime_error(what_ + " is not a list of unsigned integer indices");
    }
    // RequireIndices must have passed first: the default branch takes four bytes for whatever type
    // it meets, which is right only once the type is narrowed to the three unsigned ones.
    uint32_t Index(size_t i) const {
        const unsigned char* p = base_ + i * static_cast<size_t>(stride_);
        switch (a_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[0];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, p, 2);
                return u;
            }
            default: {
                uint32_t u;
                std::memcpy(&u, p, 4);
                return u;
            }
        }
    }

private:
    float Scaled(float v, float max) const { return a_->normalized ? v / max : v; }
    const tinygltf::Accessor* a_ = nullptr;
    const unsigned char* base_ = nullptr;
    int components_ = 0, stride_ = 0;
    std::string what_;
};

// Appends one primitive to out, which may already hold earlier primitives of the same mesh. The
// triangle corners are first gathered in order as vertex numbers; then, if the file has normals,
// its vertices are copied as they stand, and otherwise each triangle gets a normal of its own. A
// throw can leave out partly filled, which is harmless because Parse then drops the whole result.
void AppendPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p, const std::string& what, MeshData& out) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) throw std::runtime_error(what + ": only triangle lists are drawn");
    auto attribute = [&](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    const int position = attribute("POSITION");
    if (position < 0) throw std::runtime_error(what + ": no POSITION");
    AccessorReader pos(m, position, what + " POSITION");
    if (pos.components() != 3) throw std::runtime_error(what + ": POSITION is not a VEC3");
    std::vector<uint32_t> order;
    const size_t corners = out.indices.size();
    // Called before order grows, so a count over the cap is refused before memory is taken for it.
    // Corners from earlier primitives use up the allowance: with 1,048,000 already held, 576 more
    // fit. The std::min keeps the subtraction from wrapping.
    auto reserve = [&](size_t n, const std::string& by) {
        if (n > ModelLibrary::kMaxCorners - std::min(corners, ModelLibrary::kMaxCorners))
            throw std::runtime_error(by + ": more than " + std::to_string(ModelLibrary::kMaxCorners) +
                                     " triangle corners in the mesh");
        order.reserve(n);
    };
    if (p.indices >= 0) {
        AccessorReader ix(m, p.indices, what + " indices");
        ix.RequireIndices();
        reserve(ix.count(), ix.what());
        for (size_t i = 0; i < ix.count(); ++i) {
            const uint32_t k = ix.Index(i);
            // The vertex lambda reads at k without a test, so each index is tested here. NORMAL
            // and COLOR_0 must match POSITION in count, checked below, which makes this one test
            // cover them as well.
            if (k >= pos.count())
                throw std::runtime_error(ix.what() + ": index " + std::to_string(k) + " is past the vertices");
            order.push_back(k);
        }
    } else {
        reserve(pos.count(), pos.what());
        // Without indices, every three vertices in turn form a triangle. The cast loses nothing,
        // as reserve has already capped the count.
        for (size_t i = 0; i < pos.count(); ++i) order.push_back(static_cast<uint32_t>(i));
    }
    if (order.size() % 3) throw std::runtime_error(what + ": a triangle list whose length is not a multiple of 3");
    const int normal = attribute("NORMAL"), colour = attribute("COLOR_0");
    std::optional<AccessorReader> nr, cr;
    if (normal >= 0) nr.emplace(m, normal, what + " NORMAL");
    if (colour >= 0) cr.emplace(m, colour, what + " COLOR_0");
    if ((nr && (nr->count() != pos.count() || nr->components() != 3)) ||
        (cr && (cr->count() != pos.count() || cr->components() < 3)))
        throw std::runtime_error(what + ": NORMAL or COLOR_0 does not match POSITION");
    // Vertices are kept apart per triangle corner only when normals must be made: the flat look.
    auto vertex = [&](uint32_t k) {
        // The normal (0, 1, 0) only fills the place until the file's normal or the computed flat
        // one replaces it. A fourth colour component is ignored.
        MeshVertex v{pos.At(k, 0), pos.At(k, 1), pos.At(k, 2), 0, 1, 0};
        if (nr) v.nx = nr->At(k, 0), v.ny = nr->At(k, 1), v.nz = nr->At(k, 2);
        if (cr) v.r = cr->At(k, 0), v.g = cr->At(k, 1), v.b = cr->At(k, 2);
        return v;
    };
    const size_t first = out.vertices.size();
    if (nr) {
        // Indices are 16 bits wide and number the vertices of the whole mesh, so the limit applies
        // to the sum over its primitives. Vertices that no index names are copied and counted too.
        if (first + pos.count() > std::numeric_limits<uint16_t>::max())
            throw std::runtime_error(what + ": more than 65535 vertices");
        for (size_t k = 0; k < pos.count(); ++k) out.vertices.push_back(vertex(static_cast<uint32_t>(k)));
        // File indices start from 0 in each primitive; adding first shifts them behind the
        // vertices already there, so index 5 after 100 vertices becomes 105.
        for (uint32_t k : order) out.indices.push_back(static_cast<uint16_t>(first + k));
        return;
    }
    // Corners of neighbouring triangles that agree in position, normal and paint (the two halves
    // of a flat quad) are one vertex: the look is the same, and the vertex is shaded once.
    std::map<std::array<float, 9>, uint16_t> shared;
    // The map lasts for this call only, so vertices are not shared with other primitives. An
    // evenly painted cube of 12 triangles has 36 corners and ends up with 24 vertices, four for
    // each face.
    for (size_t t = 0; t < order.size(); t += 3) {
        MeshVertex c[3] = {vertex(order[t]), vertex(order[t + 1]), vertex(order[t + 2])};
        glm::vec3 a(c[0].px, c[0].py, c[0].pz), b(c[1].px, c[1].py, c[1].pz), d(c[2].px, c[2].py, c[2].pz);
        // Counter-clockwise corners give an outward normal: (0,0,0), (1,0,0), (0,1,0) yield
        // (0,0,1). Swapping the operands would turn it inward.
        glm::vec3 n = glm::cross(b - a, d - a);
        // A triangle without area has a zero cross product, and normalizing that would divide by
        // zero, so it is given the up direction.
        n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
        for (MeshVertex& v : c) {
            v.nx = n.x, v.ny = n.y, v.nz = n.z;
            const std::array<float, 9> key{v.px, v.py, v.pz, v.nx, v.ny, v.nz, v.r, v.g, v.b};
            // emplace leaves an existing entry alone, so it->second is the earlier vertex's number
            // for a known key and the next free number for a new one.
            auto [it, added] = shared.emplace(key, static_cast<uint16_t>(out.vertices.size()));
            if (added) {
                // Tested only for new vertices, so a full mesh can still take triangles that reuse
                // the ones it has.
                if (out.vertices.size() >= std::numeric_limits<uint16_t>::max())
                    throw std::runtime_error(what + ": more than 65535 vertices");
                out.vertices.push_back(v);
            }
            out.indices.push_back(it->second);
        }
    }
}

// Buffer files go through here: only regular files inside the models folder, together within the
// size cap (a model may name one file many times). Paths are taken as they are (tinygltf would
// otherwise expand them as a shell does).
struct ModelFiles {
    fs::path folder;  // canonical
    size_t read = 0;  // bytes read so far for this model

    // Compares whole path components, so with the folder /c/models the path /c/models2/a.bin does
    // not match, though its characters begin the same way. Making the path canonical first
    // resolves ".." and symbolic links. The folder itself is refused too, because nothing is left
    // over in rest.
    std::optional<fs::path> Inside(const std::string& path) const {
        std::error_code ec;
        const fs::path real = fs::weakly_canonical(path, ec);
        if (ec) return std::nullopt;
        const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
        if (end != folder.end() || rest == real.end()) return std::nullopt;
        return real;
    }
    // Says what is there, so that a file outside is refused by Read with its reason.
    static bool Exists(const std::string& path, void*) {
        std::error_code ec;
        return fs::exists(path, ec);
    }
    static std::string Expand(const std::string& path, void*) { return path; }
    static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* self) {
        const auto inside = static_cast<const ModelFiles*>(self)->Inside(path);
        if (!inside) {
            if (err) *err += path + " is outside the models folder\n";
            return false;
        }
        ModelFiles& files = *static_cast<ModelFiles*>(self);
        std::string bytes;
        // The limit is what remains of the shared allowance: after 10 MiB of buffers, the next
        // file may take 6 of the 16 MiB. The running total grows only after a successful read.
        engine::FileStatus status = engine::Storage::ReadFile(*inside, bytes, ModelLibrary::kMaxFileBytes - files.read);
        if (!status) {
            if (err) *err += status.error() + (files.read ? " with the files read before it\n" : "\n");
            return false;
        }
        files.read += bytes.size();
        out->assign(bytes.begin(), bytes.end());
        return true;
    }
    static bool Write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
        if (err) *err += "models are never written\n";
        return false;
    }
};

// Pictures in a model are not drawn: they are neither decoded nor read.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Returning true tells tinygltf the image was dealt with; false would make it fail the whole
    // model.
    return true;
}

}  // namespace

// The first parse is run for its checks alone and its result is dropped. It must stay ahead of
// tinygltf, which would otherwise recurse into nesting of unlimited depth. A throw at any point
// discards the meshes built so far, so the caller gets the whole file or nothing.
std::map<std::string, MeshData> ModelLibrary::Parse(const std::string& text, const std::string& path,
                                                    const std::string& modelsDir, const std::string& file) {
    (void)engine::ParseJsonText<nlohmann::json>(text, path, kMaxJsonDepth);
    std::error_code ec;
    ModelFiles files{fs::weakly_canonical(modelsDir, ec)};
    if (ec) throw std::runtime_error("cannot find the models folder " + modelsDir + ": " + ec.message());
    tinygltf::TinyGLTF loader;
    // The loader keeps the address of files as the callbacks' user pointer, so files has to live
    // until loading is done.
    loader.SetFsCallbacks({&ModelFiles::Exists, &ModelFiles::Expand, &ModelFiles::Read, &ModelFiles::Write, &files});
    loader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model model;
    std::string error, warning;
    if (!loader.LoadASCIIFromString(&model, &error, &warning, text.data(), static_cast<unsigned>(text.size()),
                                    modelsDir)) {
        while (!error.empty() && std::isspace(static_cast<unsigned char>(error.back()))) error.pop_back();
        throw std::runtime_error("cannot read " + path + (error.empty() ? "" : ": " + error));
    }
    std::map<std::string, MeshData> loaded;
    for (const tinygltf::Mesh& mesh : model.meshes) {
        // The entry is made even for a mesh without primitives, and meshes sharing a name gather
        // their triangles in one entry.
        MeshData& data = loaded[file + "/" + mesh.name];
        for (const tinygltf::Primitive& p : mesh.primitives)
            AppendPrimitive(model, p, path + " mesh '" + mesh.name + "'", data);
    }
    return loaded;
}

// The entry in files_ is created empty, which means loaded, and the failure paths below fill it
// with the reason.
void ModelLibrary::LoadFile(const std::string& contentDir, const std::string& file) {
    std::string& why = files_[file];
    const std::string modelsDir = contentDir + "/models";
    const std::string path = modelsDir + "/" + file + ".gltf";
    std::string text;
    if (engine::FileStatus read = engine::Storage::ReadFile(path, text, kMaxFileBytes); !read) {
        why = read.error();
        return;
    }
    try {
        // merge relinks map nodes and moves no mesh already held, so pointers handed out earlier
        // stay valid. Parse has returned by then, so a refused file adds no meshes.
        meshes_.merge(Parse(text, path, modelsDir, file));
    } catch (const std::exception& e) {
        why = e.what();
    }
}

// The first slash splits the name, so "Props/Barrel/Lid" means mesh "Barrel/Lid" in Props. Files
// are remembered by name alone, so contentDir matters only on the first request for a file. The
// pointer returned stays valid as long as the library, which never removes a mesh.
const MeshData* ModelLibrary::Find(const std::string& contentDir, const std::string& name, std::string& why) {
    const size_t slash = name.find('/');
    // Both parts must be there: "/Barrel" and "Props/" are refused before any file is touched.
    if (slash == std::string::npos || slash == 0 || slash + 1 == name.size()) {
        why = "'" + name + "' is not File/Mesh";
        return nullptr;
    }
    const std::string file = name.substr(0, slash);
    if (!files_.count(file)) LoadFile(contentDir, file);
    if (!files_[file].empty()) {
        why = files_[file];
        return nullptr;
    }
    auto it = meshes_.find(name);
    if (it == meshes_.end()) {
        why = "models/" + file + ".gltf has no mesh '" + name.substr(slash + 1) + "'";
        return nullptr;
    }
    return &it->second;
}

ModelLibrary::Levels ModelLibrary::FindLevels(const std::string& contentDir, const std::string& name,
                                              std::string& why) {
    Levels levels{};
    levels[0] = Find(contentDir, name, why);
    if (!levels[0]) return levels;
    // Find has loaded the file by now, so coarser names are looked up directly and a missing one
    // is no error. With lod2 present but lod1 absent, level 1 repeats level 0 and level 2 is the
    // lod2 mesh.
    for (size_t level = 1; level < levels.size(); ++level) {
        auto it = meshes_.find(name + ".lod" + std::to_string(level));
        levels[level] = it == meshes_.end() ? levels[level - 1] : &it->second;
    }
    return levels;
}

}  // namespace Halvex::App
