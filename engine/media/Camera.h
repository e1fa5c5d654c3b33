#pragma once
// A view into the world. The camera looks along its transform's forward (+z) with up (+y);
// screen points are in pixels of the Screen size, origin bottom-left, like the pointer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Ray.h"

namespace engine {

class Camera final : public Component {
    HALVEX_TYPE(Camera)
public:
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int depth = 0;  // cameras draw in increasing depth

    // The first enabled camera (in the order cameras were enabled) tagged "MainCamera", else
    // the first enabled camera; nullptr when none.
    static Camera* main();
    // Enabled cameras, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // The ray from the near plane through `screen` (x, y in pixels; z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    // Pixels (x, y) and the distance in front of the camera along its forward (z, negative
    // behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The inverse: `screen.z` is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The camera-space point `distance` in front of the camera under a screen point.
    Vector3 ViewPoint(Vector3 screen, float distance) const;
};

}  // namespace engine
