/*
 * Serializes a graph into one byte stream, breadth first from the root. Write hands a buffer to an
 * Emitter, whose Run puts out the header, drains a queue of objects and closes with MessageEnd. A
 * reference object gets its id when first met in a slot: a string is written on the spot, while a
 * class object or array is queued and a reference to its id stands in the slot. Value types are
 * instead written in place by recursion. Class objects and arrays are checked just before their
 * own record, so an error can arise midway.
 */
#include "engine/io/nrbf/NrbfWriter.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <unordered_map>

#include "engine/io/nrbf/NrbfBytes.h"
#include "engine/io/nrbf/NrbfTypeCheck.h"

namespace engine::nrbf {

namespace {

void Put(ByteWriter& out, RecordType t) { out.U8(static_cast<std::uint8_t>(t)); }

// Ids, libraries and metadata belong to a single stream and are never reset, so an Emitter serves
// one Run.
class Emitter {
public:
    Emitter(std::vector<std::uint8_t>& bytes, const WriteOptions& options) : out_(bytes), options_(options) {}

    void Run(const Graph& graph) {
        const Node* root = graph.Root();
        if (!root) throw NrbfError("graph has no root");
        ids_.reserve(graph.NodeCount());
        std::int32_t rootId = NewId();
        // Registered before anything is written, so that a member pointing back at the root
        // becomes a reference and not a second copy.
        ids_.emplace(root, rootId);
        Put(out_, RecordType::SerializedStreamHeader);
        out_.I32(rootId);
        out_.I32(-1);
        out_.I32(1);
        out_.I32(0);
        queue_.push_back(root);
        while (!queue_.empty()) {
            const Node* node = queue_.front();
            queue_.pop_front();
            // Nodes enter ids_ before they enter the queue, so at() finds them. Depth restarts at
            // 0 for each queued node because it counts nested value types, not the distance from
            // the root.
            WriteNode(*node, ids_.at(node), 0);
        }
        Put(out_, RecordType::MessageEnd);
    }

private:
    std::int32_t NewId() {
        // Objects, inline value types and libraries all draw from this counter. It stops at 2^31-1
        // because one more step would overflow the signed integer.
        if (counter_ == std::numeric_limits<std::int32_t>::max()) throw NrbfError("graph has more objects than ids");
        // The first id is 1, which leaves 0 free to mean "none" in MetadataId.
        return ++counter_;
    }

    // The first use of a name writes a BinaryLibrary record as a side effect, so this must be
    // called before a record is begun, not between its fields.
    std::int32_t LibraryId(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        std::int32_t id = NewId();
        libraries_.emplace(name, id);
        Put(out_, RecordType::BinaryLibrary);
        out_.I32(id);
        out_.String(name);
        return id;
    }

    void WriteNode(const Node& node, std::int32_t id, std::size_t depth) {
        switch (node.Kind()) {
            // Only a root string arrives here, since WriteNodeValue writes other strings where
            // they are met.
            case NodeKind::String: WriteString(static_cast<const StringNode&>(node), id); break;
            case NodeKind::Class: WriteClass(static_cast<const ClassNode&>(node), id, depth); break;
            case NodeKind::Array: WriteArray(static_cast<const ArrayNode&>(node), id, depth); break;
        }
    }

    void WriteString(const StringNode& node, std::int32_t id) {
        Put(out_, RecordType::BinaryObjectString);
        out_.I32(id);
        out_.String(node.text);
    }

    // Id of an earlier object whose metadata this layout repeats, or 0.
    std::int32_t MetadataId(const ClassLayout& layout) const {
        // One type name can have several layouts, for instance when two objects were built with
        // different members, so the candidates are compared in full unless the pointers already
        // match.
        auto it = metadata_.find(layout.typeName);
        if (it == metadata_.end()) return 0;
        for (auto [known, id] : it->second)
            if (known == &layout || *known == layout) return id;
        return 0;
    }

    void WriteClass(const ClassNode& node, std::int32_t id, std::size_t depth) {
        // Must come first: WriteValue dereferences the primitive of a Primitive slot without a
        // test and relies on this check to have refused a null there.
        if (std::string problem = CheckClass(node); !problem.empty())
            throw NrbfError("object " + node.TypeName() + ": " + problem);
        const ClassLayout& layout = node.Layout();
        // The id may be negative, when the layout was first written for an inline value type; any
        // nonzero id counts as found.
        if (std::int32_t metadataId = MetadataId(layout)) {
            Put(out_, RecordType::ClassWithId);
            out_.I32(id);
            out_.I32(metadataId);
        } else {
            WriteClassHeader(layout, id);
            // Recorded before the member values go out, so a value type of the same layout nested
            // in them can already refer to this header.
            metadata_[layout.typeName].emplace_back(&layout, id);
        }
        for (std::size_t i = 0; i < node.MemberCount(); ++i) WriteValue(layout.members[i].type, node.ValueAt(i), depth);
    }

    void WriteClassHeader(const ClassLayout& layout, std::int32_t id) {
        bool system = layout.library.empty();
        // Libraries go out before the record that names them: the class's own, then its members'.
        std::int32_t libraryId = system ? 0 : LibraryId(layout.library);
        // Runs parallel to the members. The ids are collected up front because LibraryId may write
        // a record; the 0 for other types is not written, as WriteTypeInfo uses the id for Class
        // alone.
        std::vector<std::int32_t> memberLibraries;
        for (const MemberInfo& m : layout.members)
            memberLibraries.push_back(m.type.binary == BinaryType::Class ? LibraryId(m.type.library) : 0);
        Put(out_, system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        out_.I32(id);
        out_.String(layout.typeName);
        out_.I32(static_cast<std::int32_t>(layout.members.size()));
        // The description goes out in columns, not member by member. For a: Int32 and b: String
        // that is both names, then both type bytes, then the primitive code of a; b has no further
        // information.
        for (const MemberInfo& m : layout.members) out_.String(m.name);
        for (const MemberInfo& m : layout.members) out_.U8(static_cast<std::uint8_t>(m.type.binary));
        for (std::size_t i = 0; i < layout.members.size(); ++i)
            WriteTypeInfo(layout.members[i].type, memberLibraries[i]);
        // A system class has no such field, and the record type chosen above tells the reader so.
        if (!system) out_.I32(libraryId);
    }

    void WriteTypeInfo(const TypeSpec& t, std::int32_t libraryId) {
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: out_.U8(static_cast<std::uint8_t>(t.primitive)); break;
            case BinaryType::SystemClass: out_.String(t.className); break;
            case BinaryType::Class:
                out_.String(t.className);
                out_.I32(libraryId);
                break;
            // Object, String and the arrays of those two are fully told by the type byte.
            default: break;
        }
    }

    void WritePrimitive(const PrimitiveValue& v) {
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // Signed values keep their bit pattern, so an Int16 of -1 goes out as 0xFFFF, and
                // floats are copied bit for bit. A DateTime packs its kind into the top two bits
                // above the ticks: kind 2 with 5 ticks gives 0x8000000000000005, which needs the
                // ticks to fit in 62 bits. The last branch takes TimeSpan.
                if constexpr (std::is_same_v<T, bool>)
                    out_.U8(x ? 1 : 0);
                else if constexpr (std::is_same_v<T, std::uint8_t>)
                    out_.U8(x);
                else if constexpr (std::is_same_v<T, std::int8_t>)
                    out_.U8(static_cast<std::uint8_t>(x));
                else if constexpr (std::is_same_v<T, Char>)
                    out_.Char(x.unit);
                else if constexpr (std::is_same_v<T, std::int16_t>)
                    out_.U16(static_cast<std::uint16_t>(x));
                else if constexpr (std::is_same_v<T, std::uint16_t>)
                    out_.U16(x);
                else if constexpr (std::is_same_v<T, std::int32_t>)
                    out_.I32(x);
                else if constexpr (std::is_same_v<T, std::uint32_t>)
                    out_.U32(x);
                else if constexpr (std::is_same_v<T, std::int64_t>)
                    out_.I64(x);
                else if constexpr (std::is_same_v<T, std::uint64_t>)
                    out_.U64(x);
                else if constexpr (std::is_same_v<T, float>)
                    out_.U32(std::bit_cast<std::uint32_t>(x));
                else if constexpr (std::is_same_v<T, double>)
                    out_.U64(std::bit_cast<std::uint64_t>(x));
                else if constexpr (std::is_same_v<T, Decimal>)
                    out_.String(x.text);
                else if constexpr (std::is_same_v<T, DateTime>)
                    out_.U64(static_cast<std::uint64_t>(x.ticks) | (static_cast<std::uint64_t>(x.kind) << 62));
                else
                    out_.I64(x.ticks);
            },
            v);
    }

    // A value in a slot of the given declared type (already checked against it).
    void WriteValue(const TypeSpec& type, const Value& value, std::size_t depth) {
        // The declared type already names the primitive, so the bare bytes suffice and no record
        // type precedes them.
        if (type.binary == BinaryType::Primitive) {
            WritePrimitive(*value.Primitive());
        } else if (value.IsNull()) {
            Put(out_, RecordType::ObjectNull);
        } else if (auto* p = value.Primitive()) {
            // The slot's declared type, such as Object, does not tell which primitive this is, so
            // its code travels with the value.
            Put(out_, RecordType::MemberPrimitiveTyped);
            out_.U8(static_cast<std::uint8_t>(TypeOf(*p)));
            WritePrimitive(*p);
        } else {
            WriteNodeValue(*value.GetNode(), depth);
        }
    }

    void WriteNodeValue(const Node& node, std::size_t depth) {
        // Covers objects already written as well as those still waiting in the queue, which is
        // what lets cycles end.
        if (auto known = ids_.find(&node); known != ids_.end()) {
            Put(out_, RecordType::MemberReference);
            out_.I32(known->second);
            return;
        }
        // Tested before an id is registered: a value type stays out of ids_, so its next use is
        // another copy and not a reference.
        if (node.Kind() == NodeKind::Class && static_cast<const ClassNode&>(node).IsValueType()) {
            WriteInline(static_cast<const ClassNode&>(node), depth);
            return;
        }
        std::int32_t id = NewId();
        ids_.emplace(&node, id);
        if (node.Kind() == NodeKind::String) {
            WriteString(static_cast<const StringNode&>(node), id);
            return;
        }
        // Writing later instead of recursing keeps the stack flat: a long linked list costs queue
        // entries, not nested calls. The reference below may therefore name an id whose record
        // comes later in the stream.
        queue_.push_back(&node);
        Put(out_, RecordType::MemberReference);
        out_.I32(id);
    }

    // A value type has no identity of its own: it is copied in place each time it is used.
    void WriteInline(const ClassNode& node, std::size_t depth) {
        // With maxDepth 2, a value type inside a value type inside a queued object is accepted,
        // and a third level throws.
        if (depth + 1 > options_.maxDepth)
            throw NrbfError("value types nested deeper than " + std::to_string(options_.maxDepth));
        // The list holds just the chain now being written, so using one node in two sibling
        // members is fine, while meeting it inside itself would recurse without a natural end.
        if (std::find(inline_.begin(), inline_.end(), &node) != inline_.end())
            throw NrbfError("value type " + node.TypeName() + " contains itself");
        inline_.push_back(&node);
        // The id is negated and not entered in ids_, so no member reference leads to it; a later
        // ClassWithId record may still name it for its metadata.
        WriteClass(node, -NewId(), depth + 1);
        inline_.pop_back();
    }

    void WriteArray(const ArrayNode& node, std::int32_t id, std::size_t depth) {
        if (std::string problem = CheckArray(node); !problem.empty()) throw NrbfError("array: " + problem);
        const TypeSpec& element = node.element;
        // The cast cannot lose anything, as CheckArray has limited the element count to 2^31-1.
        auto length = static_cast<std::int32_t>(node.elements.size());
        // One-dimensional arrays of primitives, objects or strings have compact records without
        // shape or rank. Other arrays, including a Single array of a class, take the general
        // BinaryArray form below.
        if (node.shape == ArrayShape::Single && element.binary == BinaryType::Primitive) {
            Put(out_, RecordType::ArraySinglePrimitive);
            out_.I32(id);
            out_.I32(length);
            out_.U8(static_cast<std::uint8_t>(element.primitive));
            for (const Value& v : node.elements) WritePrimitive(*v.Primitive());
            return;
        }
        if (node.shape == ArrayShape::Single &&
            (element.binary == BinaryType::Object || element.binary == BinaryType::String)) {
            Put(out_,
                element.binary == BinaryType::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
            out_.I32(id);
            out_.I32(length);
            WriteElements(node, depth);
            return;
        }
        // Fetched before the array record starts, because a new library writes a record of its
        // own.
        std::int32_t libraryId = element.binary == BinaryType::Class ? LibraryId(element.library) : 0;
        Put(out_, RecordType::BinaryArray);
        out_.I32(id);
        out_.U8(static_cast<std::uint8_t>(node.shape));
        // The rank precedes the lengths: a 2 by 3 array writes 2, then 2 and 3.
        out_.I32(static_cast<std::int32_t>(node.lengths.size()));
        for (std::int32_t len : node.lengths) out_.I32(len);
        // Writes nothing for shapes without offsets, whose list of bounds is empty.
        for (std::int32_t bound : node.lowerBounds) out_.I32(bound);
        out_.U8(static_cast<std::uint8_t>(element.binary));
        WriteTypeInfo(element, libraryId);
        if (element.binary == BinaryType::Primitive) {
            for (const Value& v : node.elements) WritePrimitive(*v.Primitive());
            return;
        }
        WriteElements(node, depth);
    }

    void WriteElements(const ArrayNode& node, std::size_t depth) {
        const std::vector<Value>& elements = node.elements;
        // The header has no increment because the body steps by one element or by a whole run of
        // nulls.
        for (std::size_t i = 0; i < elements.size();) {
            if (!elements[i].IsNull()) {
                WriteValue(node.element, elements[i], depth);
                ++i;
                continue;
            }
            std::size_t run = 1;
            while (i + run < elements.size() && elements[i + run].IsNull()) ++run;
            if (run == 1) {
                Put(out_, RecordType::ObjectNull);
            } else if (run < 256) {
                Put(out_, RecordType::ObjectNullMultiple256);
                // The count has one byte here, so 255 nulls still fit, while a run of 300 takes
                // the 32-bit form below.
                out_.U8(static_cast<std::uint8_t>(run));
            } else {
                Put(out_, RecordType::ObjectNullMultiple);
                out_.I32(static_cast<std::int32_t>(run));
            }
            i += run;
        }
    }

    ByteWriter out_;
    // Held by reference, so the options must outlive the Emitter; in Write both last until the
    // call is done.
    const WriteOptions& options_;
    std::int32_t counter_ = 0;
    std::unordered_map<const Node*, std::int32_t> ids_;
    std::deque<const Node*> queue_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    // The layout pointers are borrowed from the graph's nodes, which must stay unchanged while the
    // stream is written.
    std::unordered_map<std::string, std::vector<std::pair<const ClassLayout*, std::int32_t>>> metadata_;
    std::vector<const ClassNode*> inline_;
};

}  // namespace

// The buffer is local, so when a check throws midway the caller gets the exception and no partial
// stream.
std::vector<std::uint8_t> Write(const Graph& graph, const WriteOptions& options) {
    std::vector<std::uint8_t> bytes;
    Emitter(bytes, options).Run(graph);
    return bytes;
}

}  // namespace engine::nrbf
