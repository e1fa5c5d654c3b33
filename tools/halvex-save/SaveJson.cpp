/*
 * Turns an object graph of the binary save format into JSON text and back. Dumper counts how often
 * strings are shared, then writes the objects breadth-first from the root and gives out ids as it
 * meets them; value types nest where they are used, other objects are linked by id. Builder
 * creates a node for each entry, fills in members and items, and last resolves the references it
 * put off. Both sides share key names, type names and special number strings, so a change to one
 * needs its match in the other. Malformed input is reported as an NrbfError.
 */
#include "SaveJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/io/nrbf/NrbfError.h"

namespace Halvex::Save {

using namespace engine::nrbf;
using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

namespace {

// Value types nest in place; this bounds the recursion both ways.
constexpr std::size_t kMaxDepth = 200;

// The position in this list is the numeric kind, 0 to 3, for writing and reading alike, so the
// order must not change.
constexpr std::string_view kDateKinds[] = {"Unspecified", "Utc", "Local", "LocalAmbiguousDst"};

// The primitives a document may name. PrimitiveNamed searches this list, so a type missing from it
// is rejected on reading even if Name has a text for it.
constexpr PrimitiveType kPrimitives[] = {PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,
                                         PrimitiveType::Decimal, PrimitiveType::Double,   PrimitiveType::Int16,
                                         PrimitiveType::Int32,   PrimitiveType::Int64,    PrimitiveType::SByte,
                                         PrimitiveType::Single,  PrimitiveType::TimeSpan, PrimitiveType::DateTime,
                                         PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64};

// The array shapes a document may name; Declare compares the text with Name of each one.
constexpr ArrayShape kShapes[] = {ArrayShape::Single,       ArrayShape::Jagged,       ArrayShape::Rectangular,
                                  ArrayShape::SingleOffset, ArrayShape::JaggedOffset, ArrayShape::RectangularOffset};

// Encodes one value as one to three bytes, which covers everything up to 0xFFFF, the range of a
// UTF-16 unit. The euro sign 0x20AC takes the last branch and becomes E2 82 AC. Surrogates are the
// caller's business: PlainJson keeps them away from here.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// ---------------------------------------------------------------- graph to JSON

OrderedJson FloatJson(double v, bool single) {
    // JSON has no number for NaN or the infinities, so they are written as strings, the same three
    // that Floating accepts.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (!single) return v;
    // The shortest text of the float reads back as the same float, and is what a person expects
    // to see (745.01, not 745.010009765625); the exact widened value is the fallback.
    auto f = static_cast<float>(v);
    // The shortest form of a float fits easily in 32 bytes, which leaves room for the terminator
    // that strtod needs and to_chars does not write.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    *end = '\0';
    double shortest = std::strtod(buf, nullptr);
    float back = static_cast<float>(shortest);
    // The comparison is by bits, so 0 and -0 count as different. The short form goes through a
    // double on its way back to float, and if that changes the value the widened original is used.
    return std::memcmp(&back, &f, sizeof f) == 0 ? shortest : v;
}

// Gives the bare JSON value without naming its type. The reader therefore needs the type from
// elsewhere: from the slot's declared type, or from the wrapper that SlotJson adds.
OrderedJson PlainJson(const PrimitiveValue& p) {
    return std::visit(
        [](const auto& x) -> OrderedJson {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Char>) {
                // Half of a surrogate pair has no valid UTF-8 form, so it is written as its
                // number; ParseChar takes numbers as well as text.
                if (x.unit >= 0xD800 && x.unit <= 0xDFFF) return static_cast<int>(x.unit);
                std::string s;
                AppendUtf8(s, x.unit);
                return s;
            } else if constexpr (std::is_same_v<T, float>) {
                return FloatJson(x, true);
            } else if constexpr (std::is_same_v<T, double>) {
                return FloatJson(x, false);
            } else if constexpr (std::is_same_v<T, Decimal>) {
                // Kept as text, since a JSON number read as a double could lose digits of a
                // Decimal.
                return x.text;
            } else if constexpr (std::is_same_v<T, DateTime>) {
                OrderedJson j;
                j["ticks"] = x.ticks;
                // The mask keeps the index within the four names whatever the other bits of kind
                // hold.
                j["kind"] = kDateKinds[x.kind & 3];
                return j;
            } else if constexpr (std::is_same_v<T, TimeSpan>) {
                return x.ticks;
            } else if constexpr (std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::uint8_t>) {
                return static_cast<int>(x);
            } else {
                return x;
            }
        },
        p);
}

// Built-in types become plain strings such as "Int32[]", while classes become objects, because a
// class name needs its key and perhaps a library beside it. ParseType reads exactly these forms.
// The null at the end is reached only by a value outside the listed cases.
OrderedJson TypeJson(const TypeSpec& t) {
    switch (t.binary) {
        case BinaryType::Primitive: return std::string(Name(t.primitive));
        case BinaryType::String: return "String";
        case BinaryType::Object: return "Object";
        case BinaryType::ObjectArray: return "Object[]";
        case BinaryType::StringArray: return "String[]";
        case BinaryType::PrimitiveArray: return std::string(Name(t.primitive)) + "[]";
        case BinaryType::SystemClass: return OrderedJson{{"systemClass", t.className}};
        case BinaryType::Class: return OrderedJson{{"class", t.className}, {"library", t.library}};
    }
    return nullptr;
}

// Pretty printing that keeps small things on one line (a member, a type, a short array of
// numbers) and breaks larger ones over indented lines, so dumps read like a listing.
constexpr std::size_t kLineWidth = 100;

// Also used for object keys and for empty objects and arrays. Invalid UTF-8 in a string is swapped
// for the replacement character; the library's default would throw in the middle of a dump.
std::string Scalar(const OrderedJson& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// Appends `j` on one line; false as soon as `out` grows past `limit`.
bool OneLine(const OrderedJson& j, std::string& out, std::size_t limit) {
    // The limit is a total size of out, counting what was there before the call. On failure the
    // partial text stays in out, so the caller has to cut it off again, as Pretty does.
    if (!j.is_structured()) {
        out += Scalar(j);
        return out.size() <= limit;
    }
    out += j.is_object() ? '{' : '[';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ", ";
        first = false;
        if (j.is_object()) out += Scalar(OrderedJson(it.key())) + ": ";
        if (!OneLine(*it, out, limit)) return false;
    }
    out += j.is_object() ? '}' : ']';
    return out.size() <= limit;
}

void Pretty(const OrderedJson& j, std::size_t indent, std::string& out) {
    std::size_t start = out.size();
    // The room left after the indent: 96 characters at indent 4, and none at all once the indent
    // reaches 100.
    std::size_t width = kLineWidth > indent ? kLineWidth - indent : 0;
    // The order of these tests matters: OneLine runs only for a non-empty object or array and
    // writes straight into out. If it succeeds the text is already in place, so only the other two
    // cases still have to append something.
    if (!j.is_structured() || j.empty() || OneLine(j, out, start + width)) {
        if (!j.is_structured() || j.empty()) out += Scalar(j);
        return;
    }
    // Drops the partial line that the failed OneLine attempt left behind.
    out.resize(start);
    std::string pad(indent + 2, ' ');
    bool scalars = j.is_array();
    // Stays true only for an array whose elements are all plain values; objects and mixed arrays
    // get one element per line.
    for (const OrderedJson& e : j) scalars = scalars && !e.is_structured();
    out += j.is_object() ? "{\n" : "[\n";
    if (scalars) {
        // Long runs of numbers fill their lines rather than taking one line each.
        std::size_t lineStart = out.size();
        out += pad;
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string item = Scalar(j[i]) + (i + 1 < j.size() ? "," : "");
            // Breaks before an item that would pass the width, with 1 added for the space in front
            // of it. The first item of a line is always placed, even if it is too long by itself,
            // so no line holds only padding.
            if (out.size() - lineStart > pad.size() && out.size() - lineStart + item.size() + 1 > kLineWidth) {
                out += "\n";
                lineStart = out.size();
                out += pad;
            } else if (out.size() - lineStart > pad.size()) {
                out += ' ';
            }
            out += item;
        }
    } else {
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            out += pad;
            if (j.is_object()) out += Scalar(OrderedJson(it.key())) + ": ";
            Pretty(*it, indent + 2, out);
        }
    }
    out += '\n';
    out.append(indent, ' ');
    out += j.is_object() ? '}' : ']';
}

// Writes one graph, for one call of Run. The counts and ids gathered on the way stay in the
// fields, so an instance is not meant to be run twice. It keeps only a reference to the graph,
// which must outlive it.
class Dumper {
public:
    explicit Dumper(const Graph& graph) : graph_(graph) {}

    std::string Run() {
        const Node* root = graph_.Root();
        if (!root) throw NrbfError("graph has no root");
        // The counts have to be complete before the first entry is written, because SlotJson
        // decides from them whether a string needs an id at its very first use.
        CountUses(root);
        // Asking for the root's id first makes it 1, which the "root" key below and the reference
        // to the root in SlotJson both take for granted.
        IdOf(root);
        OrderedJson objects = OrderedJson::array();
        // Writing an entry may queue further nodes through IdOf. A node is queued only when it
        // gets its id, so each has one entry and cycles come to an end. Long chains of references
        // cost queue space, not stack depth.
        while (!queue_.empty()) {
            const Node* node = queue_.front();
            queue_.pop_front();
            objects.push_back(Entry(*node));
        }
        OrderedJson doc;
        doc["root"] = 1;
        doc["objects"] = std::move(objects);
        std::string out;
        Pretty(doc, 0, out);
        return out + "\n";
    }

private:
    // Returns the node as a class node if it is a value type, else null. Null therefore means that
    // the node is not to be nested in place.
    static const ClassNode* Struct(const Node* n) {
        if (n->Kind() != NodeKind::Class) return nullptr;
        auto* c = static_cast<const ClassNode*>(n);
        return c->IsValueType() ? c : nullptr;
    }

    // Counts how often each string is used, so only shared strings get ids. Value types count once
    // per place they are used, as they are written once per place.
    void CountUses(const Node* root) {
        std::deque<const Node*> work{root};
        std::unordered_set<const Node*> seen{root};
        ++uses_[root];
        std::vector<const Node*> inlineStack;
        auto visit = [&](auto& self, const Value& v, std::size_t depth) -> void {
            const Node* n = v.GetNode();
            if (!n) return;
            // A value type is walked through again at each use and never marked as seen, so
            // strings inside it count once per copy written. The root is left out of this, as it
            // is referenced by id even when it is a value type.
            if (const ClassNode* s = Struct(n); s && n != root) {
                EnterStruct(*s, depth, inlineStack);
                for (std::size_t i = 0; i < s->MemberCount(); ++i) self(self, s->ValueAt(i), depth + 1);
                inlineStack.pop_back();
                return;
            }
            // Counted before the check for nodes already seen; otherwise a shared string would
            // never get past 1.
            if (n->Kind() == NodeKind::String) ++uses_[n];
            if (seen.insert(n).second) work.push_back(n);
        };
        while (!work.empty()) {
            const Node* n = work.front();
            work.pop_front();
            if (n->Kind() == NodeKind::Class) {
                auto* c = static_cast<const ClassNode*>(n);
                for (std::size_t i = 0; i < c->MemberCount(); ++i) visit(visit, c->ValueAt(i), 0);
            } else if (n->Kind() == NodeKind::Array) {
                for (const Value& e : static_cast<const ArrayNode*>(n)->elements) visit(visit, e, 0);
            }
        }
    }

    // Call before going into a nested value type, and pop the stack after it. A value type that
    // contains itself could never be written in place, so it is refused by looking for it among
    // those still open; the depth limit keeps that search short. A throw leaves the stack as it
    // is, since the whole dump ends there.
    static void EnterStruct(const ClassNode& s, std::size_t depth, std::vector<const Node*>& stack) {
        if (depth >= kMaxDepth) throw NrbfError("value types nested too deeply");
        for (const Node* open : stack)
            if (open == &s) throw NrbfError("value type " + s.TypeName() + " contains itself");
        stack.push_back(&s);
    }

    int IdOf(const Node* n) {
        // The size is read before the insertion, so ids run 1, 2, 3 in the order of first meeting.
        // For a known node emplace changes nothing and the old id is returned.
        auto [it, added] = ids_.emplace(n, static_cast<int>(ids_.size()) + 1);
        // A shared string is written where it is first used and so gets no entry of its own. A
        // string that is itself the root has no such place, which is why the next line queues it.
        if (added && n->Kind() != NodeKind::String) queue_.push_back(n);
        if (added && n == graph_.Root() && n->Kind() == NodeKind::String) queue_.push_back(n);
        return it->second;
    }

    OrderedJson ClassBody(const ClassNode& c, std::size_t depth) {
        OrderedJson j;
        j[c.IsValueType() ? "struct" : "class"] = c.TypeName();
        // Left out for system classes; on reading, a missing library becomes an empty string.
        if (!c.IsSystemClass()) j["library"] = c.Library();
        OrderedJson members = OrderedJson::array();
        for (std::size_t i = 0; i < c.MemberCount(); ++i) {
            const MemberInfo& m = c.Member(i);
            OrderedJson member;
            member["name"] = m.name;
            member["type"] = TypeJson(m.type);
            // The declared type goes along with the value, because it decides whether a primitive
            // is written bare or with its type.
            member["value"] = SlotJson(m.type, c.ValueAt(i), depth);
            members.push_back(std::move(member));
        }
        j["members"] = std::move(members);
        return j;
    }

    OrderedJson Entry(const Node& n) {
        OrderedJson j;
        j["id"] = ids_.at(&n);
        if (n.Kind() == NodeKind::String) {
            j["string"] = static_cast<const StringNode&>(n).text;
            return j;
        }
        if (n.Kind() == NodeKind::Class) {
            // Nesting is tracked within one entry, so the stack starts afresh with the entry's own
            // node.
            inline_.clear();
            inline_.push_back(&n);
            j.update(ClassBody(static_cast<const ClassNode&>(n), 0));
            return j;
        }
        auto& a = static_cast<const ArrayNode&>(n);
        j["array"] = std::string(Name(a.shape));
        j["element"] = TypeJson(a.element);
        j["lengths"] = a.lengths;
        // Only the offset shapes carry lower bounds, and the reader treats the key as optional.
        if (HasLowerBounds(a.shape)) j["lowerBounds"] = a.lowerBounds;
        OrderedJson items = OrderedJson::array();
        inline_.clear();
        for (const Value& e : a.elements) items.push_back(SlotJson(a.element, e, 0));
        j["items"] = std::move(items);
        return j;
    }

    OrderedJson SlotJson(const TypeSpec& type, const Value& v, std::size_t depth) {
        if (auto* p = v.Primitive()) {
            // The slot's type already names the primitive, so the bare value is enough. In a slot
            // of type Object, an Int32 of 5 becomes {"primitive": "Int32", "value": 5}, or the
            // reader could not tell which number type it was.
            if (type.binary == BinaryType::Primitive) return PlainJson(*p);
            return OrderedJson{{"primitive", std::string(Name(TypeOf(*p)))}, {"value", PlainJson(*p)}};
        }
        const Node* n = v.GetNode();
        if (!n) return nullptr;
        if (auto* s = v.AsString()) {
            // A string used once is written bare. One used twice appears first as {"id": 7,
            // "string": "x"} and then as {"ref": 7}, which keeps both slots on the same object
            // after reading.
            if (uses_[n] < 2) return s->text;
            if (auto it = ids_.find(n); it != ids_.end()) return OrderedJson{{"ref", it->second}};
            return OrderedJson{{"id", IdOf(n)}, {"string", s->text}};
        }
        // The root has an id even when it is a value type, so it is referenced like the writer does.
        if (n == graph_.Root()) return OrderedJson{{"ref", 1}};
        if (const ClassNode* s = Struct(n)) {
            EnterStruct(*s, depth, inline_);
            OrderedJson j = ClassBody(*s, depth + 1);
            inline_.pop_back();
            return j;
        }
        // The first reference to an object also queues it, so its entry follows later in the list.
        return OrderedJson{{"ref", IdOf(n)}};
    }

    const Graph& graph_;
    // Uses per string; other nodes have no meaningful count here, so only strings may be looked up
    // in it.
    std::unordered_map<const Node*, int> uses_;
    std::unordered_map<const Node*, int> ids_;
    std::deque<const Node*> queue_;
    // The value types now being written, outermost first, behind the entry's own node.
    std::vector<const Node*> inline_;
};

// ---------------------------------------------------------------- JSON to graph

class Builder {
public:
    // Entries are declared before any is filled, so the nodes exist whatever their order. Strings
    // defined inside a slot get their ids only during Fill, so references wait in fixups_ until
    // both loops are done. The graph is moved out at the end, which makes a Builder good for one
    // call.
    Graph Run(std::string_view text) {
        Json doc;
        // The library's parse errors are turned into NrbfError, so callers have one error type to
        // catch.
        try {
            doc = Json::parse(text);
        } catch (const Json::exception& e) {
            throw NrbfError(std::string("invalid JSON: ") + e.what());
        }
        Keys(doc, "", {"root", "objects"});
        const Json& objects = Field(doc, "objects", "");
        if (!objects.is_array()) Fail("objects", "expected an array");
        for (std::size_t i = 0; i < objects.size(); ++i) Declare(objects[i], Index("objects", i));
        for (std::size_t i = 0; i < objects.size(); ++i) Fill(objects[i], Index("objects", i));
        for (const Fixup& f : fixups_) {
            Node* target = Lookup(f.id, f.path);
            if (f.owner->Kind() == NodeKind::Class)
                static_cast<ClassNode*>(f.owner)->ValueAt(f.index) = Value(target);
            else
                static_cast<ArrayNode*>(f.owner)->elements[f.index] = Value(target);
        }
        // The root is looked up last, so it may name any id defined anywhere in the document.
        graph_.SetRoot(Lookup(Id(Field(doc, "root", ""), "root"), "root"));
        return std::move(graph_);
    }

private:
    // A slot waiting for its target. It is named by owner and index, and the path is kept so that
    // an unknown id can still be reported at the place where it was used.
    struct Fixup {
        Node* owner;
        std::size_t index;
        std::int64_t id;
        std::string path;
    };

    [[noreturn]] static void Fail(const std::string& path, const std::string& what) {
        throw NrbfError((path.empty() ? std::string("document") : path) + ": " + what);
    }
    static std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }
    static std::string Key(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }

    // Refuses keys outside the list, so a misspelt key is an error and not a silently ignored
    // value. It also makes sure that j is an object, which Field relies on.
    static void Keys(const Json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
        if (!j.is_object()) Fail(path, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (std::string_view a : allowed) known = known || it.key() == a;
            if (!known) Fail(path, "unexpected key \"" + it.key() + "\"");
        }
    }

    // The result refers into j and is valid only as long as the document is.
    static const Json& Field(const Json& j, std::string_view key, const std::string& path) {
        auto it = j.find(key);
        if (it == j.end()) Fail(path, "missing \"" + std::string(key) + "\"");
        return *it;
    }

    static std::string Text(const Json& j, const std::string& path) {
        if (!j.is_string()) Fail(path, "expected a string");
        return j.get<std::string>();
    }

    // Takes whole numbers only, so 3.0 is refused. The parser holds non-negative numbers as
    // unsigned; they are compared with hi before the conversion, or 18446744073709551615 would
    // turn into -1 and pass a range that allows it. That comparison needs hi to be zero or more.
    static std::int64_t Integer(const Json& j, const std::string& path, std::int64_t lo, std::int64_t hi) {
        bool ok = j.is_number_integer() &&
                  (!j.is_number_unsigned() || j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi));
        std::int64_t v = ok ? j.get<std::int64_t>() : 0;
        if (!ok || v < lo || v > hi)
            Fail(path, "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
        return v;
    }

    static std::int64_t Id(const Json& j, const std::string& path) {
        return Integer(j, path, 1, std::numeric_limits<std::int32_t>::max());
    }

    Node* Lookup(std::int64_t id, const std::string& path) const {
        auto it = ids_.find(id);
        if (it == ids_.end()) Fail(path, "no object has id " + std::to_string(id));
        return it->second;
    }

    // Entries and strings defined inside slots share one set of ids. emplace keeps the first owner
    // of an id, so a second use is noticed and reported.
    void Define(std::int64_t id, Node& node, const std::string& path) {
        if (!ids_.emplace(id, &node).second) Fail(path, "id " + std::to_string(id) + " used twice");
    }

    // None is not in the list, so it can stand for "no such name"; callers have to test for it.
    static PrimitiveType PrimitiveNamed(std::string_view name) {
        for (PrimitiveType t : kPrimitives)
            if (Name(t) == name) return t;
        return PrimitiveType::None;
    }

    static TypeSpec ParseType(const Json& j, const std::string& path) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (s == "String") return TypeSpec::String();
            if (s == "Object") return TypeSpec::Object();
            if (s == "Object[]") return TypeSpec::ObjectArray();
            if (s == "String[]") return TypeSpec::StringArray();
            // The length test keeps a bare "[]" from counting as an array of a nameless type.
            // "Int32[]" loses its last two characters and is looked up as "Int32".
            bool array = s.size() > 2 && s.ends_with("[]");
            PrimitiveType t = PrimitiveNamed(array ? std::string_view(s).substr(0, s.size() - 2) : s);
            if (t == PrimitiveType::None) Fail(path, "unknown type \"" + s + "\"");
            return array ? TypeSpec::PrimitiveArray(t) : TypeSpec::Primitive(t);
        }
        // contains comes before the lookups because indexing a const JSON object with a missing
        // key is undefined in this library.
        if (j.is_object() && j.contains("systemClass")) {
            Keys(j, path, {"systemClass"});
            return TypeSpec::SystemClass(Text(j["systemClass"], Key(path, "systemClass")));
        }
        if (j.is_object() && j.contains("class")) {
            Keys(j, path, {"class", "library"});
            return TypeSpec::Class(Text(j["class"], Key(path, "class")),
                                   Text(Field(j, "library", path), Key(path, "library")));
        }
        Fail(path, "expected a type");
    }

    static double Floating(const Json& j, const std::string& path) {
        if (j.is_number()) return j.get<double>();
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
            if (s == "Infinity") return std::numeric_limits<double>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
        }
        Fail(path, "expected a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
    }

    static char16_t ParseChar(const Json& j, const std::string& path) {
        // The number form is the only way to give a lone surrogate, and it works for any other
        // UTF-16 unit too.
        if (j.is_number_integer()) return static_cast<char16_t>(Integer(j, path, 0, 0xFFFF));
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
            // Undoes AppendUtf8 by length and lead byte: E2 82 AC gives 0x2000 + 0x80 + 0x2C =
            // 0x20AC. An empty string, several characters or a four-byte character, which needs
            // two UTF-16 units, falls through to the error.
            if (s.size() == 1 && b(0) < 0x80) return b(0);
            if (s.size() == 2 && (b(0) & 0xE0) == 0xC0)
                return static_cast<char16_t>(((b(0) & 0x1F) << 6) | (b(1) & 0x3F));
            if (s.size() == 3 && (b(0) & 0xF0) == 0xE0)
                return static_cast<char16_t>(((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
        }
        Fail(path, "expected one UTF-16 character or its code");
    }

    static PrimitiveValue ParsePlain(PrimitiveType t, const Json& j, const std::string& path) {
        using L = std::numeric_limits<std::int64_t>;
        switch (t) {
            case PrimitiveType::Boolean:
                if (!j.is_boolean()) Fail(path, "expected true or false");
                return j.get<bool>();
            case PrimitiveType::Byte: return static_cast<std::uint8_t>(Integer(j, path, 0, 255));
            case PrimitiveType::SByte: return static_cast<std::int8_t>(Integer(j, path, -128, 127));
            case PrimitiveType::Int16: return static_cast<std::int16_t>(Integer(j, path, -32768, 32767));
            case PrimitiveType::UInt16: return static_cast<std::uint16_t>(Integer(j, path, 0, 65535));
            case PrimitiveType::Int32: return static_cast<std::int32_t>(Integer(j, path, -2147483648LL, 2147483647LL));
            case PrimitiveType::UInt32: return static_cast<std::uint32_t>(Integer(j, path, 0, 4294967295LL));
            case PrimitiveType::Int64: return Integer(j, path, L::min(), L::max());
            case PrimitiveType::UInt64:
                // Values above the Int64 maximum are valid here but would not pass Integer, so
                // unsigned numbers are taken directly. Negative numbers and other kinds of value
                // go on to Integer for its error message.
                if (j.is_number_unsigned()) return j.get<std::uint64_t>();
                return static_cast<std::uint64_t>(Integer(j, path, 0, L::max()));
            case PrimitiveType::Single: {
                double d = Floating(j, path);
                // A finite number such as 1e39 has no Single value and is refused, while an
                // infinity spelled out as a string passes.
                if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                    Fail(path, "number out of Single range");
                return static_cast<float>(d);
            }
            case PrimitiveType::Double: return Floating(j, path);
            case PrimitiveType::Char: return Char{ParseChar(j, path)};
            case PrimitiveType::Decimal: {
                Decimal d{Text(j, path)};
                if (!IsValidDecimalText(d.text)) Fail(path, "malformed Decimal text");
                return d;
            }
            case PrimitiveType::DateTime: {
                Keys(j, path, {"ticks", "kind"});
                DateTime d;
                d.ticks = Integer(Field(j, "ticks", path), Key(path, "ticks"), 0, DateTime::MaxTicks);
                std::string kind = Text(Field(j, "kind", path), Key(path, "kind"));
                // 4 is one past the last kind and marks that no name has matched yet.
                d.kind = 4;
                for (std::uint8_t k = 0; k < 4; ++k)
                    if (kDateKinds[k] == kind) d.kind = k;
                if (d.kind == 4) Fail(Key(path, "kind"), "unknown DateTime kind \"" + kind + "\"");
                return d;
            }
            case PrimitiveType::TimeSpan: return TimeSpan{Integer(j, path, L::min(), L::max())};
            default: Fail(path, "invalid primitive type");
        }
    }

    // Creates the node of every entry first, so references may point forward.
    void Declare(const Json& e, const std::string& path) {
        if (!e.is_object()) Fail(path, "expected an object");
        std::int64_t id = Id(Field(e, "id", path), Key(path, "id"));
        Node* node = nullptr;
        // The key that is present decides the sort of entry. Keys then refuses anything that does
        // not belong to that sort, so mixtures such as "class" with "items" fail.
        if (e.contains("class") || e.contains("struct")) {
            Keys(e, path, {"id", "class", "struct", "library", "members"});
            bool valueType = e.contains("struct");
            if (valueType && e.contains("class")) Fail(path, "both \"class\" and \"struct\"");
            std::string key = valueType ? "struct" : "class";
            std::string name = Text(e[key], Key(path, key));
            std::string library = e.contains("library") ? Text(e["library"], Key(path, "library")) : "";
            node = valueType ? &graph_.NewStruct(name, library) : &graph_.NewClass(name, library);
        } else if (e.contains("array")) {
            Keys(e, path, {"id", "array", "element", "lengths", "lowerBounds", "items"});
            std::string shapeName = Text(e["array"], Key(path, "array"));
            const ArrayShape* shape = nullptr;
            for (const ArrayShape& s : kShapes)
                if (Name(s) == shapeName) shape = &s;
            if (!shape) Fail(Key(path, "array"), "unknown array shape \"" + shapeName + "\"");
            TypeSpec element = ParseType(Field(e, "element", path), Key(path, "element"));
            auto list = [&](std::string_view key) {
                std::vector<std::int32_t> out;
                if (!e.contains(key)) return out;
                const Json& a = e[std::string(key)];
                if (!a.is_array() || a.size() > 32) Fail(Key(path, key), "expected up to 32 integers");
                for (std::size_t i = 0; i < a.size(); ++i)
                    out.push_back(static_cast<std::int32_t>(Integer(a[i], Index(Key(path, key), i),
                                                                    std::numeric_limits<std::int32_t>::min(),
                                                                    std::numeric_limits<std::int32_t>::max())));
                return out;
            };
            std::vector<std::int32_t> lengths = list("lengths");
            // Lengths come from the document, so bound them by its items before allocating.
            const Json& items = Field(e, "items", path);
            if (!items.is_array()) Fail(Key(path, "items"), "expected an array");
            std::uint64_t count = 1;
            for (std::int32_t len : lengths) count *= static_cast<std::uint64_t>(std::max(len, 0));
            if (!lengths.empty() && count != items.size())
                Fail(path, "lengths give " + std::to_string(count) + " items, found " + std::to_string(items.size()));
            // An error from NewArray knows nothing of the document, so it is thrown again with the
            // path in front.
            try {
                node = &graph_.NewArray(std::move(element), *shape, std::move(lengths), list("lowerBounds"));
            } catch (const NrbfError& err) {
                Fail(path, err.what());
            }
        } else if (e.contains("string")) {
            Keys(e, path, {"id", "string"});
            node = &graph_.NewString(Text(e["string"], Key(path, "string")));
        } else {
            Fail(path, "expected \"class\", \"struct\", \"array\" or \"string\"");
        }
        Define(id, *node, path);
    }

    // Needs Declare to have run on this entry: the id and the items are read again without checks
    // because they were checked there. A string entry is complete after Declare and has nothing
    // left to fill.
    void Fill(const Json& e, const std::string& path) {
        Node* node = ids_.at(e["id"].get<std::int64_t>());
        if (node->Kind() == NodeKind::Class) {
            FillMembers(*static_cast<ClassNode*>(node), Field(e, "members", path), Key(path, "members"), 0);
        } else if (node->Kind() == NodeKind::Array) {
            auto* a = static_cast<ArrayNode*>(node);
            const Json& items = e["items"];
            for (std::size_t i = 0; i < items.size(); ++i)
                Slot(a->element, items[i], Index(Key(path, "items"), i), *a, i, 0);
        }
    }

    void FillMembers(ClassNode& c, const Json& members, const std::string& path, std::size_t depth) {
        if (!members.is_array()) Fail(path, "expected an array");
        for (std::size_t i = 0; i < members.size(); ++i) {
            std::string at = Index(path, i);
            const Json& m = members[i];
            Keys(m, at, {"name", "type", "value"});
            TypeSpec type = ParseType(Field(m, "type", at), Key(at, "type"));
            // The member is added empty before its value is parsed, so that slot i exists when
            // Slot stores into it or a fixup later points at it. The node starts without members
            // and is filled once, so the index in the JSON is also the member index.
            c.Add(Text(Field(m, "name", at), Key(at, "name")), type, Value());
            Slot(type, Field(m, "value", at), Key(at, "value"), c, i, depth);
        }
    }

    // Parses a value for slot `index` of `owner` (a class member or array element).
    void Slot(const TypeSpec& type, const Json& j, const std::string& path, Node& owner, std::size_t index,
              std::size_t depth) {
        // For a reference this stores an empty value, which Run replaces once all ids are known.
        Value v = SlotValue(type, j, path, owner, index, depth);
        if (owner.Kind() == NodeKind::Class)
            static_cast<ClassNode&>(owner).ValueAt(index) = v;
        else
            static_cast<ArrayNode&>(owner).elements[index] = v;
    }

    // A slot of primitive type takes a bare value. In other slots the JSON itself decides: null, a
    // string, or an object told apart by its key. owner and index are passed along only so that a
    // reference can be noted for later.
    Value SlotValue(const TypeSpec& type, const Json& j, const std::string& path, Node& owner, std::size_t index,
                    std::size_t depth) {
        if (type.binary == BinaryType::Primitive) return ParsePlain(type.primitive, j, path);
        if (j.is_null()) return Value();
        // Each bare string makes its own node, so two equal texts stay two objects; sharing has to
        // be spelled out with an id and references.
        if (j.is_string()) return Value(graph_.NewString(j.get<std::string>()));
        if (!j.is_object()) Fail(path, "expected null, a string or an object");
        if (j.contains("ref")) {
            Keys(j, path, {"ref"});
            fixups_.push_back({&owner, index, Id(j["ref"], Key(path, "ref")), path});
            return Value();
        }
        if (j.contains("string")) {
            Keys(j, path, {"id", "string"});
            StringNode& s = graph_.NewString(Text(j["string"], Key(path, "string")));
            Define(Id(Field(j, "id", path), Key(path, "id")), s, path);
            return Value(s);
        }
        if (j.contains("primitive")) {
            Keys(j, path, {"primitive", "value"});
            std::string name = Text(j["primitive"], Key(path, "primitive"));
            PrimitiveType t = PrimitiveNamed(name);
            if (t == PrimitiveType::None) Fail(Key(path, "primitive"), "unknown primitive \"" + name + "\"");
            return ParsePlain(t, Field(j, "value", path), Key(path, "value"));
        }
        if (j.contains("struct")) {
            Keys(j, path, {"struct", "library", "members"});
            // The same limit as in Dumper, so whatever one side nests the other can follow.
            // Members of an entry start at depth 0 and each nested value type adds one.
            if (depth >= kMaxDepth) Fail(path, "value types nested too deeply");
            std::string library = j.contains("library") ? Text(j["library"], Key(path, "library")) : "";
            ClassNode& s = graph_.NewStruct(Text(j["struct"], Key(path, "struct")), library);
            FillMembers(s, Field(j, "members", path), Key(path, "members"), depth + 1);
            return Value(s);
        }
        Fail(path, "expected \"ref\", \"string\", \"primitive\" or \"struct\"");
    }

    Graph graph_;
    // Nodes by document id. The ids only have to be unique and positive; gaps and any order are
    // fine.
    std::unordered_map<std::int64_t, Node*> ids_;
    std::vector<Fixup> fixups_;
};

}  // namespace

// The temporary Dumper refers to the graph only during this call. A graph without a root, or with
// a value type that contains itself, throws.
std::string GraphToJson(const Graph& graph) { return Dumper(graph).Run(); }

// A fresh Builder for each call, because Run gives its graph away.
Graph GraphFromJson(std::string_view json) { return Builder().Run(json); }

}  // namespace Halvex::Save
