/*
 * Builds type names by plain concatenation and takes one-argument generic names apart again.
 * GenericTypeName puts the output of QualifiedTypeName between double brackets, and
 * ParseGenericTypeName reverses that, so the two must agree on brackets and comma. Nothing here
 * checks that a part is a legal name. The functions share no state and can be called in any order.
 */
#include "engine/io/nrbf/NrbfTypeName.h"

namespace engine::nrbf {

std::string NestedTypeName(std::string_view ns, std::initializer_list<std::string_view> classes) {
    std::string name(ns);
    bool first = true;
    for (std::string_view c : classes) {
        if (first) {
            // At this point name holds just the namespace, so an empty one adds no leading '.'.
            if (!name.empty()) name += '.';
            first = false;
        } else {
            name += '+';
        }
        name += c;
    }
    return name;
}

std::string QualifiedTypeName(std::string_view type, std::string_view library) {
    std::string name(type);
    name += ", ";
    name += library;
    return name;
}

std::string_view SystemTypeName(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean: return "System.Boolean";
        case PrimitiveType::Byte: return "System.Byte";
        case PrimitiveType::Char: return "System.Char";
        case PrimitiveType::Decimal: return "System.Decimal";
        case PrimitiveType::Double: return "System.Double";
        case PrimitiveType::Int16: return "System.Int16";
        case PrimitiveType::Int32: return "System.Int32";
        case PrimitiveType::Int64: return "System.Int64";
        case PrimitiveType::SByte: return "System.SByte";
        case PrimitiveType::Single: return "System.Single";
        case PrimitiveType::TimeSpan: return "System.TimeSpan";
        case PrimitiveType::DateTime: return "System.DateTime";
        case PrimitiveType::UInt16: return "System.UInt16";
        case PrimitiveType::UInt32: return "System.UInt32";
        case PrimitiveType::UInt64: return "System.UInt64";
        case PrimitiveType::String: return "System.String";
        // Codes outside the list, such as None, give the object type instead of an error.
        default: return "System.Object";
    }
}

std::string GenericTypeName(std::string_view generic, std::string_view argument, std::string_view argumentLibrary) {
    return std::string(generic) + "[[" + QualifiedTypeName(argument, argumentLibrary) + "]]";
}

bool ParseGenericTypeName(std::string_view name, std::string_view generic, std::string& argument,
                          std::string& argumentLibrary) {
    // The four extra characters are the brackets; without this test the size subtractions below
    // could wrap around.
    if (name.size() < generic.size() + 4 || name.substr(0, generic.size()) != generic) return false;
    std::string_view rest = name.substr(generic.size());
    if (rest.substr(0, 2) != "[[" || rest.substr(rest.size() - 2) != "]]") return false;
    std::string_view inner = rest.substr(2, rest.size() - 4);
    // The type part ends at the first comma outside brackets: the argument may itself be generic,
    // and the assembly name has commas of its own.
    int depth = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        if (c == '[')
            ++depth;
        else if (c == ']' && --depth < 0)
            return false;
        else if (c == ',' && depth == 0) {
            std::string_view library = inner.substr(i + 1);
            while (!library.empty() && library.front() == ' ') library.remove_prefix(1);
            // Brackets in the library part mean more than one argument: "A, L],[B, M" splits at
            // the first comma and leaves "L],[B, M", which is refused.
            if (i == 0 || library.empty() || library.find_first_of("[]") != std::string_view::npos) return false;
            // The outputs are assigned on success alone, so a false return leaves them untouched.
            argument = inner.substr(0, i);
            argumentLibrary = library;
            return true;
        }
    }
    return false;
}

}  // namespace engine::nrbf
