/*
 * Keeps the enabled cameras in a service of the current world and converts between screen pixels
 * and world space. Enabling appends a camera and disabling erases it, so the list stays in
 * enabling order, which main() relies on for its choice. Both screen-to-world conversions get a
 * camera-space point from ViewPoint and then apply the transform's rotation and position;
 * WorldToScreenPoint undoes those steps in reverse.
 */
#include "engine/media/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Picking.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Screen.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The world's enabled cameras in enabling order.
class CameraList final : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Cameras;
    explicit CameraList(World&) {}
    std::vector<Camera*> cameras;
};

// Leaves `ray` untouched and returns false when no camera is enabled.
bool MainCameraRay(Vector2 screen, Ray& ray) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    return true;
}

}  // namespace

HALVEX_REGISTER(Camera, Component) {
    HALVEX_FIELDS(fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize, backgroundColor, depth);
}

void Camera::OnEnable() {
    World::current()->GetService<CameraList>().cameras.push_back(this);
    // Taps on objects are cast from the main camera of the world that has cameras.
    Picking::SetPointerRayProvider(&MainCameraRay);
}

void Camera::OnDisable() {
    if (auto* list = World::current()->FindService<CameraList>()) std::erase(list->cameras, this);
}

std::vector<Camera*> Camera::allCameras() {
    // The result is a copy, so cameras may be enabled or disabled while a caller walks it.
    World* w = World::current();
    auto* list = w ? w->FindService<CameraList>() : nullptr;
    return list ? list->cameras : std::vector<Camera*>{};
}

Camera* Camera::main() {
    std::vector<Camera*> all = allCameras();
    for (Camera* c : all)
        if (c->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

// Maps pixels to -1..1 across the view, then scales by half the view size at `distance`. At
// 1920x1080, pixel (1440, 540) gives nx 0.5 and ny 0; with a 60 degree field of view and distance
// 10, halfHeight is about 5.77 and x about 5.13.
Vector3 Camera::ViewPoint(Vector3 screen, float distance) const {
    float nx = 2 * screen.x / pixelWidth() - 1;
    float ny = 2 * screen.y / pixelHeight() - 1;
    if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, distance};
    float halfHeight = std::tan(fieldOfView * 0.5f * kDegToRad) * distance;
    return {nx * halfHeight * aspect(), ny * halfHeight, distance};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const Transform* t = transform();
    // The scale of the camera's object does not stretch its view.
    Vector3 onNear = t->rotation() * ViewPoint(screen, nearClipPlane);
    // Orthographic rays are parallel and differ only in origin; in perspective the offset from the
    // camera to the near-plane point is itself the direction.
    return Ray(t->position() + onNear, orthographic ? t->forward() : onNear);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform* t = transform();
    Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDegToRad) * local.z;
    // In perspective a point level with the camera has no projection; the screen centre is
    // returned instead of dividing by zero.
    if (halfHeight == 0) return {pixelWidth() * 0.5f, pixelHeight() * 0.5f, local.z};
    float nx = local.x / (halfHeight * aspect());
    float ny = local.y / halfHeight;
    return {(nx + 1) * 0.5f * pixelWidth(), (ny + 1) * 0.5f * pixelHeight(), local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * ViewPoint(screen, screen.z);
}

}  // namespace engine
