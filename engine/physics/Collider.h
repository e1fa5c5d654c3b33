#pragma once
// Collision shapes. A collider takes part in the physics world while it is enabled and its object
// is active. Sizes are in the object's local units (scaled by the transform), `center` is a local
// offset. Triggers report overlaps instead of blocking movement. The physics world reads poses
// and sizes at each physics step (see PhysicsWorld.h).
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderProxy;
}

class Collider : public Component {
    HALVEX_TYPE(Collider)
public:
    bool isTrigger = false;
    Vector3 center;
    // Static, non-trigger colliders marked walkable are baked into the scene's navmesh.
    bool walkable = false;

    // The body that moves this collider: a Rigidbody on its object or a parent; nullptr for
    // static colliders.
    Rigidbody* attachedRigidbody() const;
    // World-space triangles of the shape (counter-clockwise seen from outside), appended to
    // `vertices` / `indices`. Curved shapes are approximated.
    virtual void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The collider's entry in the physics world while it takes part; null otherwise.
    detail::ColliderProxy* proxy_ = nullptr;
    // The entry kept while it is switched off, to take part again without being rebuilt.
    detail::ColliderProxy* parked_ = nullptr;

private:
    friend class PhysicsWorld;
};

class BoxCollider final : public Collider {
    HALVEX_TYPE(BoxCollider)
public:
    Vector3 size = Vector3::one();
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
};

class SphereCollider final : public Collider {
    HALVEX_TYPE(SphereCollider)
public:
    float radius = 0.5f;
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
};

class CapsuleCollider : public Collider {
    HALVEX_TYPE(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // axis of the capsule: 0 x, 1 y, 2 z
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
};

// Static triangle geometry (terrain, ramps); triangles index into vertices, three per face
// (faces with an index out of range are skipped). The physics world rebuilds its shape when the
// number of vertices or indices changes; after editing them in place, disable and re-enable it.
class MeshCollider final : public Collider {
    HALVEX_TYPE(MeshCollider)
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace engine
