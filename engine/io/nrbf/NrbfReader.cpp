/*
 * Parses a byte stream into a Graph in one forward pass, followed by two passes over the result.
 * Run reads the header and the top-level records; ReadObject and ReadValueRecord call each other
 * for objects nested in members and elements. Objects are registered by id, and references to ids
 * not yet seen are kept as fixups. After the end record the fixups are filled in, then the
 * record-valued slots are checked against their declared types, and the root is looked up last but
 * one, before that check.
 */
#include "engine/io/nrbf/NrbfReader.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/io/nrbf/NrbfBytes.h"
#include "engine/io/nrbf/NrbfTypeCheck.h"

namespace engine::nrbf {

namespace {

// Fewest stream bytes one raw element of the type takes; used to bound array lengths by the
// bytes left before anything is allocated.
std::size_t MinSize(PrimitiveType t) {
    // Variable-length types such as Char and Decimal fall to the default of 1, which keeps the
    // figure a lower bound.
    switch (t) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::DateTime:
        case PrimitiveType::TimeSpan: return 8;
        default: return 1;
    }
}

std::string RecordName(std::uint8_t code) {
    std::string_view name = Name(static_cast<RecordType>(code));
    if (name == "?") return "unknown record type " + std::to_string(code);
    return std::string(name) + " record";
}

// Serves a single Run: the id tables, fixups and counters are not reset, and the graph is moved
// out at the end. The options are held by reference and must live until Run returns.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const ReadOptions& options) : in_(bytes), options_(options) {
        // Every object record takes at least six bytes; a typical save averages well above that.
        std::size_t expected = std::min<std::size_t>(bytes.size() / 32, 4096);
        objects_.reserve(expected);
        order_.reserve(expected);
    }

    Graph Run(std::size_t* bytesUsed) {
        std::int32_t rootId = ReadHeader();
        for (;;) {
            std::size_t at = in_.Offset();
            std::uint8_t code = in_.U8();
            // The end record stops the loop, so bytes after it are neither read nor reported as an
            // error.
            if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary();
            } else if (IsObjectRecord(code)) {
                ReadObject(code, at);
            } else {
                in_.Fail(RecordName(code) + " not allowed at top level", at);
            }
        }
        // Counts the end record's byte too. It is set before the later checks, so the caller may
        // find it filled in even when Run throws.
        if (bytesUsed) *bytesUsed = in_.Offset();
        // Must precede CheckTypes, because a slot awaiting its reference still holds null and
        // would be judged as null.
        ResolveReferences();
        auto root = objects_.find(rootId);
        if (root == objects_.end())
            throw NrbfError("header names root id " + std::to_string(rootId) + ", which no record defines");
        CheckTypes();
        graph_.SetRoot(root->second);
        // Called for its exception alone; the returned reference is not needed.
        if (!options_.rootType.empty()) graph_.RootClass(options_.rootType);
        // The explicit move is needed because graph_ is a member and Graph cannot be copied. The
        // nodes stay where they are on the heap, so the pointers between them remain valid.
        return std::move(graph_);
    }

private:
    // What one value record yields: a value, a reference not yet resolvable, or a run of nulls.
    struct Slot {
        Value value;
        // Zero means no reference is pending. That is unambiguous because ids of zero or below are
        // refused before they get here.
        std::int32_t pendingId = 0;
        // Zero means this is not a null run; a single null is simply the default Slot.
        std::size_t nulls = 0;
    };
    // A slot to fill once its target is known. It stores owner and index instead of a pointer to
    // the slot, since an array's elements may move while it is still growing. The offset is kept
    // so that an unresolved id can be reported where it was read.
    struct Fixup {
        Node* owner;
        std::size_t index;
        std::int32_t id;
        std::size_t at;
    };
    // Restores the depth on every way out of ReadObject, so siblings do not add to each other's
    // depth.
    struct DepthGuard {
        explicit DepthGuard(std::size_t& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
        std::size_t& depth;
    };

    // Separates records that define an object from those that only stand for a value or carry
    // structure. Both callers of ReadObject test this first.
    static bool IsObjectRecord(std::uint8_t code) {
        switch (static_cast<RecordType>(code)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return true;
            default: return false;
        }
    }

    std::int32_t ReadHeader() {
        if (in_.Remaining() == 0) in_.Fail("empty stream");
        std::uint8_t code = in_.U8();
        // The literal offsets passed to Fail in this function follow the header's layout: the
        // record code at 0, the root id at 1, the header id at 5 and the version at 9.
        if (code != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            in_.Fail("stream starts with " + RecordName(code) + ", not a header", 0);
        std::int32_t rootId = in_.I32();
        // The root is a reference object like any other written at top level; only value types,
        // which live inside other objects, have ids of zero or below.
        if (rootId <= 0) in_.Fail("header root id " + std::to_string(rootId) + " is not positive", 1);
        in_.I32();  // header id: only meaningful for remoting headers
        std::int32_t major = in_.I32();
        std::int32_t minor = in_.I32();
        if (major != 1 || minor != 0)
            in_.Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), 9);
        return rootId;
    }

    void ReadLibrary() {
        std::size_t at = in_.Offset();
        std::int32_t id = in_.I32();
        std::string name = in_.String();
        if (name.empty()) in_.Fail("library record with an empty name", at);
        if (id == 0) in_.Fail("library id 0", at);
        // Libraries and objects share one id space, so both tables are checked here, as they are
        // in Register.
        if (objects_.count(id) || !libraries_.emplace(id, std::move(name)).second)
            in_.Fail("id " + std::to_string(id) + " used twice", at);
    }

    // Finds a library already read; the format requires its record to come before the first use.
    // `at` is the offset of the id, which the caller has already consumed.
    const std::string& Library(std::int32_t id, std::size_t at) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) in_.Fail("unknown library id " + std::to_string(id), at);
        return it->second;
    }

    // Makes an object available to references. Class and array readers call it before reading
    // contents, so a member that points back to its own object resolves at once.
    void Register(std::int32_t id, Node& node, std::size_t at) {
        if (id == 0) in_.Fail("object id 0", at);
        if (libraries_.count(id) || !objects_.emplace(id, &node).second)
            in_.Fail("id " + std::to_string(id) + " used twice", at);
        order_.emplace_back(&node, id);
    }

    // Reads a length or count that must not be negative, which lets callers cast the result to
    // size_t without changing it.
    std::int32_t Count(std::string_view what) {
        std::size_t at = in_.Offset();
        std::int32_t n = in_.I32();
        if (n < 0) in_.Fail("negative " + std::string(what) + " " + std::to_string(n), at);
        return n;
    }

    PrimitiveType ReadPrimitiveCode() {
        std::uint8_t code = in_.U8();
        auto t = static_cast<PrimitiveType>(code);
        // The code byte has already been consumed, hence the offset minus one.
        if (!IsValuePrimitive(t)) in_.Fail("invalid primitive type code " + std::to_string(code), in_.Offset() - 1);
        return t;
    }

    // Reads one raw value with no record code in front; the type must come from the layout, the
    // array or a typed record.
    PrimitiveValue ReadPrimitive(PrimitiveType t) {
        std::size_t at = in_.Offset();
        switch (t) {
            // Any nonzero byte counts as true, so a stream holding 2 yields the same value as one
            // holding 1.
            case PrimitiveType::Boolean: return in_.U8() != 0;
            case PrimitiveType::Byte: return in_.U8();
            case PrimitiveType::SByte: return static_cast<std::int8_t>(in_.U8());
            case PrimitiveType::Char: return Char{in_.Char()};
            case PrimitiveType::Int16: return static_cast<std::int16_t>(in_.U16());
            case PrimitiveType::UInt16: return in_.U16();
            case PrimitiveType::Int32: return in_.I32();
            case PrimitiveType::UInt32: return in_.U32();
            case PrimitiveType::Int64: return in_.I64();
            case PrimitiveType::UInt64: return in_.U64();
            // Copies the bit pattern instead of converting the number, which is what the bitwise
            // comparison of floats relies on.
            case PrimitiveType::Single: return std::bit_cast<float>(in_.U32());
            case PrimitiveType::Double: return std::bit_cast<double>(in_.U64());
            case PrimitiveType::Decimal: {
                Decimal d{in_.String()};
                if (!IsValidDecimalText(d.text)) in_.Fail("malformed Decimal text", at);
                return d;
            }
            case PrimitiveType::DateTime: {
                std::uint64_t raw = in_.U64();
                // The top two bits are the kind and the low 62 the ticks: 0x4000000000000005 gives
                // kind 1 and 5 ticks.
                DateTime d{static_cast<std::int64_t>(raw & 0x3FFFFFFFFFFFFFFFull),
                           static_cast<std::uint8_t>(raw >> 62)};
                if (d.ticks > DateTime::MaxTicks) in_.Fail("DateTime ticks out of range", at);
                return d;
            }
            case PrimitiveType::TimeSpan: return TimeSpan{in_.I64()};
            default: in_.Fail("invalid primitive type", at);
        }
    }

    // The type code's additional information (primitive code, class name, library).
    TypeSpec ReadTypeInfo(BinaryType binary) {
        TypeSpec t;
        t.binary = binary;
        switch (binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: t.primitive = ReadPrimitiveCode(); break;
            case BinaryType::SystemClass: t.className = in_.String(); break;
            case BinaryType::Class: {
                t.className = in_.String();
                std::size_t at = in_.Offset();
                // The offset is taken in a statement of its own because the order in which call
                // arguments are evaluated is not fixed.
                t.library = Library(in_.I32(), at);
                break;
            }
            default: break;
        }
        return t;
    }

    BinaryType ReadBinaryType() {
        std::uint8_t code = in_.U8();
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            in_.Fail("invalid binary type code " + std::to_string(code), in_.Offset() - 1);
        return static_cast<BinaryType>(code);
    }

    // Reads the rest of an object record whose code byte is already consumed; `at` is that byte's
    // offset. Nested objects come back here through ReadValueRecord, so the depth limit is what
    // bounds the recursion. An object at top level has depth 1.
    Node& ReadObject(std::uint8_t code, std::size_t at) {
        DepthGuard guard(depth_);
        if (depth_ > options_.maxDepth) in_.Fail("records nested deeper than " + std::to_string(options_.maxDepth), at);
        switch (static_cast<RecordType>(code)) {
            case RecordType::BinaryObjectString: {
                std::int32_t id = in_.I32();
                StringNode& node = graph_.NewString(in_.String());
                Register(id, node, at);
                return node;
            }
            case RecordType::BinaryArray: return ReadBinaryArray(at);
            case RecordType::ArraySinglePrimitive: {
                std::int32_t id = in_.I32();
                std::int32_t length = Count("array length");
                PrimitiveType t = ReadPrimitiveCode();
                return ReadArrayBody(id, TypeSpec::Primitive(t), ArrayShape::Single, {length}, {},
                                     static_cast<std::size_t>(length), at);
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                std::int32_t id = in_.I32();
                std::int32_t length = Count("array length");
                TypeSpec element = code == static_cast<std::uint8_t>(RecordType::ArraySingleObject)
                                       ? TypeSpec::Object()
                                       : TypeSpec::String();
                return ReadArrayBody(id, std::move(element), ArrayShape::Single, {length}, {},
                                     static_cast<std::size_t>(length), at);
            }
            // Callers have filtered with IsObjectRecord, so the codes left for this case are the
            // five class records.
            default: return ReadClass(static_cast<RecordType>(code), at);
        }
    }

    // Reads a class object in three steps: obtain the layout, register the node, then read one
    // value per member in layout order. A ClassWithId record carries no layout of its own and
    // reuses that of an earlier object, so both nodes share one ClassLayout.
    ClassNode& ReadClass(RecordType type, std::size_t at) {
        std::int32_t id = in_.I32();
        std::shared_ptr<const ClassLayout> layout;
        if (type == RecordType::ClassWithId) {
            std::size_t metaAt = in_.Offset();
            std::int32_t metadataId = in_.I32();
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end())
                in_.Fail("ClassWithId refers to metadata id " + std::to_string(metadataId) +
                             ", which no earlier class record defines",
                         metaAt);
            layout = it->second;
            // Each member value takes at least one byte; check before the values are allocated.
            if (layout->members.size() > in_.Remaining())
                in_.Fail("ClassWithId record of " + std::to_string(layout->members.size()) +
                             " members exceeds the bytes left",
                         at);
        } else {
            layout = ReadLayout(type);
            // Stored before the member values are read, so that a nested object of the same class,
            // such as the next node of a linked list, can already refer to it.
            metadata_.emplace(id, layout);
        }
        // A negative id marks a value type. It is registered like the others, so duplicates are
        // still caught.
        ClassNode& node = graph_.NewClass(layout, id < 0);
        Register(id, node, at);
        const ClassLayout& l = *layout;
        for (std::size_t i = 0; i < l.members.size(); ++i) {
            const TypeSpec& t = l.members[i].type;
            if (t.binary == BinaryType::Primitive) {
                node.ValueAt(i) = ReadPrimitive(t.primitive);
                continue;
            }
            std::size_t valueAt = in_.Offset();
            Slot s = ReadValueRecord();
            // A member is exactly one slot, so even a run of length 1 is refused here; a null
            // member must use the plain null record.
            if (s.nulls) in_.Fail("null-run record as the value of member '" + l.members[i].name + "'", valueAt);
            if (s.pendingId)
                fixups_.push_back({&node, i, s.pendingId, valueAt});
            else
                node.ValueAt(i) = s.value;
        }
        return node;
    }

    // The parts must be read in stream order: class name, member count, all names, then the types
    // if present, and the library id last.
    std::shared_ptr<const ClassLayout> ReadLayout(RecordType type) {
        auto layout = std::make_shared<ClassLayout>();
        layout->typeName = in_.String();
        std::size_t countAt = in_.Offset();
        std::int32_t count = Count("member count");
        // Every member name takes at least one byte, so a larger count cannot be genuine.
        if (static_cast<std::size_t>(count) > in_.Remaining())
            in_.Fail("member count " + std::to_string(count) + " exceeds the bytes left", countAt);
        layout->members.resize(static_cast<std::size_t>(count));
        for (MemberInfo& m : layout->members) m.name = in_.String();
        bool typed = type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
        // Without type information every value is a self-describing record, as for Object members.
        if (typed) {
            // The type codes of all members come first as a block, followed by the extra
            // information of those that need it, hence two loops.
            for (MemberInfo& m : layout->members) m.type.binary = ReadBinaryType();
            for (MemberInfo& m : layout->members) {
                std::size_t at = in_.Offset();
                m.type = ReadTypeInfo(m.type.binary);
                if (std::string problem = CheckTypeSpec(m.type); !problem.empty())
                    in_.Fail("member '" + m.name + "': " + problem, at);
            }
        }
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            // Other class records carry no library id, and their layout keeps an empty library,
            // which makes it a system class.
            std::size_t at = in_.Offset();
            layout->library = Library(in_.I32(), at);
        }
        return layout;
    }

    // Reads the general array record, which spells out shape, rank, lengths and element type; the
    // single-dimension records skip this and call ReadArrayBody directly.
    ArrayNode& ReadBinaryArray(std::size_t at) {
        std::int32_t id = in_.I32();
        std::size_t shapeAt = in_.Offset();
        std::uint8_t shapeCode = in_.U8();
        if (shapeCode > static_cast<std::uint8_t>(ArrayShape::RectangularOffset))
            in_.Fail("invalid array shape code " + std::to_string(shapeCode), shapeAt);
        auto shape = static_cast<ArrayShape>(shapeCode);
        std::size_t rankAt = in_.Offset();
        std::int32_t rank = in_.I32();
        // Checked before the loops, so a false rank cannot make them read lengths without limit.
        if (rank < 1 || rank > 32) in_.Fail("array rank " + std::to_string(rank) + " out of range", rankAt);
        std::vector<std::int32_t> lengths;
        for (std::int32_t i = 0; i < rank; ++i) lengths.push_back(Count("array length"));
        std::vector<std::int32_t> lowerBounds;
        if (HasLowerBounds(shape))
            for (std::int32_t i = 0; i < rank; ++i) lowerBounds.push_back(in_.I32());
        TypeSpec element = ReadTypeInfo(ReadBinaryType());
        std::size_t count = 0;
        // Also sets count, the total number of slots over all dimensions, which ReadArrayBody then
        // fills as one flat sequence.
        std::string problem = CheckArrayShape(shape, lengths, lowerBounds, count);
        if (problem.empty()) problem = CheckTypeSpec(element);
        if (!problem.empty()) in_.Fail(problem, at);
        return ReadArrayBody(id, std::move(element), shape, std::move(lengths), std::move(lowerBounds), count, at);
    }

    // Creates and registers the array, then fills exactly count slots. Primitive elements are raw
    // values back to back; other elements are records, where one null run can cover many slots.
    ArrayNode& ReadArrayBody(std::int32_t id, TypeSpec element, ArrayShape shape, std::vector<std::int32_t> lengths,
                             std::vector<std::int32_t> lowerBounds, std::size_t count, std::size_t at) {
        ArrayNode& node = graph_.Make<ArrayNode>(std::move(element), shape, std::move(lengths), std::move(lowerBounds));
        Register(id, node, at);
        if (node.element.binary == BinaryType::Primitive) {
            PrimitiveType t = node.element.primitive;
            // Dividing the bytes left avoids the overflow that multiplying the count could cause.
            // With 1000 bytes left, at most 250 Int32 elements are accepted.
            if (count > in_.Remaining() / MinSize(t))
                in_.Fail("array of " + std::to_string(count) + " " + std::string(Name(t)) +
                             " elements exceeds the bytes left",
                         at);
            node.elements.reserve(count);
            for (std::size_t i = 0; i < count; ++i) node.elements.emplace_back(ReadPrimitive(t));
            return node;
        }
        // Null runs let an array hold more slots than bytes, so only what the bytes can back is
        // reserved up front.
        node.elements.reserve(std::min(count, in_.Remaining()));
        while (node.elements.size() < count) {
            std::size_t valueAt = in_.Offset();
            Slot s = ReadValueRecord();
            if (s.nulls) {
                // The loop condition guarantees at least one slot is left, so the subtraction
                // cannot wrap.
                std::size_t left = count - node.elements.size();
                if (s.nulls > left)
                    in_.Fail("null run of " + std::to_string(s.nulls) + " overruns the array (" + std::to_string(left) +
                                 " slots left)",
                             valueAt);
                // The total runs over the whole stream, not one array, since many arrays could
                // each claim a large run for a few bytes. It is checked before the slots are
                // allocated.
                nullSlots_ += s.nulls;
                if (nullSlots_ > options_.maxNullSlots)
                    in_.Fail("null runs exceed " + std::to_string(options_.maxNullSlots) + " slots", valueAt);
                node.elements.insert(node.elements.end(), s.nulls, Value());
            } else if (s.pendingId) {
                // The current size is the index of the slot about to be added, so the fixup must
                // be recorded before the null placeholder goes in.
                fixups_.push_back({&node, node.elements.size(), s.pendingId, valueAt});
                node.elements.emplace_back();
            } else {
                node.elements.push_back(s.value);
            }
        }
        return node;
    }

    // A member value or array element: any record that stands for a value, after any library
    // records in front of it (.NET writes a library just before the first object needing it).
    Slot ReadValueRecord() {
        for (;;) {
            std::size_t at = in_.Offset();
            std::uint8_t code = in_.U8();
            switch (static_cast<RecordType>(code)) {
                // Continues the loop, as a library record is not itself a value; several may stand
                // in a row.
                case RecordType::BinaryLibrary: ReadLibrary(); continue;
                case RecordType::ObjectNull: return {};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    // The two records differ only in the width of the count, one byte or four. A
                    // signed type is used so that a negative Int32 is still seen as negative
                    // below.
                    std::int64_t n =
                        code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256) ? in_.U8() : in_.I32();
                    // A run of zero must be refused, because a Slot with zero nulls would be taken
                    // for one null value.
                    if (n <= 0) in_.Fail("null run of length " + std::to_string(n), at);
                    Slot s;
                    s.nulls = static_cast<std::size_t>(n);
                    return s;
                }
                case RecordType::MemberReference: {
                    std::int32_t id = in_.I32();
                    if (id <= 0)
                        in_.Fail(
                            "reference to id " + std::to_string(id) + " (value types and id 0 are never referenced)",
                            at);
                    Slot s;
                    // Backward references are settled here. Forward ones become a pending id,
                    // which the caller turns into a fixup because only it knows the slot.
                    if (auto it = objects_.find(id); it != objects_.end())
                        s.value = Value(it->second);
                    else
                        s.pendingId = id;
                    return s;
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType t = ReadPrimitiveCode();
                    Slot s;
                    // A primitive in a slot that holds records, such as an Object member, brings
                    // its own type code.
                    s.value = ReadPrimitive(t);
                    return s;
                }
                default:
                    if (!IsObjectRecord(code)) in_.Fail(RecordName(code) + " where a value was expected", at);
                    Slot s;
                    s.value = Value(ReadObject(code, at));
                    return s;
            }
        }
    }

    // Runs after the last record, so an id missing now is missing for good. Arrays have stopped
    // growing by this point, and the stored indexes are valid.
    void ResolveReferences() {
        for (const Fixup& f : fixups_) {
            auto it = objects_.find(f.id);
            if (it == objects_.end())
                in_.Fail("reference to id " + std::to_string(f.id) + ", which no record defines", f.at);
            if (f.owner->Kind() == NodeKind::Class)
                static_cast<ClassNode*>(f.owner)->ValueAt(f.index) = Value(it->second);
            else
                static_cast<ArrayNode*>(f.owner)->elements[f.index] = Value(it->second);
        }
    }

    // Types, shapes and raw primitives were checked as they were read; what is left is whether
    // each record-valued slot, now that references are resolved, holds what its type allows.
    void CheckTypes() {
        // Goes through the objects in the order they were registered, so the first problem
        // reported does not depend on hash table order.
        for (auto [node, id] : order_) {
            std::string problem;
            if (node->Kind() == NodeKind::Class) {
                auto* c = static_cast<ClassNode*>(node);
                for (std::size_t i = 0; i < c->MemberCount() && problem.empty(); ++i) {
                    const MemberInfo& m = c->Member(i);
                    // Such members were read with the layout's own type code, so they cannot hold
                    // another type. Arrays of primitives are skipped for the same reason.
                    if (m.type.binary == BinaryType::Primitive) continue;
                    problem = CheckValue(m.type, c->ValueAt(i));
                    if (!problem.empty()) problem = "member '" + m.name + "': " + problem;
                }
            } else if (node->Kind() == NodeKind::Array) {
                auto* a = static_cast<ArrayNode*>(node);
                if (a->element.binary == BinaryType::Primitive) continue;
                for (std::size_t i = 0; i < a->elements.size() && problem.empty(); ++i) {
                    problem = CheckValue(a->element, a->elements[i]);
                    if (!problem.empty()) problem = "element " + std::to_string(i) + ": " + problem;
                }
            }
            if (!problem.empty())
                throw NrbfError("object id " + std::to_string(id) + " (" + node->Describe() + "): " + problem);
        }
    }

    // Declared before everything that is filled from it; its cursor is shared by all the reading
    // functions, each of which leaves it just after what it consumed.
    ByteReader in_;
    const ReadOptions& options_;
    Graph graph_;
    // Borrowed pointers into graph_, which owns the nodes.
    std::unordered_map<std::int32_t, Node*> objects_;
    // Keyed by the id of the object whose record first spelled out the layout, not by a separate
    // class id.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> metadata_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::vector<std::pair<Node*, std::int32_t>> order_;
    std::vector<Fixup> fixups_;
    std::size_t depth_ = 0;
    std::size_t nullSlots_ = 0;
};

}  // namespace

Graph Read(std::span<const std::uint8_t> bytes, const ReadOptions& options, std::size_t* bytesUsed) {
    return Parser(bytes, options).Run(bytesUsed);
}

}  // namespace engine::nrbf
