/*
 * Moves registered records to and from NRBF byte streams by walking their type descriptors. Saving
 * goes depth first: a Saver turns the record and what it holds into graph nodes, and the finished
 * graph is written out as bytes. Loading parses the bytes into a graph, has a Loader check and
 * copy it into a fresh record, and assigns that to the caller's record once the whole stream has
 * bound. Both classes keep a map of what they have already met, which is what preserves sharing,
 * so an instance serves a single call.
 */
#include "engine/io/SaveGraph.h"

#include <map>
#include <memory>

#include "engine/io/nrbf/NrbfError.h"
#include "engine/io/nrbf/NrbfGraph.h"
#include "engine/io/nrbf/NrbfList.h"
#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfValue.h"
#include "engine/io/nrbf/NrbfWriter.h"

namespace engine {
namespace {

using nrbf::NrbfError;
using nrbf::TypeSpec;

// A shared field's descriptor only wraps the record's own in `element`; the class name belongs to
// the record.
const TypeDesc* RecordOf(const TypeDesc* t) { return t->kind == FieldKind::Shared ? t->element : t; }

// The full name is written as the class name and compared again on load, so a type registered
// without one is refused in both directions.
const std::string& FullName(const TypeDesc* t) {
    if (t->fullName.empty()) throw NrbfError("record " + t->name + " has no full type name for saving");
    return t->fullName;
}

// Good for one Save: the graph is moved out at the end while `written_` still points at its nodes.
class Saver {
public:
    explicit Saver(std::string library) : library_(std::move(library)) {}

    nrbf::Graph Save(const void* record, const TypeDesc* type) {
        graph_.SetRoot(Object(record, type));
        // A returned member is not moved implicitly, as a local would be.
        return std::move(graph_);
    }

private:
    // Gives the declared type of a member apart from its value, so a null shared record or an
    // empty list still names what it could hold. Lists recurse: for a list of lists of int the
    // innermost call yields Int32, the next wraps it as a list type, and the outer one wraps that
    // again. `where` serves only the error text.
    TypeSpec SpecOf(const TypeDesc* t, const std::string& where) {
        switch (t->kind) {
            case FieldKind::Bool: return TypeSpec::Primitive(nrbf::PrimitiveType::Boolean);
            case FieldKind::Int:
            case FieldKind::Enum: return TypeSpec::Primitive(nrbf::PrimitiveType::Int32);
            case FieldKind::Long: return TypeSpec::Primitive(nrbf::PrimitiveType::Int64);
            case FieldKind::Float: return TypeSpec::Primitive(nrbf::PrimitiveType::Single);
            case FieldKind::Double: return TypeSpec::Primitive(nrbf::PrimitiveType::Double);
            case FieldKind::String: return TypeSpec::String();
            case FieldKind::Record:
            case FieldKind::Shared: return TypeSpec::Class(FullName(RecordOf(t)), library_);
            case FieldKind::List: return TypeSpec::SystemClass(nrbf::ListTypeName(SpecOf(t->element, where)));
            default: throw NrbfError(where + ": a " + t->name + " cannot be saved");
        }
    }

    // Has to accept the same kinds as SpecOf, since Object asks both about each field. Strings,
    // records and lists become nodes of `graph_`, and the value only refers to them.
    nrbf::Value ValueOf(const void* p, const TypeDesc* t, const std::string& where) {
        switch (t->kind) {
            case FieldKind::Bool: return *static_cast<const bool*>(p);
            case FieldKind::Int: return static_cast<std::int32_t>(*static_cast<const int*>(p));
            case FieldKind::Enum: return static_cast<std::int32_t>(t->getEnum(p));
            // long long and std::int64_t can be distinct types of equal width, so the cast names
            // the one the stream's Int64 stands for.
            case FieldKind::Long: return static_cast<std::int64_t>(*static_cast<const long long*>(p));
            case FieldKind::Float: return *static_cast<const float*>(p);
            case FieldKind::Double: return *static_cast<const double*>(p);
            case FieldKind::String: return &graph_.NewString(*static_cast<const std::string*>(p));
            case FieldKind::Record: return &Object(p, t);
            case FieldKind::Shared: {
                const void* r = t->sharedGet(p);
                return r ? nrbf::Value(&Object(r, t->element)) : nrbf::Value(nullptr);
            }
            case FieldKind::List: {
                size_t n = t->listSize(p);
                std::vector<nrbf::Value> items;
                items.reserve(n);
                for (size_t i = 0; i < n; ++i)
                    items.push_back(
                        ValueOf(t->listAt(const_cast<void*>(p), i), t->element, where + "[" + std::to_string(i) + "]"));
                // The element type comes from the descriptor and not from the items, so an empty
                // list is written with its proper type.
                return &nrbf::MakeList(graph_, SpecOf(t->element, where), items);
            }
            default: throw NrbfError(where + ": a " + t->name + " cannot be saved");
        }
    }

    nrbf::ClassNode& Object(const void* record, const TypeDesc* type) {
        if (auto it = written_.find(record); it != written_.end()) return *it->second;
        nrbf::ClassNode& node = graph_.NewClass(FullName(type), library_);
        // Entered before the fields are walked: a record that reaches itself through a shared
        // field then finds this node instead of recursing without end.
        written_[record] = &node;
        for (const FieldDesc* f : type->AllFields()) {
            std::string where = type->name + "." + f->name;
            const void* p = f->access(const_cast<void*>(record));
            node.Add(f->name, SpecOf(f->type, where), ValueOf(p, f->type, where));
        }
        return node;
    }

    std::string library_;
    nrbf::Graph graph_;
    std::map<const void*, nrbf::ClassNode*> written_;
};

// What binding a stream may build, in bytes of the file: a record, list or string the stream
// shares is copied once per reference, so a small file could otherwise bind to gigabytes.
constexpr size_t kBindingPerFileByte = 16;
// A flat part for small files: 1,000 bytes may bind 1,000 * 16 + 65,536 = 81,536, where the factor
// alone would stop after 250 records at 64 each.
constexpr size_t kBindingAllowance = 64 << 10;
// Rough bytes each bound piece costs.
constexpr size_t kRecordCost = 64;
constexpr size_t kElementCost = 16;
// Added to the length of the text, so a string of 100 bytes costs 132 for each reference to it.
constexpr size_t kStringCost = 32;

// Binds one parsed stream: `budget_` falls and `shared_` fills over the whole walk, so neither may
// be carried over to another stream.
class Loader {
public:
    explicit Loader(size_t fileBytes) : budget_(fileBytes * kBindingPerFileByte + kBindingAllowance) {}

    // Requires the node and the record to have the same member names: unknown ones are looked for
    // first, missing ones as each field is read. Reading follows the descriptor's order, so the
    // order of members in the stream does not matter. Fields before a failure are already written,
    // which is why LoadRecord passes a fresh record.
    void Fill(const nrbf::ClassNode& node, void* record, const TypeDesc* type) {
        if (node.TypeName() != FullName(type))
            throw NrbfError("expected " + FullName(type) + ", found " + node.TypeName());
        Spend(kRecordCost, node.TypeName());
        auto fields = type->AllFields();
        for (size_t i = 0; i < node.MemberCount(); ++i) {
            const std::string& m = node.Member(i).name;
            bool known = false;
            for (const FieldDesc* f : fields) known |= f->name == m;
            if (!known) throw NrbfError(node.TypeName() + "." + m + ": not a member of " + type->name);
        }
        for (const FieldDesc* f : fields) {
            std::string where = node.TypeName() + "." + f->name;
            if (!node.Find(f->name)) throw NrbfError(where + ": missing");
            Read(node.Get(f->name), f->access(record), f->type, where);
        }
    }

private:
    // Compares before subtracting because `budget_` is unsigned: taking 64 from 10 would wrap to a
    // huge remainder.
    void Spend(size_t cost, const std::string& where) {
        if (cost <= budget_) {
            budget_ -= cost;
            return;
        }
        throw NrbfError(where + ": the stream binds to more than " + std::to_string(kBindingPerFileByte) +
                        " times its size (records, lists or strings shared too often); refused");
    }

    // Matches the stored type exactly, with no conversion: an Int64 is refused for an int field
    // even when its value would fit.
    template <class T>
    static const T& Primitive(const nrbf::Value& v, const std::string& where) {
        if (auto* p = v.Primitive())
            if (auto* x = std::get_if<T>(p)) return *x;
        throw NrbfError(where + ": expected " + std::string(nrbf::Name(nrbf::PrimitiveTypeOf<T>())) + ", found " +
                        v.Describe());
    }

    void Read(const nrbf::Value& v, void* p, const TypeDesc* t, const std::string& where) {
        switch (t->kind) {
            case FieldKind::Bool: *static_cast<bool*>(p) = Primitive<bool>(v, where); return;
            case FieldKind::Int: *static_cast<int*>(p) = Primitive<std::int32_t>(v, where); return;
            case FieldKind::Enum: t->setEnum(p, Primitive<std::int32_t>(v, where)); return;
            case FieldKind::Long: *static_cast<long long*>(p) = Primitive<std::int64_t>(v, where); return;
            case FieldKind::Float: *static_cast<float*>(p) = Primitive<float>(v, where); return;
            case FieldKind::Double: *static_cast<double*>(p) = Primitive<double>(v, where); return;
            case FieldKind::String:
                // The save format can say "no string"; the game's strings cannot, and read it as "".
                if (v.IsNull())
                    static_cast<std::string*>(p)->clear();
                else if (auto* s = v.AsString()) {
                    Spend(kStringCost + s->text.size(), where);
                    *static_cast<std::string*>(p) = s->text;
                } else
                    throw NrbfError(where + ": expected a string, found " + v.Describe());
                return;
            case FieldKind::Record: {
                const nrbf::ClassNode* c = v.AsClass();
                if (!c) throw NrbfError(where + ": expected " + FullName(t) + ", found " + v.Describe());
                // A held record is a copy, so a node that three fields refer to is filled, and
                // charged, three times.
                Fill(*c, p, t);
                return;
            }
            case FieldKind::Shared: {
                if (v.IsNull()) {
                    t->sharedReset(p);
                    return;
                }
                const nrbf::ClassNode* c = v.AsClass();
                if (!c) throw NrbfError(where + ": expected " + FullName(t->element) + ", found " + v.Describe());
                // An object met again is the same record, as it was when saved; met where another
                // record type is expected, it is refused (never read as the wrong type).
                if (auto it = shared_.find(c); it != shared_.end()) {
                    if (it->second.type != t)
                        throw NrbfError(where + ": expected " + FullName(t->element) + ", found " + c->TypeName());
                    t->sharedAlias(p, it->second.field);
                    return;
                }
                // Both this entry and the record from sharedMake exist before Fill starts, so a
                // node that refers back to itself finds a field to alias that already has its
                // record.
                shared_[c] = {p, t};
                Fill(*c, t->sharedMake(p), t->element);
                return;
            }
            case FieldKind::List: {
                const nrbf::ClassNode* c = v.AsClass();
                if (!c) throw NrbfError(where + ": expected a list, found " + v.Describe());
                auto items = nrbf::ReadList(*c).Elements();
                // Charged before the resize, so the count is paid for before the memory is taken.
                // Records in the list then pay for themselves: ten cost 10 * 16 here and 10 * 64
                // in Fill, 800 before any strings.
                Spend(kElementCost * items.size(), where);
                t->listResize(p, items.size());
                for (size_t i = 0; i < items.size(); ++i)
                    Read(items[i], t->listAt(p, i), t->element, where + "[" + std::to_string(i) + "]");
                return;
            }
            default: throw NrbfError(where + ": a " + t->name + " cannot be loaded");
        }
    }

    // Where each shared object was first read to, so later meetings alias it. Addresses stay
    // valid: lists are sized before their elements are read.
    struct SharedField {
        const void* field;
        // The descriptor of the shared field, not of the record inside it, because Read compares
        // it with its own `t`.
        const TypeDesc* type;
    };
    std::map<const nrbf::ClassNode*, SharedField> shared_;
    size_t budget_;
};

}  // namespace

std::vector<uint8_t> SaveRecord(const void* record, const TypeDesc* type, const std::string& library) {
    nrbf::Graph g = Saver(library).Save(record, type);
    return nrbf::Write(g);
}

void LoadRecord(std::span<const uint8_t> bytes, void* record, const TypeDesc* type) {
    // Binding needs a scratch record, so a type that cannot make one is refused before the bytes
    // are parsed.
    if (!type->makeRecord) throw NrbfError(type->name + " cannot be loaded");
    nrbf::ReadOptions options;
    options.rootType = FullName(type);
    nrbf::Graph g = nrbf::Read(bytes, options);
    const nrbf::ClassNode* root = g.Root() ? dynamic_cast<const nrbf::ClassNode*>(g.Root()) : nullptr;
    // Tests only that the root is a class object; Fill then compares its type name.
    if (!root) throw NrbfError("the stream's root is not a " + FullName(type));
    // Read into a fresh record first, so a failure leaves the caller's record as it was.
    std::shared_ptr<void> fresh = type->makeRecord();
    Loader(bytes.size()).Fill(*root, fresh.get(), type);
    type->copy(record, fresh.get());
}

}  // namespace engine
