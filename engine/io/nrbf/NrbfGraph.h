#pragma once
// An object graph: owns every node and names the root. Nodes live as long as the Graph and never
// move, so Values pointing at them stay valid; the Graph is movable, not copyable.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/nrbf/NrbfValue.h"

namespace engine::nrbf {

class Graph {
public:
    Graph() = default;
    Graph(Graph&&) noexcept = default;
    Graph& operator=(Graph&&) noexcept = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    StringNode& NewString(std::string text) { return Make<StringNode>(std::move(text)); }
    // A reference object with no members yet; an empty library makes it a system class.
    ClassNode& NewClass(std::string typeName, std::string library = {});
    // A value type (struct), written in place wherever it is used.
    ClassNode& NewStruct(std::string typeName, std::string library = {});
    ClassNode& NewClass(std::shared_ptr<const ClassLayout> layout, bool valueType = false) {
        return Make<ClassNode>(std::move(layout), valueType);
    }
    // A zero-based single-dimension array of `length` elements, zero for a Primitive element type
    // and null otherwise.
    ArrayNode& NewArray(TypeSpec element, std::int32_t length);
    // Any shape; elements filled as above. Throws NrbfError when lengths do not fit the shape.
    ArrayNode& NewArray(TypeSpec element, ArrayShape shape, std::vector<std::int32_t> lengths,
                        std::vector<std::int32_t> lowerBounds = {});

    // Takes ownership of a new node of any kind.
    template <class N, class... A>
    N& Make(A&&... args) {
        auto node = std::make_unique<N>(std::forward<A>(args)...);
        N& ref = *node;
        nodes_.push_back(std::move(node));
        return ref;
    }

    Node* Root() const { return root_; }
    void SetRoot(Node* node) { root_ = node; }
    void SetRoot(Node& node) { root_ = &node; }
    // The root as a class object of that type; throws NrbfError otherwise.
    const ClassNode& RootClass(std::string_view expectedType) const;

    std::size_t NodeCount() const { return nodes_.size(); }
    const Node& NodeAt(std::size_t i) const { return *nodes_[i]; }

private:
    std::vector<std::unique_ptr<Node>> nodes_;
    Node* root_ = nullptr;
};

// Compares the parts of two graphs reachable from their roots: same shape, same values (floats by
// bit pattern), same types and layouts, and the same sharing (a node shared in one is shared in
// the other). Returns an empty string when they match, else where the first difference is.
std::string Difference(const Graph& a, const Graph& b);

}  // namespace engine::nrbf
