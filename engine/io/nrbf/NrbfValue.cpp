/*
 * Implements the node and value model: narrowing a value to a node kind, describing it for
 * messages, and building or reading class objects by member name. A ClassNode keeps names and
 * types in a layout that may be shared and its values in a vector of its own, matched by index.
 * Lookups by name go through ClassLayout::IndexOf, and the typed getters build on Get, turning a
 * wrong kind into an NrbfError worded by Describe. Declared types are not enforced while building.
 */
#include "engine/io/nrbf/NrbfValue.h"

namespace engine::nrbf {

std::string TypeSpec::Describe() const {
    switch (binary) {
        case BinaryType::Primitive: return std::string(Name(primitive));
        case BinaryType::PrimitiveArray: return "PrimitiveArray " + std::string(Name(primitive));
        case BinaryType::SystemClass: return "SystemClass " + className;
        case BinaryType::Class: return "Class " + className;
        // The remaining binary types carry no extra data, so their own name says it all.
        default: return std::string(Name(binary));
    }
}

StringNode* Value::AsString() const {
    Node* n = GetNode();
    // The cast relies on each node class passing its own kind to the Node constructor, where it
    // stays fixed.
    return n && n->Kind() == NodeKind::String ? static_cast<StringNode*>(n) : nullptr;
}

ClassNode* Value::AsClass() const {
    Node* n = GetNode();
    return n && n->Kind() == NodeKind::Class ? static_cast<ClassNode*>(n) : nullptr;
}

ArrayNode* Value::AsArray() const {
    Node* n = GetNode();
    return n && n->Kind() == NodeKind::Array ? static_cast<ArrayNode*>(n) : nullptr;
}

std::string Value::Describe() const {
    if (IsNull()) return "null";
    // The qualifier is needed because the member Describe hides the namespace function of that
    // name.
    if (auto* p = Primitive()) return nrbf::Describe(*p);
    return GetNode()->Describe();
}

std::string Node::Describe() const {
    switch (kind_) {
        case NodeKind::String: {
            const std::string& text = static_cast<const StringNode*>(this)->text;
            constexpr std::size_t kShown = 40;
            // A text of 40 bytes is shown whole; one of 41 is cut to 40 and gets the dots.
            return "string \"" + text.substr(0, kShown) + (text.size() > kShown ? "...\"" : "\"");
        }
        case NodeKind::Class: return "object " + static_cast<const ClassNode*>(this)->TypeName();
        case NodeKind::Array: return "array of " + static_cast<const ArrayNode*>(this)->element.Describe();
    }
    return "node";
}

void Value::ThrowNotPrimitive(PrimitiveType wanted) const {
    // As<std::int32_t>() on a null value reports "expected Int32, found null".
    throw NrbfError("expected " + std::string(Name(wanted)) + ", found " + Describe());
}

int ClassLayout::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].name == name) return static_cast<int>(i);
    return -1;
}

// The value count is read from layout_, not from the parameter, which has been moved from by then;
// this depends on layout_ being declared before values_. The layout pointer must not be null.
ClassNode::ClassNode(std::shared_ptr<const ClassLayout> layout, bool valueType)
    : Node(NodeKind::Class), layout_(std::move(layout)), values_(layout_->members.size()), valueType_(valueType) {}

ClassNode& ClassNode::Add(std::string name, TypeSpec type, Value value) {
    // Copy on write: objects read from one stream share their class's layout, and a layout handed
    // in by the caller may be shared elsewhere. Once the copy is this node's alone it is extended
    // in place, so building a class member by member stays linear.
    if (!ownedLayout_ || layout_.use_count() > 1) {
        auto copy = std::make_shared<ClassLayout>(*layout_);
        // Same object as layout_ but writable, since layout_ sees it as const. If SharedLayout
        // later hands that layout out, the use count rises and the next Add copies again.
        ownedLayout_ = copy.get();
        layout_ = std::move(copy);
    }
    // Both vectors grow together, because Member(i) and ValueAt(i) must speak of the same member.
    ownedLayout_->members.push_back({std::move(name), std::move(type)});
    values_.push_back(std::move(value));
    return *this;
}

ClassNode& ClassNode::AddObject(std::string name, ClassNode& object) {
    TypeSpec type = object.IsSystemClass() ? TypeSpec::SystemClass(object.TypeName())
                                           : TypeSpec::Class(object.TypeName(), object.Library());
    return Add(std::move(name), std::move(type), Value(object));
}

// The value is not compared with the member's declared type here; a misfit surfaces when the
// writer runs CheckClass.
void ClassNode::Set(std::string_view name, Value value) {
    int i = layout_->IndexOf(name);
    if (i < 0) throw NrbfError(TypeName() + " has no member '" + std::string(name) + "'");
    values_[static_cast<std::size_t>(i)] = value;
}

// The pointer leads into values_, so a later Add may invalidate it.
const Value* ClassNode::Find(std::string_view name) const {
    int i = layout_->IndexOf(name);
    return i < 0 ? nullptr : &values_[static_cast<std::size_t>(i)];
}

const Value& ClassNode::Get(std::string_view name) const {
    if (const Value* v = Find(name)) return *v;
    throw NrbfError(TypeName() + " has no member '" + std::string(name) + "'");
}

const std::string* ClassNode::GetString(std::string_view name) const {
    const Value& v = Get(name);
    if (v.IsNull()) return nullptr;
    if (auto* s = v.AsString()) return &s->text;
    // ThrowMismatch never returns, which is why no return statement follows.
    ThrowMismatch(name, "string", v);
}

const ClassNode* ClassNode::GetClass(std::string_view name, std::string_view expectedType) const {
    const Value& v = Get(name);
    if (v.IsNull()) return nullptr;
    auto* c = v.AsClass();
    if (!c) ThrowMismatch(name, expectedType.empty() ? "an object" : expectedType, v);
    // The match is on the exact type name; the library is not compared.
    if (!expectedType.empty() && c->TypeName() != expectedType) ThrowMismatch(name, expectedType, v);
    return c;
}

const ArrayNode* ClassNode::GetArray(std::string_view name) const {
    const Value& v = Get(name);
    if (v.IsNull()) return nullptr;
    if (auto* a = v.AsArray()) return a;
    ThrowMismatch(name, "an array", v);
}

void ClassNode::ThrowMismatch(std::string_view member, std::string_view wanted, const Value& found) const {
    throw NrbfError(TypeName() + "." + std::string(member) + ": expected " + std::string(wanted) + ", found " +
                    found.Describe());
}

// Lengths and bounds are stored as given; CheckArray compares them with the elements before the
// array is written.
ArrayNode::ArrayNode(TypeSpec elementType, ArrayShape arrayShape, std::vector<std::int32_t> arrayLengths,
                     std::vector<std::int32_t> arrayLowerBounds)
    : Node(NodeKind::Array),
      element(std::move(elementType)),
      shape(arrayShape),
      lengths(std::move(arrayLengths)),
      lowerBounds(std::move(arrayLowerBounds)) {}

}  // namespace engine::nrbf
