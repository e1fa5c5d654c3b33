/*
 * World position, rotation and scale are worked out on each call by recursing up the parent chain,
 * so nothing is cached and moving a parent needs no update of its children. The world setters do
 * the reverse and store only local values. SetParent is where links change: it keeps the parent
 * pointer, the child list or scene root list, and the subtree's scene in step. Sibling calls work
 * on whichever of those two lists holds the object.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/core/detail/WorldPlumbing.h"

namespace engine {
namespace {

// An axis with zero scale gives 0 instead of infinity or NaN: (6, 4, 5) by (2, 0, 1) is (3, 0, 5).
Vector3 Divide(Vector3 v, Vector3 s) {
    auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

// Returns the parent's child list, or sets roots to the scene's list for an unparented object.
// With neither parent nor scene, both are null.
std::vector<Transform*>* SiblingsOf(Transform* t, std::vector<GameObject*>** roots) {
    *roots = nullptr;
    if (t->parent()) return const_cast<std::vector<Transform*>*>(&t->parent()->children());
    if (Scene* s = t->gameObject()->scene()) *roots = &s->roots;
    return nullptr;
}

}  // namespace

HALVEX_REGISTER(Transform, Component) {}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) {
    // The parent's inverse goes on the left because rotation() computes parent * local.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vector3 v, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

void Transform::Rotate(Vector3 eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    // Self turns about the object's own axes, so q multiplies on the right; World puts it on the
    // left.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 v = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(v) : v;
}

// Undoes TransformPoint from the outermost parent inward: offset, rotation, then scale. Unrotated
// at x = 1 with scale 2, local 3 maps to 7, and back (7 - 1) / 2 = 3.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 w = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Divide(Quaternion::Inverse(localRotation_) * (w - localPosition_), localScale_);
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    // Checked before any link changes, so a refusal leaves the hierarchy untouched.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return false;
    // The world pose must be read while the old parent is still linked.
    Vector3 wp = position();
    Quaternion wr = rotation();
    GameObject* go = gameObject();

    if (parent_) {
        auto& c = parent_->children_;
        std::erase(c, this);
    } else if (go->scene_) {
        auto& r = go->scene_->roots;
        std::erase(r, go);
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        Scene* s = newParent->gameObject()->scene_;
        // The whole subtree joins the parent's scene.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->scene_ = s;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    } else if (go->scene_) {
        go->scene_->roots.push_back(go);
    }
    // The setters now convert through the new parent. Scale is not compensated, so lossyScale may
    // change.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
    }
    if (go->world_) detail::WorldPlumbing::HierarchyChanged(*go->world_, go);
    return true;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Each path part is matched against direct children only, and the first match in sibling order
// wins without backtracking.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    std::vector<GameObject*>* roots;
    auto* sib = SiblingsOf(const_cast<Transform*>(this), &roots);
    if (sib) return static_cast<int>(std::find(sib->begin(), sib->end(), this) - sib->begin());
    if (roots) return static_cast<int>(std::find(roots->begin(), roots->end(), gameObject()) - roots->begin());
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    std::vector<GameObject*>* roots;
    auto move = [index](auto& v, auto item) {
        std::erase(v, item);
        // Clamped after removal, so index is the final position: moving a to 1 in [a, b, c] gives
        // [b, a, c].
        size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(v.size())));
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), item);
    };
    if (auto* sib = SiblingsOf(this, &roots))
        move(*sib, this);
    else if (roots)
        move(*roots, gameObject());
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

std::string Transform::Path() const {
    std::string p = gameObject()->name;
    for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name + "/" + p;
    return p;
}

}  // namespace engine
