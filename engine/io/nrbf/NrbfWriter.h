#pragma once
// Writes a Graph as a binary object-graph stream laid out the way .NET's BinaryFormatter lays it
// out, so .NET reads it and the stream matches .NET's byte for byte where the graph is the same:
// - header with root id 1; ids come from one counter shared by objects and libraries;
// - one library record per library name, just before the first record that needs it;
// - the first object of a class as a class record with member names and types (the system-class
//   form for classes without a library), later objects with the same metadata as ClassWithId;
// - a string inline the first time it is met, a member reference afterwards;
// - reference objects and arrays as member references, the objects themselves queued and written
//   after the current one, in the order met; value types in place, with negative ids;
// - single-dimension zero-based arrays of primitives, objects and strings in their compact
//   records, all others as general array records; runs of nulls in arrays compressed.
// Only what is reachable from the root is written. Throws NrbfError (writing nothing) when the
// graph has no root, a value does not fit its declared type, an array's lengths do not match its
// elements, a value type contains itself, or value types nest deeper than maxDepth.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/io/nrbf/NrbfGraph.h"

namespace engine::nrbf {

struct WriteOptions {
    // Deepest nesting of value types written in place.
    std::size_t maxDepth = 200;
};

std::vector<std::uint8_t> Write(const Graph& graph, const WriteOptions& options = {});

}  // namespace engine::nrbf
