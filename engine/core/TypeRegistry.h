#pragma once
// Reflection for behaviours, engine components and plain records. One declaration per type
// (HALVEX_TYPE in the class, HALVEX_REGISTER in its source) lists its fields in declared order,
// private ones included, and the methods that may be called by name. Scene loading, dumps,
// Instantiate, buttons, animation events, Invoke, SendMessage and the save file all read it.
//
//   class Player : public Character {
//       HALVEX_TYPE(Player)
//       ...
//   };
//   HALVEX_REGISTER(Player, Character) {
//       HALVEX_FIELDS(state, speed);
//       t.Field("isOn", &Player::isOn_);  // a field whose registered name is not its member's
//       HALVEX_METHODS(ExitAttackEvent);
//   }
//
// Records (plain structs) declare `HALVEX_RECORD(Name)` and are registered the same way with
// HALVEX_REGISTER_RECORD. Enumerations get member names with HALVEX_ENUM at global scope. A
// reference field needs only a declaration of its target: HALVEX_DECLARE_TYPE beside it.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Component;
class Behaviour;
class GameObject;
class Transform;
class Asset;
class Coroutine;

enum class FieldKind {
    Bool,
    Int,
    Long,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    ObjectRef,  // Ref<GameObject>, Ref<Transform> or Ref<SomeComponent>
    Asset,      // std::shared_ptr<SomeAsset>
    Record,     // a registered plain struct, or (for TypeDesc of components) the component itself
    Shared,     // std::shared_ptr<Record>: a record that several holders may share, or none
    List,       // std::vector<T>
};

struct TypeDesc;

struct FieldDesc {
    std::string name;
    const TypeDesc* type = nullptr;
    // Address of the field inside an owner: for components the owner pointer is the Component*,
    // for records the record's own address.
    std::function<void*(void* owner)> access;
};

struct MethodDesc {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component*, const Arg&)> invoke;
};

struct EnumMember {
    const char* name;
    int value;
};

struct TypeDesc {
    FieldKind kind = FieldKind::Int;
    std::string name;      // registry name: "Player", "Player.CharacterProperties", "int", ...
    std::string fullName;  // .NET-style full name for the save file, when set
    void (*copy)(void* dst, const void* src) = nullptr;

    // Enum
    std::vector<EnumMember> enumMembers;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;
    const char* EnumName(int value) const;  // nullptr when the value has no name
    bool EnumValue(const std::string& name, int& value) const;

    // Record / component (GameObject has a descriptor of its own, with no fields, as a ref target)
    const TypeDesc* base = nullptr;
    std::vector<FieldDesc> fields;  // own fields only; AllFields() includes the bases'
    std::vector<MethodDesc> methods;
    bool isComponent = false;
    // Behaviours: which per-frame methods the type defines (bit 0 FixedUpdate, 1 Update,
    // 2 LateUpdate), so the frame loop calls only those.
    unsigned phases = 0;
    // Behaviours: which trigger handlers the type defines (bit 0 OnTriggerEnter, 1 OnTriggerStay,
    // 2 OnTriggerExit), so the physics world tells only those.
    unsigned triggerHandlers = 0;
    Component* (*create)() = nullptr;                 // components: a new default instance
    std::shared_ptr<void> (*makeRecord)() = nullptr;  // records: a new default instance
    bool (*isInstance)(const Component*) = nullptr;
    // Components and GameObject: between an Object and the type's own address, so a reference
    // field can hold its target without the target's definition in sight.
    Object* (*toObject)(void*) = nullptr;
    void* (*fromObject)(Object*) = nullptr;  // nullptr when the object is not of this type
    std::vector<const FieldDesc*> AllFields() const;
    const FieldDesc* FindField(const std::string& name) const;
    const MethodDesc* FindMethod(const std::string& name) const;
    bool IsA(const TypeDesc* other) const;

    // List
    const TypeDesc* element = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;

    // ObjectRef: the TypeDesc of GameObject, Transform or a component type. Resolved on call,
    // since a type may hold references to its own kind.
    const TypeDesc* (*target)() = nullptr;
    Object* (*getRef)(const void*) = nullptr;
    bool (*setRef)(void*, Object*) = nullptr;  // false when the object is not of the target type

    // Shared: `element` is the record's TypeDesc. Copying a Shared field (Instantiate, copy())
    // makes a new record, as a copied component must not share its settings with the original.
    void* (*sharedGet)(const void*) = nullptr;                  // the record, or nullptr for none
    void* (*sharedMake)(void*) = nullptr;                       // replaces it with a new default record
    void (*sharedReset)(void*) = nullptr;                       // sets none
    void (*sharedAlias)(void* dst, const void* src) = nullptr;  // dst holds src's record too

    // Asset
    std::string assetKind;
    std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
    bool (*setAsset)(void*, const std::shared_ptr<Asset>&) = nullptr;
};

// Named lookup of registered component and record types.
class TypeRegistry {
public:
    static void Add(const TypeDesc* t);
    static const TypeDesc* Find(const std::string& name);
    static std::vector<const TypeDesc*> All();
};

template <class E>
struct EnumTraits;  // specialised by HALVEX_ENUM

namespace detail {
template <class C>
struct PhaseProbe;  // defined in Behaviour.h
}

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsSharedRecord : std::false_type {};
template <class T>
struct IsSharedRecord<std::shared_ptr<T>> : std::bool_constant<!std::is_base_of_v<Asset, T>> {};

template <class T>
void CopyAssign(void* d, const void* s) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}

TypeDesc* NewScalar(FieldKind k, const char* name);

}  // namespace detail

template <class T>
const TypeDesc* TypeOf();

template <class T>
class TypeBuilder {
public:
    using Self = T;  // for HALVEX_FIELDS and HALVEX_METHODS
    explicit TypeBuilder(TypeDesc& d) : d_(d) {}
    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        FieldDesc f;
        f.name = name;
        f.type = TypeOf<F>();
        f.access = [member](void* owner) -> void* { return &(Owner(owner)->*member); };
        d_.fields.push_back(std::move(f));
        return *this;
    }
    TypeBuilder& FullName(const char* n) {
        d_.fullName = n;
        return *this;
    }
    // Methods of the type (or a base) returning void or Coroutine, with none or one argument.
    template <class C, class R>
    TypeBuilder& Method(const char* name, R (C::*fn)()) {
        AddMethod(name, ArgKind::None, [fn](Component* c, const Arg&) {
            if constexpr (std::is_void_v<R>)
                (static_cast<T*>(c)->*fn)();
            else
                Run(c, (static_cast<T*>(c)->*fn)());
        });
        return *this;
    }
    template <class C, class R, class A>
    TypeBuilder& Method(const char* name, R (C::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        AddMethod(name, KindOf<P>(), [fn](Component* c, const Arg& a) {
            if constexpr (std::is_void_v<R>)
                (static_cast<T*>(c)->*fn)(Extract<P>(a));
            else
                Run(c, (static_cast<T*>(c)->*fn)(Extract<P>(a)));
        });
        return *this;
    }

private:
    static T* Owner(void* p) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(p));
        else
            return static_cast<T*>(p);
    }
    void AddMethod(const char* name, ArgKind k, std::function<void(Component*, const Arg&)> fn) {
        d_.methods.push_back(MethodDesc{name, k, std::move(fn)});
    }
    static void Run(Component* c, Coroutine&& co);
    template <class P>
    static constexpr ArgKind KindOf() {
        if constexpr (std::is_same_v<P, int>)
            return ArgKind::Int;
        else if constexpr (std::is_same_v<P, float>)
            return ArgKind::Float;
        else if constexpr (std::is_same_v<P, bool>)
            return ArgKind::Bool;
        else if constexpr (std::is_same_v<P, std::string>)
            return ArgKind::String;
        else {
            static_assert(std::is_pointer_v<P>,
                          "method argument must be int, float, bool, string or an object pointer");
            return ArgKind::Object;
        }
    }
    template <class P>
    static P Extract(const Arg& a) {
        if constexpr (std::is_pointer_v<P>) {
            Object* o = std::get<Object*>(a);
            return dynamic_cast<P>(o);
        } else {
            return std::get<P>(a);
        }
    }
    TypeDesc& d_;
};

namespace detail {
void StartCoroutineFor(Component* c, Coroutine&& co);
}
template <class T>
void TypeBuilder<T>::Run(Component* c, Coroutine&& co) {
    detail::StartCoroutineFor(c, std::move(co));
}

template <class T>
const TypeDesc* TypeOf() {
    using namespace detail;
    if constexpr (std::is_same_v<T, bool>) {
        static TypeDesc* d = NewScalar(FieldKind::Bool, "bool");
        return d;
    } else if constexpr (std::is_same_v<T, int>) {
        static TypeDesc* d = NewScalar(FieldKind::Int, "int");
        return d;
    } else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, long>) {
        static_assert(sizeof(T) == 8);
        static TypeDesc* d = NewScalar(FieldKind::Long, "long");
        return d;
    } else if constexpr (std::is_same_v<T, float>) {
        static TypeDesc* d = NewScalar(FieldKind::Float, "float");
        return d;
    } else if constexpr (std::is_same_v<T, double>) {
        static TypeDesc* d = NewScalar(FieldKind::Double, "double");
        return d;
    } else if constexpr (std::is_same_v<T, std::string>) {
        static TypeDesc* d = NewScalar(FieldKind::String, "string");
        return d;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        static TypeDesc* d = NewScalar(FieldKind::Vector2, "Vector2");
        return d;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        static TypeDesc* d = NewScalar(FieldKind::Vector3, "Vector3");
        return d;
    } else if constexpr (std::is_same_v<T, Vector4>) {
        static TypeDesc* d = NewScalar(FieldKind::Vector4, "Vector4");
        return d;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        static TypeDesc* d = NewScalar(FieldKind::Quaternion, "Quaternion");
        return d;
    } else if constexpr (std::is_same_v<T, Color>) {
        static TypeDesc* d = NewScalar(FieldKind::Color, "Color");
        return d;
    } else if constexpr (std::is_enum_v<T>) {
        static const TypeDesc* d = [] {
            auto* t = new TypeDesc;
            t->kind = FieldKind::Enum;
            t->name = EnumTraits<T>::name;
            t->enumMembers = EnumTraits<T>::Members();
            t->copy = &CopyAssign<T>;
            t->getEnum = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
            t->setEnum = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
            return t;
        }();
        return d;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Elem;
        static const TypeDesc* d = [] {
            auto* t = new TypeDesc;
            t->kind = FieldKind::List;
            t->element = TypeOf<E>();
            t->name = "List<" + t->element->name + ">";
            t->copy = &CopyAssign<T>;
            t->listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
            t->listResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            t->listAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
            return t;
        }();
        return d;
    } else if constexpr (IsRef<T>::value) {
        // Only the target's descriptor is used, never its definition: a type may declare
        // reference fields to types it merely forward-declares (with HALVEX_DECLARE_TYPE).
        using R = typename IsRef<T>::Target;
        static const TypeDesc* d = [] {
            auto* t = new TypeDesc;
            t->kind = FieldKind::ObjectRef;
            t->target = [] { return HalvexTypeOf(static_cast<const R*>(nullptr)); };
            t->name = "Ref";
            t->copy = &CopyAssign<T>;
            t->getRef = [](const void* p) -> Object* {
                void* r = static_cast<const T*>(p)->get();
                return r ? HalvexTypeOf(static_cast<const R*>(nullptr))->toObject(r) : nullptr;
            };
            t->setRef = [](void* p, Object* o) {
                if (!o) {
                    *static_cast<T*>(p) = T();
                    return true;
                }
                void* r = HalvexTypeOf(static_cast<const R*>(nullptr))->fromObject(o);
                if (!r) return false;
                static_cast<T*>(p)->Bind(static_cast<R*>(r), o->lifeline());
                return true;
            };
            return t;
        }();
        return d;
    } else if constexpr (IsSharedRecord<T>::value) {
        using R = typename IsSharedPtr<T>::Target;
        static const TypeDesc* d = [] {
            auto* t = new TypeDesc;
            t->kind = FieldKind::Shared;
            t->element = TypeOf<R>();
            t->name = "Shared<" + t->element->name + ">";
            t->copy = [](void* dst, const void* src) {
                const T& s = *static_cast<const T*>(src);
                *static_cast<T*>(dst) = s ? std::make_shared<R>(*s) : nullptr;
            };
            t->sharedGet = [](const void* p) -> void* { return static_cast<const T*>(p)->get(); };
            t->sharedMake = [](void* p) -> void* {
                *static_cast<T*>(p) = std::make_shared<R>();
                return static_cast<T*>(p)->get();
            };
            t->sharedReset = [](void* p) { static_cast<T*>(p)->reset(); };
            t->sharedAlias = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
            return t;
        }();
        return d;
    } else if constexpr (IsSharedPtr<T>::value) {
        using A = typename IsSharedPtr<T>::Target;
        static const TypeDesc* d = [] {
            auto* t = new TypeDesc;
            t->kind = FieldKind::Asset;
            t->assetKind = A::kAssetKind;
            t->name = std::string("asset:") + A::kAssetKind;
            t->copy = &CopyAssign<T>;
            t->getAsset = [](const void* p) -> std::shared_ptr<Asset> { return *static_cast<const T*>(p); };
            t->setAsset = [](void* p, const std::shared_ptr<Asset>& a) {
                if (!a) {
                    static_cast<T*>(p)->reset();
                    return true;
                }
                auto c = std::dynamic_pointer_cast<A>(a);
                if (!c) return false;
                *static_cast<T*>(p) = c;
                return true;
            };
            return t;
        }();
        return d;
    } else {
        // A registered record or component: built once, on first use, so bases are always
        // complete before the types that derive from them.
        static const TypeDesc* d = T::HalvexBuildType();
        return d;
    }
}

namespace detail {
template <class T, class Base>
TypeDesc* BuildType(const char* name) {
    auto* t = new TypeDesc;
    t->kind = FieldKind::Record;
    t->name = name;
    if constexpr (!std::is_void_v<Base>) t->base = TypeOf<Base>();
    if constexpr (std::is_base_of_v<Component, T>) {
        t->isComponent = true;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            t->phases = PhaseProbe<T>::mask;
            t->triggerHandlers = PhaseProbe<T>::triggers;
        }
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t->create = []() -> Component* { return new T(); };
        t->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        t->toObject = [](void* p) -> Object* { return static_cast<T*>(p); };
        t->fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    } else {
        t->copy = &CopyAssign<T>;
        if constexpr (std::is_default_constructible_v<T>)
            t->makeRecord = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
    TypeBuilder<T> b(*t);
    T::HalvexReflect(b);
    return t;
}

struct AutoRegister {
    explicit AutoRegister(const TypeDesc* t) { TypeRegistry::Add(t); }
};
}  // namespace detail

}  // namespace engine

// Inside a component class: the type's reflection entry points. HalvexTypeOf is the component's
// descriptor as reference fields reach it, through the class's namespace.
#define HALVEX_TYPE(Class)                                                \
    template <class>                                                      \
    friend struct ::engine::detail::PhaseProbe;                           \
                                                                          \
public:                                                                   \
    static const ::engine::TypeDesc* HalvexBuildType();                   \
    const ::engine::TypeDesc* type() const override;                      \
    static void HalvexReflect(::engine::TypeBuilder<Class>& t);           \
    friend const ::engine::TypeDesc* HalvexTypeOf(const Class*) noexcept; \
                                                                          \
private:

// Beside a forward declaration of a component class, in its namespace, for a type whose
// reference fields name it:   namespace Game { class Player; HALVEX_DECLARE_TYPE(Player) }
#define HALVEX_DECLARE_TYPE(Class) const ::engine::TypeDesc* HalvexTypeOf(const Class*) noexcept;

// Inside a plain record struct.
#define HALVEX_RECORD(Class)                            \
    static const ::engine::TypeDesc* HalvexBuildType(); \
    static void HalvexReflect(::engine::TypeBuilder<Class>& t);

#define HALVEX_CONCAT2(a, b) a##b
#define HALVEX_CONCAT(a, b) HALVEX_CONCAT2(a, b)

// In the component's source file, followed by the body listing fields and methods. Base is the
// registered base class, or `void` for none.
#define HALVEX_REGISTER(Class, Base)                                                                                \
    const ::engine::TypeDesc* Class::HalvexBuildType() { return ::engine::detail::BuildType<Class, Base>(#Class); } \
    const ::engine::TypeDesc* Class::type() const { return ::engine::TypeOf<Class>(); }                             \
    [[maybe_unused]] const ::engine::TypeDesc* HalvexTypeOf(const Class*) noexcept {                                \
        return ::engine::TypeOf<Class>();                                                                           \
    }                                                                                                               \
    static ::engine::detail::AutoRegister HALVEX_CONCAT(halvexRegister_, __LINE__)(::engine::TypeOf<Class>());      \
    void Class::HalvexReflect([[maybe_unused]] ::engine::TypeBuilder<Class>& t)

// For records; Name is the registry name, e.g. "Player.CharacterProperties".
#define HALVEX_REGISTER_RECORD(Class, Name)                                                                       \
    const ::engine::TypeDesc* Class::HalvexBuildType() { return ::engine::detail::BuildType<Class, void>(Name); } \
    static ::engine::detail::AutoRegister HALVEX_CONCAT(halvexRegister_, __LINE__)(::engine::TypeOf<Class>());    \
    void Class::HalvexReflect([[maybe_unused]] ::engine::TypeBuilder<Class>& t)

// HALVEX_FOR_EACH(m, x, a, b, c) is m(x, a) m(x, b) m(x, c): each name written once in a
// registration stands for both its text and its member (up to 256 names a list).
#define HALVEX_PARENS ()
#define HALVEX_EXPAND(...) HALVEX_EXPAND3(HALVEX_EXPAND3(HALVEX_EXPAND3(HALVEX_EXPAND3(__VA_ARGS__))))
#define HALVEX_EXPAND3(...) HALVEX_EXPAND2(HALVEX_EXPAND2(HALVEX_EXPAND2(HALVEX_EXPAND2(__VA_ARGS__))))
#define HALVEX_EXPAND2(...) HALVEX_EXPAND1(HALVEX_EXPAND1(HALVEX_EXPAND1(HALVEX_EXPAND1(__VA_ARGS__))))
#define HALVEX_EXPAND1(...) __VA_ARGS__
#define HALVEX_FOR_EACH(m, x, ...) __VA_OPT__(HALVEX_EXPAND(HALVEX_FOR_EACH_STEP(m, x, __VA_ARGS__)))
#define HALVEX_FOR_EACH_STEP(m, x, a, ...) m(x, a) __VA_OPT__(HALVEX_FOR_EACH_AGAIN HALVEX_PARENS(m, x, __VA_ARGS__))
#define HALVEX_FOR_EACH_AGAIN() HALVEX_FOR_EACH_STEP

// In a registration body: fields and methods whose registered name is their member's name.
//   HALVEX_REGISTER(Player, Character) { HALVEX_FIELDS(state, speed); HALVEX_METHODS(Jump); }
// A field registered under another name keeps its own t.Field("name", &Class::member_).
#define HALVEX_FIELD_ENTRY(b, f) .Field(#f, &std::remove_reference_t<decltype(b)>::Self::f)
#define HALVEX_METHOD_ENTRY(b, f) .Method(#f, &std::remove_reference_t<decltype(b)>::Self::f)
#define HALVEX_FIELDS(...) t HALVEX_FOR_EACH(HALVEX_FIELD_ENTRY, t, __VA_ARGS__)
#define HALVEX_METHODS(...) t HALVEX_FOR_EACH(HALVEX_METHOD_ENTRY, t, __VA_ARGS__)

// At global scope after the enum's declaration, its members with their names:
//   HALVEX_ENUM(Halvex::v1::Characters::Player::State, "Player.State", Idle, Running)
#define HALVEX_ENUM_ENTRY(E, m) ::engine::EnumMember{#m, static_cast<int>(E::m)},
#define HALVEX_ENUM(Enum, Name, ...)                                        \
    template <>                                                             \
    struct engine::EnumTraits<Enum> {                                       \
        static constexpr const char* name = Name;                           \
        static std::vector<::engine::EnumMember> Members() {                \
            return {HALVEX_FOR_EACH(HALVEX_ENUM_ENTRY, Enum, __VA_ARGS__)}; \
        }                                                                   \
    };
