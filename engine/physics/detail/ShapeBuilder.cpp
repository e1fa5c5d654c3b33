/*
 * A collider becomes a Bullet shape in two stages: its kind and world scale are reduced to a small
 * key of numbers, and the shape is then built from that key. KindOf must come first, because the
 * later functions cast the collider by the kind they are given without checking it. Only meshes go
 * back to the collider while building, to read vertices and indices. Colliders of no known kind,
 * and meshes without a usable triangle, end up as empty shapes.
 */
#include "engine/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace engine::detail {
namespace {

// Compares magnitudes, so a mirrored (negative) scale still gives a positive size.
float Largest(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Bullet rounds box corners by the margin; keep it small against thin boxes.
constexpr float kBoxMargin = 0.04f;

}  // namespace

ShapeKind KindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return kBox;
    if (dynamic_cast<const SphereCollider*>(&c)) return kSphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return kCapsule;
    if (dynamic_cast<const CharacterController*>(&c)) return kController;
    if (dynamic_cast<const MeshCollider*>(&c)) return kMesh;
    return kNone;
}

Vector3 AnchorOf(ShapeKind kind, const Collider& c) { return kind == kMesh ? Vector3::zero() : c.center; }

// The meaning of a, b and c depends on the kind, and BuildShape must read them the same way: half
// extents for a box, radius and total height for capsules and controllers, scale for a mesh.
ShapeKey KeyOf(ShapeKind kind, const Collider& c, Vector3 s) {
    ShapeKey k;
    k.kind = kind;
    switch (kind) {
        case kBox: {
            Vector3 size = static_cast<const BoxCollider&>(c).size;
            k.a = std::fabs(size.x * s.x) * 0.5f;
            k.b = std::fabs(size.y * s.y) * 0.5f;
            k.c = std::fabs(size.z * s.z) * 0.5f;
            break;
        }
        case kSphere:
            // A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
            // gives 1.5.
            k.a = std::fabs(static_cast<const SphereCollider&>(c).radius) * Largest(Largest(s.x, s.y), s.z);
            break;
        case kCapsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            // Clamping leaves exactly 0, 1 or 2, which a float holds exactly, so BuildShape can
            // compare k.c with ==.
            int axis = std::clamp(cap.direction, 0, 2);
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float across = axis == 0 ? Largest(s.y, s.z) : axis == 1 ? Largest(s.x, s.z) : Largest(s.x, s.y);
            k.a = std::fabs(cap.radius) * across;
            k.b = std::fabs(cap.height * along);
            k.c = static_cast<float>(axis);
            break;
        }
        case kController: {
            const auto& cc = static_cast<const CharacterController&>(c);
            k.a = std::fabs(cc.radius) * Largest(s.x, s.z);
            k.b = std::fabs(cc.height * s.y);
            break;
        }
        case kMesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            // The scale keeps its sign here, since it multiplies vertices and mirroring has to
            // survive. Of the geometry only the counts enter the key, so moving a vertex leaves
            // the key unchanged.
            k.a = s.x;
            k.b = s.y;
            k.c = s.z;
            k.vertexCount = m.vertices.size();
            k.indexCount = m.triangles.size();
            break;
        }
        case kNone: break;
    }
    return k;
}

// `mesh` is cleared for every kind and filled only for a triangle mesh. The Bullet shape points
// into it without owning it, so the caller must keep it alive as long as the shape.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const ShapeKey& k,
                                             std::unique_ptr<btTriangleMesh>& mesh) {
    mesh.reset();
    switch (k.kind) {
        case kBox: {
            auto box = std::make_unique<btBoxShape>(btVector3(k.a, k.b, k.c));
            // At most half the thinnest half extent: 0.02 gives a margin of 0.01, while 0.08 and
            // above get the full 0.04.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({k.a, k.b, k.c})));
            return box;
        }
        case kSphere: return std::make_unique<btSphereShape>(k.a);
        case kCapsule: {
            // Bullet takes the length between the cap centres, not the total height: radius 1 and
            // height 6 give 4. A height below the diameter gives 0, which is a sphere.
            float cylinder = std::max(0.0f, k.b - 2 * k.a);
            if (k.c == 0) return std::make_unique<btCapsuleShapeX>(k.a, cylinder);
            if (k.c == 2) return std::make_unique<btCapsuleShapeZ>(k.a, cylinder);
            return std::make_unique<btCapsuleShape>(k.a, cylinder);
        }
        case kController: return std::make_unique<btCapsuleShape>(k.a, std::max(0.0f, k.b - 2 * k.a));
        case kMesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            Vector3 scale{k.a, k.b, k.c};
            auto tris = std::make_unique<btTriangleMesh>();
            int n = static_cast<int>(m.vertices.size());
            // Leftover indices that don't fill a triple are ignored: seven indices make two
            // triangles.
            for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
                int a = m.triangles[i], b = m.triangles[i + 1], d = m.triangles[i + 2];
                if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
                tris->addTriangle(ToBullet(Vector3::Scale(scale, m.vertices[a])),
                                  ToBullet(Vector3::Scale(scale, m.vertices[b])),
                                  ToBullet(Vector3::Scale(scale, m.vertices[d])));
            }
            if (tris->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
            auto shape = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
            // Moving the pointer doesn't move the triangle data, so the address the shape holds
            // stays valid.
            mesh = std::move(tris);
            return shape;
        }
        default: return std::make_unique<btEmptyShape>();
    }
}

}  // namespace engine::detail
