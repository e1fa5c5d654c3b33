// Fuzz target for the HTTP date parser: any input must be either rejected or accepted as a real
// date whose canonical form parses back to the same instant.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/Culture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<engine::DateTime> parsed = engine::ParseHttpDate(text);
    if (!parsed) return 0;
    if (parsed->Kind() != engine::DateTimeKind::Utc) __builtin_trap();
    std::string canonical = engine::FormatHttpDate(*parsed);
    // Names match without case, so only the length and the instant must survive the round trip.
    if (canonical.size() != text.size()) __builtin_trap();
    std::optional<engine::DateTime> again = engine::ParseHttpDate(canonical);
    if (!again || *again != *parsed) __builtin_trap();
    return 0;
}
