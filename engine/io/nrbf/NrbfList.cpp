/*
 * Builds generic list objects in a graph and reads them back as views. PartsOf maps an element
 * type to the names and array type that both the list's type name and its `_items` member depend
 * on. MakeList checks its input, creates the backing array, then the list object around it.
 * ReadList goes the other way, checking the type name, the array and the size before it returns a
 * view that points into the graph and copies no elements.
 */
#include "engine/io/nrbf/NrbfList.h"

#include <algorithm>

#include "engine/io/nrbf/NrbfTypeName.h"

namespace engine::nrbf {

namespace {

// The generic argument's name and assembly, and the type of the `_items` member.
struct ListParts {
    std::string argument;
    std::string library;
    TypeSpec itemsType;
};

// Derives the argument name, its assembly and the array type together so that they agree. A Class
// element named Game.Item gives an `_items` type of Game.Item[] in the same library. Element types
// that are arrays themselves are refused.
ListParts PartsOf(const TypeSpec& element) {
    std::string core(kCoreLibrary);
    switch (element.binary) {
        case BinaryType::Class:
            return {element.className, element.library, TypeSpec::Class(element.className + "[]", element.library)};
        case BinaryType::SystemClass: return {element.className, core, TypeSpec::SystemClass(element.className + "[]")};
        case BinaryType::Primitive:
            return {std::string(SystemTypeName(element.primitive)), core, TypeSpec::PrimitiveArray(element.primitive)};
        case BinaryType::String:
            return {std::string(SystemTypeName(PrimitiveType::String)), core, TypeSpec::StringArray()};
        case BinaryType::Object: return {"System.Object", core, TypeSpec::ObjectArray()};
        default:
            throw NrbfError("list element type " + element.Describe() +
                            " is an array type; nest lists of arrays by hand");
    }
}

// Five items give 4, then 8. An empty list stays at 0 instead of starting at 4.
std::int32_t GrownCapacity(std::size_t count) {
    if (count == 0) return 0;
    std::size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    // Doubling can reach 2^31 for the largest counts, which does not fit Int32, so the result is
    // capped at the same limit MakeList puts on the item count.
    return static_cast<std::int32_t>(std::min<std::size_t>(capacity, 0x7FFFFFC7));
}

}  // namespace

std::string ListTypeName(const TypeSpec& element) {
    ListParts parts = PartsOf(element);
    return GenericTypeName(kListGeneric, parts.argument, parts.library);
}

// All checks made here, PartsOf included, come before the first node is created, so a refused list
// adds nothing to the graph. With default options, five items give eight slots, `_size` 5 and
// `_version` 5.
ClassNode& MakeList(Graph& graph, const TypeSpec& element, std::span<const Value> items, const ListOptions& options) {
    // Bounding the count first keeps the cast to Int32 below exact.
    if (items.size() > 0x7FFFFFC7u) throw NrbfError("list too long");
    auto size = static_cast<std::int32_t>(items.size());
    std::int32_t capacity = options.capacity < 0 ? GrownCapacity(items.size()) : options.capacity;
    if (capacity < size)
        throw NrbfError("list capacity " + std::to_string(capacity) + " below its size " + std::to_string(size));
    ListParts parts = PartsOf(element);
    // NewArray fills every slot with null or zero, so the slots after the copied items already
    // hold what unused capacity should hold.
    ArrayNode& array = graph.NewArray(element, capacity);
    std::copy(items.begin(), items.end(), array.elements.begin());
    ClassNode& list = graph.NewClass(GenericTypeName(kListGeneric, parts.argument, parts.library));
    list.Add("_items", parts.itemsType, Value(array));
    list.AddPrimitive("_size", size);
    list.AddPrimitive("_version", options.version < 0 ? size : options.version);
    return list;
}

ListView ReadList(const ClassNode& list, std::string_view elementType) {
    std::string argument;
    std::string library;
    // Fills argument and library from the type name; only the argument is compared below, so the
    // assembly does not affect the match.
    if (!ParseGenericTypeName(list.TypeName(), kListGeneric, argument, library))
        throw NrbfError(list.TypeName() + " is not a generic list");
    if (!elementType.empty() && argument != elementType)
        throw NrbfError("expected a list of " + std::string(elementType) + ", found a list of " + argument);
    ListView view;
    // The view keeps plain pointers, so it must not outlive the graph that owns the list.
    view.list = &list;
    view.items = list.GetArray("_items");
    if (!view.items) throw NrbfError(list.TypeName() + "._items is null");
    if (view.items->shape != ArrayShape::Single)
        throw NrbfError(list.TypeName() + "._items is not a single-dimension array");
    view.size = list.GetPrimitive<std::int32_t>("_size");
    view.version = list.GetPrimitive<std::int32_t>("_version");
    // The negative test runs first, since a negative size cast to size_t would turn into a huge
    // number. Elements() depends on this range check to stay inside the array.
    if (view.size < 0 || static_cast<std::size_t>(view.size) > view.items->elements.size())
        throw NrbfError(list.TypeName() + "._size " + std::to_string(view.size) + " outside its capacity " +
                        std::to_string(view.items->elements.size()));
    return view;
}

}  // namespace engine::nrbf
