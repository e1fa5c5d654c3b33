#pragma once
// The platform's generic list (System.Collections.Generic.List`1) as streams hold it: a system
// class of that name with the element type as generic argument and three members, `_items` (an
// array whose length is the list's capacity, so it may be longer than the list), `_size` (Int32,
// the element count) and `_version` (Int32, bumped by every change).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/io/nrbf/NrbfGraph.h"

namespace engine::nrbf {

inline constexpr std::string_view kListGeneric = "System.Collections.Generic.List`1";

// The list's full type name for an element type: Class names its library, every other type
// (system classes, primitives, String, Object) is a system type from the core library.
std::string ListTypeName(const TypeSpec& element);

struct ListOptions {
    // Length of `_items`; negative means what List<T>.Add grows to: 0 for an empty list, else the
    // smallest 4 * 2^k that holds the items.
    std::int32_t capacity = -1;
    // Negative means one change per item added: the item count.
    std::int32_t version = -1;
};

// Builds a list object holding `items`, each fitting `element` (checked when written). The
// unused slots are null, or zero for a primitive element type. Throws NrbfError when the
// capacity is smaller than the item count.
ClassNode& MakeList(Graph& graph, const TypeSpec& element, std::span<const Value> items,
                    const ListOptions& options = {});

struct ListView {
    const ClassNode* list = nullptr;
    const ArrayNode* items = nullptr;
    std::int32_t size = 0;
    std::int32_t version = 0;
    // The list's elements: the first `size` slots of `_items`.
    std::span<const Value> Elements() const { return {items->elements.data(), static_cast<std::size_t>(size)}; }
};

// Reads a list object. Throws NrbfError unless it is a List`1 (of `elementType` when that is not
// empty: the generic argument's full type name, e.g. "System.Int32") with a single-dimension
// `_items` array and 0 <= `_size` <= its length.
ListView ReadList(const ClassNode& list, std::string_view elementType = {});

}  // namespace engine::nrbf
