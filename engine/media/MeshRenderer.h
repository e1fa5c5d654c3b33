#pragma once
// Draws one primitive shape, or a model's mesh, with material slots (the drawing itself is the
// windowed renderer's; headless runs never read the models).
// Slots hold shared materials; reading `materials()` gives this renderer its own copies, made
// on first access and put into the slots, so changing them never touches the shared asset or
// other renderers. A disabled renderer is not drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Material;

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Cone };

class MeshRenderer final : public Component {
    HALVEX_TYPE(MeshRenderer)
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    // "File/Mesh": the mesh named Mesh in <content>/models/File.gltf, drawn in this object's local
    // space instead of the primitive; the primitive stays as the fallback when the model cannot be
    // read. Empty: the primitive.
    std::string model;
    // Flat colour of the shape, multiplied with the material colour when there is one.
    Color color;
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    // Slot 0, or nullptr.
    std::shared_ptr<Material> sharedMaterial() const;
    // This renderer's own copies of its slots (empty slots stay empty).
    std::vector<std::shared_ptr<Material>> materials();
    // Slot 0's own copy, or nullptr when there is no slot.
    std::shared_ptr<Material> material();
    // Puts these materials into the slots as this renderer's own (no further copy is made).
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);

private:
    bool Owns(const Material* m) const;
    // Copies this renderer made and still holds in its slots.
    std::vector<std::shared_ptr<Material>> owned_;
};

}  // namespace engine

HALVEX_ENUM(engine::PrimitiveMesh, "PrimitiveMesh", Box, Sphere, Capsule, Cylinder, Plane, Cone)
