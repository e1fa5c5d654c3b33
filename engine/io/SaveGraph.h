#pragma once
// Registered records as MS-NRBF object graphs: how the game's save file is written and read.
//
// A record becomes a class object named by its .NET-style full name (TypeBuilder::FullName,
// e.g. "Halvex.v1.Managers.DataManager+Data") in `library`, with its fields as members in
// declared order: bool as Boolean, int as Int32, long as Int64, float as Single, double as
// Double, strings as string objects, enumerations as Int32, records (held or shared) as
// referenced objects, std::vector as the platform's generic list. A shared record held twice
// is written once and referenced twice, and reads back shared.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

// The largest save file read: a save is a few kilobytes, so anything past this is not one.
inline constexpr std::size_t kMaxSaveBytes = 1 << 20;

// The library record every save names: this game's code library.
inline constexpr const char* kSaveLibrary = "Halvex, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Throws engine::nrbf::NrbfError when a field cannot be saved (vectors, references, assets).
std::vector<uint8_t> SaveRecord(const void* record, const TypeDesc* type, const std::string& library = kSaveLibrary);
// Replaces `record` with the stream's root; any library name is accepted. Throws
// engine::nrbf::NrbfError on a malformed stream, a root of another type, a member missing or
// not of its field's type, or a member the record does not have; `record` is then unchanged.
// Objects the stream shares are bound once per reference except shared records, so binding
// also refuses a stream that would bind to more than 16 times its own size (plus 64 KiB):
// memory and time stay proportional to the file.
void LoadRecord(std::span<const uint8_t> bytes, void* record, const TypeDesc* type);

template <class T>
std::vector<uint8_t> SaveRecord(const T& record) {
    return SaveRecord(&record, TypeOf<T>());
}
template <class T>
void LoadRecord(std::span<const uint8_t> bytes, T& record) {
    LoadRecord(bytes, &record, TypeOf<T>());
}

}  // namespace engine
