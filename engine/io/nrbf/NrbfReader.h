#pragma once
// Reads a binary object-graph stream (.NET BinaryFormatter, MS-NRBF) into a Graph.
//
// Accepts every valid arrangement: objects inline or referenced, forward references (resolved at
// message end), metadata reuse, null runs, any library name, and bytes after the message end
// (ignored). Rejects malformed input with NrbfError, never by crashing: truncation, unknown or
// misplaced records, repeated or dangling ids, references to value types, values that do not fit
// their declared type, and lengths larger than the bytes left. Memory stays proportional to the
// stream size, except for null runs, which are capped by ReadOptions::maxNullSlots.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/io/nrbf/NrbfGraph.h"

namespace engine::nrbf {

struct ReadOptions {
    // Deepest nesting of records written in place (value types inside value types, inline
    // objects), counted from the top level.
    std::size_t maxDepth = 200;
    // Array slots all null-run records of the stream may fill together; these are the only slots
    // not backed by stream bytes.
    std::size_t maxNullSlots = std::size_t{1} << 22;
    // When not empty, the root must be a class object of this full type name.
    std::string rootType;
};

// `bytesUsed`, when given, receives the offset just past the message-end record.
Graph Read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {}, std::size_t* bytesUsed = nullptr);

}  // namespace engine::nrbf
