/*
 * Builds nodes for a graph and decides whether two graphs are equivalent. The factory functions
 * prepare a layout or a checked shape and hand it to Make, which stores the node in the graph.
 * Difference starts a Comparer at the two roots; Link pairs nodes and queues them, and
 * CompareNodes takes pairs off the queue and links whatever they point at, until the queue is
 * empty or a mismatch is described.
 */
#include "engine/io/nrbf/NrbfGraph.h"

#include <deque>
#include <unordered_map>

#include "engine/io/nrbf/NrbfTypeCheck.h"

namespace engine::nrbf {

ClassNode& Graph::NewClass(std::string typeName, std::string library) {
    auto layout = std::make_shared<ClassLayout>();
    layout->typeName = std::move(typeName);
    layout->library = std::move(library);
    return Make<ClassNode>(std::move(layout), false);
}

// Differs from NewClass in the final flag alone, which marks the node as a value type; Difference
// treats that flag as part of the node.
ClassNode& Graph::NewStruct(std::string typeName, std::string library) {
    auto layout = std::make_shared<ClassLayout>();
    layout->typeName = std::move(typeName);
    layout->library = std::move(library);
    return Make<ClassNode>(std::move(layout), true);
}

ArrayNode& Graph::NewArray(TypeSpec element, std::int32_t length) {
    // The braces make a one-entry length list, and the lower bounds stay empty by default, so the
    // general overload does all the checking.
    return NewArray(std::move(element), ArrayShape::Single, {length});
}

ArrayNode& Graph::NewArray(TypeSpec element, ArrayShape shape, std::vector<std::int32_t> lengths,
                           std::vector<std::int32_t> lowerBounds) {
    // Checked before anything is allocated, so a bad length never reaches the fill below.
    std::size_t count = 0;
    // Also sets count, the number of slots to fill. The type is checked only if the shape passed,
    // so the message names one problem.
    std::string problem = CheckArrayShape(shape, lengths, lowerBounds, count);
    if (problem.empty()) problem = CheckTypeSpec(element);
    if (!problem.empty()) throw NrbfError("cannot make array: " + problem);
    ArrayNode& node = Make<ArrayNode>(std::move(element), shape, std::move(lengths), std::move(lowerBounds));
    // Primitive slots need a typed zero, since a null there would not be a value of the element
    // type.
    Value fill = node.element.binary == BinaryType::Primitive ? Value(ZeroOf(node.element.primitive)) : Value();
    node.elements.assign(count, fill);
    return node;
}

const ClassNode& Graph::RootClass(std::string_view expectedType) const {
    Value root(root_);
    // The cast gives null when the root is not a class object, so the type name is read only after
    // that test.
    ClassNode* c = root.AsClass();
    if (!c || c->TypeName() != expectedType)
        throw NrbfError("root is " + root.Describe() + ", expected object " + std::string(expectedType));
    return *c;
}

namespace {

// Breadth-first comparison driven by a queue instead of recursion, so long chains of objects do
// not use up the call stack. One instance serves one Run, since the pairings are kept.
class Comparer {
public:
    std::string Run(const Node* a, const Node* b) {
        if (std::string d = Link(a, b, "root"); !d.empty()) return d;
        while (!work_.empty()) {
            auto [x, y] = work_.front();
            work_.pop_front();
            if (std::string d = CompareNodes(*x, *y); !d.empty()) return d;
        }
        return {};
    }

private:
    // Pairs a with b, or confirms an earlier pairing. If one graph uses X twice where the other
    // has Y1 and Y2, X is paired with Y1 first and meeting Y2 reports a sharing difference.
    // Contents are not compared here; a new pair is queued exactly once, which also makes cycles
    // end.
    std::string Link(const Node* a, const Node* b, const std::string& where) {
        auto ia = ab_.find(a);
        auto ib = ba_.find(b);
        // Both directions are looked up, because two nodes of a matched with a single node of b
        // would go unnoticed in ab_ alone.
        if (ia != ab_.end() || ib != ba_.end()) {
            if (ia != ab_.end() && ia->second == b) return {};
            return where + ": sharing differs";
        }
        ab_.emplace(a, b);
        ba_.emplace(b, a);
        work_.emplace_back(a, b);
        return {};
    }

    // Nodes are passed to Link, so a success here means no more than that the pairing is
    // consistent; their contents are compared later from the queue.
    std::string CompareValues(const Value& a, const Value& b, const std::string& where) {
        if (a.IsNull() && b.IsNull()) return {};
        if (a.IsPrimitive() && b.IsPrimitive() && SameBits(*a.Primitive(), *b.Primitive())) return {};
        if (a.IsNode() && b.IsNode()) return Link(a.GetNode(), b.GetNode(), where);
        return where + ": " + a.Describe() + " vs " + b.Describe();
    }

    std::string CompareNodes(const Node& a, const Node& b) {
        std::string where = a.Describe();
        // The static casts below rely on both nodes being of the same kind.
        if (a.Kind() != b.Kind()) return where + " vs " + b.Describe();
        if (a.Kind() == NodeKind::String) {
            if (static_cast<const StringNode&>(a).text != static_cast<const StringNode&>(b).text)
                return where + " vs " + b.Describe();
            return {};
        }
        if (a.Kind() == NodeKind::Class) {
            auto& ca = static_cast<const ClassNode&>(a);
            auto& cb = static_cast<const ClassNode&>(b);
            // Equal layouts come first because the loop indexes both nodes by the member count of
            // ca.
            if (!(ca.Layout() == cb.Layout())) return where + ": class metadata differs";
            if (ca.IsValueType() != cb.IsValueType()) return where + ": value-type flag differs";
            for (std::size_t i = 0; i < ca.MemberCount(); ++i) {
                std::string d = CompareValues(ca.ValueAt(i), cb.ValueAt(i), where + "." + ca.Member(i).name);
                if (!d.empty()) return d;
            }
            return {};
        }
        auto& aa = static_cast<const ArrayNode&>(a);
        auto& ab = static_cast<const ArrayNode&>(b);
        // The element counts are compared too, so the loop can index both arrays by the size of
        // one.
        if (!(aa.element == ab.element) || aa.shape != ab.shape || aa.lengths != ab.lengths ||
            aa.lowerBounds != ab.lowerBounds || aa.elements.size() != ab.elements.size())
            return where + ": array shape or element type differs";
        for (std::size_t i = 0; i < aa.elements.size(); ++i) {
            std::string d = CompareValues(aa.elements[i], ab.elements[i], where + "[" + std::to_string(i) + "]");
            if (!d.empty()) return d;
        }
        return {};
    }

    std::unordered_map<const Node*, const Node*> ab_;
    std::unordered_map<const Node*, const Node*> ba_;
    std::deque<std::pair<const Node*, const Node*>> work_;
};

}  // namespace

std::string Difference(const Graph& a, const Graph& b) {
    // Two graphs without roots count as equal: both pointers are null, so the comparison yields
    // the empty string.
    if (!a.Root() || !b.Root()) return a.Root() == b.Root() ? "" : "only one graph has a root";
    return Comparer().Run(a.Root(), b.Root());
}

}  // namespace engine::nrbf
