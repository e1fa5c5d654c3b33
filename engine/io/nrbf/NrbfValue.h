#pragma once
// The in-memory model of an object graph: values (null, primitive, or a reference to a node) and
// the three node kinds (string, class object, array). Nodes are owned by a Graph (NrbfGraph.h);
// a Value only points at one, so the same node referenced from two places is one shared object,
// and cycles through reference-type objects are representable. Values never outlive their Graph.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/io/nrbf/NrbfError.h"
#include "engine/io/nrbf/NrbfPrimitive.h"
#include "engine/io/nrbf/NrbfRecords.h"

namespace engine::nrbf {

// Declared type of a member or array element. `primitive` is used by Primitive and
// PrimitiveArray; `className` by SystemClass and Class; `library` (full assembly name) by Class.
struct TypeSpec {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    std::string className;
    std::string library;

    static TypeSpec Primitive(PrimitiveType t) { return {BinaryType::Primitive, t, {}, {}}; }
    static TypeSpec String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static TypeSpec Object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static TypeSpec SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
    }
    static TypeSpec Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
    }
    static TypeSpec ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}; }
    static TypeSpec StringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
    static TypeSpec PrimitiveArray(PrimitiveType t) { return {BinaryType::PrimitiveArray, t, {}, {}}; }

    bool operator==(const TypeSpec&) const = default;
    // "Int32", "String", "Class TestData.Map", "PrimitiveArray Int32" ...
    std::string Describe() const;
};

enum class NodeKind : std::uint8_t { String, Class, Array };

class Node;
class StringNode;
class ClassNode;
class ArrayNode;

template <class T>
concept PrimitiveAlternative =
    std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t> ||
    std::is_same_v<T, Char> || std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t> ||
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, std::uint64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, Decimal> || std::is_same_v<T, DateTime> || std::is_same_v<T, TimeSpan>;

// A member or element value. Default-constructed and nullptr values are null.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(PrimitiveValue p) : data_(std::move(p)) {}
    template <PrimitiveAlternative T>
    Value(T v) : data_(PrimitiveValue(std::move(v))) {}
    // A null pointer gives a null value.
    Value(Node* node) {
        if (node) data_ = node;
    }
    Value(Node& node) : data_(&node) {}

    bool IsNull() const { return data_.index() == 0; }
    bool IsPrimitive() const { return data_.index() == 1; }
    bool IsNode() const { return data_.index() == 2; }

    // Null unless the value is of that kind.
    const PrimitiveValue* Primitive() const { return std::get_if<PrimitiveValue>(&data_); }
    Node* GetNode() const { return IsNode() ? std::get<Node*>(data_) : nullptr; }
    StringNode* AsString() const;
    ClassNode* AsClass() const;
    ArrayNode* AsArray() const;

    // The primitive of type T; throws NrbfError naming what the value holds otherwise.
    template <PrimitiveAlternative T>
    const T& As() const {
        if (auto* p = Primitive())
            if (auto* v = std::get_if<T>(p)) return *v;
        ThrowNotPrimitive(PrimitiveTypeOf<T>());
    }

    // "null", "Int32 5", "string \"abc\"", "object TestData.Map", "array of Int32".
    std::string Describe() const;

private:
    [[noreturn]] void ThrowNotPrimitive(PrimitiveType wanted) const;
    std::variant<std::monostate, PrimitiveValue, Node*> data_;
};

class Node {
public:
    virtual ~Node() = default;
    NodeKind Kind() const { return kind_; }
    // "string \"abc\"" (first 40 bytes), "object TestData.Map", "array of Int32".
    std::string Describe() const;

protected:
    explicit Node(NodeKind kind) : kind_(kind) {}

private:
    NodeKind kind_;
};

// A string object (UTF-8 bytes as stored; not validated, as .NET does not refuse bad UTF-8).
class StringNode final : public Node {
public:
    explicit StringNode(std::string t) : Node(NodeKind::String), text(std::move(t)) {}
    std::string text;
};

struct MemberInfo {
    std::string name;
    TypeSpec type;
    bool operator==(const MemberInfo&) const = default;
};

// Class metadata: full type name, library (empty for system classes, i.e. mscorlib types, which
// carry no library record) and the members in declared order. Shared by every object of the class
// read from one stream, as the stream itself shares it.
struct ClassLayout {
    std::string typeName;
    std::string library;
    std::vector<MemberInfo> members;

    // Index of the first member of that name, or -1.
    int IndexOf(std::string_view name) const;
    bool operator==(const ClassLayout&) const = default;
};

// A class object. `valueType` marks .NET value types (structs): they are written in place where
// they are used, never shared or referenced; all other objects are reference objects.
class ClassNode final : public Node {
public:
    // All members start null; members typed Primitive must be set before writing.
    ClassNode(std::shared_ptr<const ClassLayout> layout, bool valueType);

    const ClassLayout& Layout() const { return *layout_; }
    const std::shared_ptr<const ClassLayout>& SharedLayout() const { return layout_; }
    const std::string& TypeName() const { return layout_->typeName; }
    const std::string& Library() const { return layout_->library; }
    bool IsSystemClass() const { return layout_->library.empty(); }
    bool IsValueType() const { return valueType_; }

    std::size_t MemberCount() const { return values_.size(); }
    const MemberInfo& Member(std::size_t i) const { return layout_->members[i]; }
    const Value& ValueAt(std::size_t i) const { return values_[i]; }
    Value& ValueAt(std::size_t i) { return values_[i]; }

    // Building: appends a member (the layout is copied first if other objects share it).
    ClassNode& Add(std::string name, TypeSpec type, Value value);
    template <PrimitiveAlternative T>
    ClassNode& AddPrimitive(std::string name, T v) {
        return Add(std::move(name), TypeSpec::Primitive(PrimitiveTypeOf<T>()), Value(std::move(v)));
    }
    // A member typed String; null for a null string.
    ClassNode& AddString(std::string name, StringNode* s) { return Add(std::move(name), TypeSpec::String(), Value(s)); }
    // A member typed as the object's own class (Class, or SystemClass for a system class).
    ClassNode& AddObject(std::string name, ClassNode& object);
    // Replaces the value of an existing member; throws NrbfError if there is none of that name.
    void Set(std::string_view name, Value value);

    // Reading by name, with type checks. Every failure throws NrbfError naming the type and the
    // member ("TestData.Entity.level: expected Int32, found UInt64 2").
    const Value* Find(std::string_view name) const;
    const Value& Get(std::string_view name) const;
    template <PrimitiveAlternative T>
    const T& GetPrimitive(std::string_view name) const {
        const Value& v = Get(name);
        if (auto* p = v.Primitive())
            if (auto* t = std::get_if<T>(p)) return *t;
        ThrowMismatch(name, Name(PrimitiveTypeOf<T>()), v);
    }
    // Null when the member holds null.
    const std::string* GetString(std::string_view name) const;
    // Null when the member holds null; with expectedType set, the object's type must be that.
    const ClassNode* GetClass(std::string_view name, std::string_view expectedType = {}) const;
    const ArrayNode* GetArray(std::string_view name) const;

private:
    [[noreturn]] void ThrowMismatch(std::string_view member, std::string_view wanted, const Value& found) const;
    std::shared_ptr<const ClassLayout> layout_;
    // Non-null while layout_ is a copy this node made itself (so it may be extended in place).
    ClassLayout* ownedLayout_ = nullptr;
    std::vector<Value> values_;
    bool valueType_;
};

// An array of any shape. `elements` are in row-major order (last index fastest) and number the
// product of `lengths`; `lowerBounds` has one entry per dimension for the *Offset shapes and is
// empty otherwise. Elements of a Primitive element type are primitives of that type; all others
// are null or nodes. The constructor leaves `elements` empty; Graph::NewArray fills it.
class ArrayNode final : public Node {
public:
    ArrayNode(TypeSpec element, ArrayShape shape, std::vector<std::int32_t> lengths,
              std::vector<std::int32_t> lowerBounds);

    TypeSpec element;
    ArrayShape shape;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    std::vector<Value> elements;
};

}  // namespace engine::nrbf
