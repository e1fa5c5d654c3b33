#pragma once
// JSON snapshots of a running world, the stable format tools and end-to-end tests read:
//   {"frame", "time", "scene", "objects": [{"path", "name", "tag", "active", "activeInHierarchy",
//    "position", "rotation", "localScale", "components": [{"type", "enabled", "fields": {...}}]}],
//    "audio": {"started": {clip: {"count", "firstFrame", "lastFrame"}}, "playing": [{"source",
//    "clip", "loop", "volume"}]}, "log": [...], "screenLog": [...]}
// "started" counts every sound a source began (muted or not); "playing" lists what the enabled
// sources sound at the snapshot. Objects kept across loads come first, then the active scene, each hierarchy in order.
// Enumerations appear by member name, references as the target's path (templates as
// "prefab:Name/Child") or null, assets as "kind/name", rotations as Euler degrees. An Animator's
// entry also has "state" (the state it plays) and "parameters" ({name: value}, typed as declared).
// A shared record met again within one field is written {"sameAs": "chapters[0]"} (where in
// that field it was written first). NaN and infinities appear as the strings "NaN", "Infinity" and "-Infinity"; bytes
// of a text that are not UTF-8 as U+FFFD.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

struct DumpOptions {
    // Lines of the player-facing log, supplied by the game.
    std::function<std::vector<std::string>()> screenLog;
};

// One snapshot as a JSON text (no trailing newline).
std::string DumpState(const World& world, const DumpOptions& options);
// Several snapshots as a JSON array.
std::string DumpStates(const std::vector<std::string>& snapshots);

}  // namespace engine
