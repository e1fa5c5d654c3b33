#pragma once
// Scenes and templates from a content folder:
//   <dir>/scenes/<Name>.json   {"objects": [object, ...]}
//   <dir>/prefabs/<Name>.json  object
// An object is {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
// "scale", "components": [{"type": "T", "enabled": b, <field>: value...}], "children": [...]},
// or {"prefab": "Name", ...} for a copy of a template, where "components" entries override the
// fields of the copy's first component of that type (or add one), "children" adds objects and
// "overrides": {"Child/Path": {object fields}} changes objects inside the copy.
// Field values: numbers, strings, booleans, enumerations by member name, vectors as arrays,
// colours as arrays or "#rrggbb[aa]", records as objects, lists as arrays, and references:
// {"ref": "Path/To/Object"} (an object or its transform), {"ref": "Path", "component": "Type"},
// {"prefab": "Name"} (a template), {"asset": "kind/name"}, or null. Paths start at a root of the
// scene being loaded (then of the objects kept across loads); inside a template they start at
// the template's root ("." is the root itself).
// Any error names the file, the object path and the field, and nothing of a broken scene runs.
// Limits: objects nest at most kMaxDepth deep (templates' own children counted) and one file
// makes at most kMaxObjects objects (copies of templates included); content past them is refused.
#include <string>

namespace engine {

class World;
class GameObject;
struct Scene;

class Content {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxObjects = 100'000;

    explicit Content(std::string dir);
    const std::string& dir() const { return dir_; }
    // Makes `world` load its scenes and templates from this folder.
    void Install(World& world) const;
    bool SceneExists(const std::string& name) const;
    // Throw std::runtime_error with the full context of the first error.
    void BuildScene(World& world, const std::string& name, Scene& scene) const;
    GameObject* BuildTemplate(World& world, const std::string& name) const;

private:
    std::string dir_;
};

}  // namespace engine
