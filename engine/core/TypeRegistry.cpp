/*
 * Holds the lookup from type names to descriptors, along with the queries a descriptor answers
 * about its enum members, fields, methods and ancestors. Inherited members are not copied into a
 * derived descriptor; the queries follow the base links instead. The registry stores pointers
 * without owning them, so a descriptor must stay alive and keep its name once added.
 */
#include "engine/core/TypeRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

std::map<std::string, const TypeDesc*>& registry() {
    // A local static is built on first use, so types can register during static initialization,
    // whatever order the source files are initialized in.
    static std::map<std::string, const TypeDesc*> r;
    return r;
}

}  // namespace

const char* TypeDesc::EnumName(int value) const {
    // If two members share a value, the first listed gives the name.
    for (const auto& m : enumMembers)
        if (m.value == value) return m.name;
    return nullptr;
}

bool TypeDesc::EnumValue(const std::string& n, int& value) const {
    for (const auto& m : enumMembers)
        if (n == m.name) {
            value = m.value;
            return true;
        }
    return false;
}

std::vector<const FieldDesc*> TypeDesc::AllFields() const {
    std::vector<const FieldDesc*> out;
    // Base fields come first, from the root type down. The pointers refer into the descriptors'
    // own lists, so they hold only while those lists are unchanged.
    if (base) out = base->AllFields();
    for (const auto& f : fields) out.push_back(&f);
    return out;
}

const FieldDesc* TypeDesc::FindField(const std::string& n) const {
    // Searches from the most derived type upwards, so a field hides one of the same name in a
    // base, though AllFields still lists both.
    for (const TypeDesc* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodDesc* TypeDesc::FindMethod(const std::string& n) const {
    for (const TypeDesc* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

bool TypeDesc::IsA(const TypeDesc* other) const {
    for (const TypeDesc* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

void TypeRegistry::Add(const TypeDesc* t) {
    // emplace keeps an existing entry, so adding the same descriptor again changes nothing, while
    // a different one under that name ends the program.
    auto [it, added] = registry().emplace(t->name, t);
    if (!added && it->second != t) {
        // Scenes name types by these names, so two types under one name is a build fault that
        // must not pass silently; this runs before main, where nothing else could report it.
        std::fprintf(stderr, "halvex: two registered types are named '%s'\n", t->name.c_str());
        std::abort();
    }
}

const TypeDesc* TypeRegistry::Find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::vector<const TypeDesc*> TypeRegistry::All() {
    std::vector<const TypeDesc*> out;
    // The map is sorted, so types come out in name order, not in order of registration.
    for (auto& [_, t] : registry()) out.push_back(t);
    return out;
}

namespace detail {

TypeDesc* NewScalar(FieldKind k, const char* name) {
    auto* t = new TypeDesc;
    t->kind = k;
    t->name = name;
    switch (k) {
        case FieldKind::Bool: t->copy = &CopyAssign<bool>; break;
        case FieldKind::Int: t->copy = &CopyAssign<int>; break;
        case FieldKind::Long: t->copy = &CopyAssign<long long>; break;
        case FieldKind::Float: t->copy = &CopyAssign<float>; break;
        case FieldKind::Double: t->copy = &CopyAssign<double>; break;
        case FieldKind::String: t->copy = &CopyAssign<std::string>; break;
        case FieldKind::Vector2: t->copy = &CopyAssign<Vector2>; break;
        case FieldKind::Vector3: t->copy = &CopyAssign<Vector3>; break;
        case FieldKind::Vector4: t->copy = &CopyAssign<Vector4>; break;
        case FieldKind::Quaternion: t->copy = &CopyAssign<Quaternion>; break;
        case FieldKind::Color: t->copy = &CopyAssign<Color>; break;
        // Kinds without a case here keep whatever copy function a new TypeDesc starts with.
        default: break;
    }
    return t;
}

void StartCoroutineFor(Component* c, Coroutine&& co) {
    // The cast also fails for a null component; then the error is logged and the coroutine is
    // neither started nor moved from.
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->StartCoroutine(std::move(co));
    } else {
        Debug::LogError("a sequence can only run on a behaviour");
    }
}

}  // namespace detail
}  // namespace engine
