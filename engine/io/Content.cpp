/*
 * Builds scenes and templates from JSON files below one directory and plugs into a World through
 * three callbacks. A Builder handles one file: it creates the objects from each root downwards,
 * applies their settings and components, and queues every reference field it meets. Only when all
 * objects exist does ResolveReferences fill those fields, so it must run after the last Build. Bad
 * content ends the build with an exception that names the file and, where known, the object and
 * component.
 */
#include "engine/io/Content.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/io/detail/FieldJson.h"

namespace engine {
namespace {

using detail::Json;
using detail::PendingRef;

// A name becomes one part of a file path, so separators, "." and ".." are refused to keep it
// inside its directory. "Level1" passes, "a/b" does not.
bool SafeName(const std::string& n) {
    return !n.empty() && n != "." && n != ".." && n.find_first_of("/\\") == std::string::npos &&
           n.find('\0') == std::string::npos;
}

Json ReadJsonFile(const std::string& path) {
    // Binary mode hands the bytes to the parser unchanged on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonText<Json>(ss.str(), path);
}

// Builds the objects of one file (a scene or a template) and then resolves their references.
class Builder {
public:
    // `templateName` names the template being built; empty for a scene.
    Builder(World& w, std::string file, Scene* scene, std::string templateName = {})
        : w_(w), file_(std::move(file)), scene_(scene), templateName_(std::move(templateName)) {}

    // `depth` counts from 1 for a root of the file.
    GameObject* Build(const Json& j, Transform* parent, const std::string& parentPath, int depth = 1) {
        if (!j.is_object())
            throw std::runtime_error(file_ + ": object under '" + parentPath + "': expected a JSON object");
        // Checked before anything is created, which also bounds the recursion through children.
        if (depth > Content::kMaxDepth)
            throw std::runtime_error(file_ + ": object under '" + parentPath + "': objects nest deeper than " +
                                     std::to_string(Content::kMaxDepth) + " levels");
        // Only picks a usable name, which the error messages need from here on. A "name" that is
        // not a string is passed over here and rejected later in ApplyObject.
        std::string name = j.contains("name") && j["name"].is_string()       ? j["name"].get<std::string>()
                           : j.contains("prefab") && j["prefab"].is_string() ? j["prefab"].get<std::string>()
                                                                             : std::string("GameObject");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // Unknown keys are errors, so a misspelt "postion" stops the build instead of being
        // silently ignored.
        for (auto it = j.begin(); it != j.end(); ++it) {
            static const char* known[] = {"name",  "tag",        "layer",    "active", "position", "rotation",
                                          "scale", "components", "children", "prefab", "overrides"};
            if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
                std::end(known))
                Fail(path, "unknown key '" + it.key() + "'");
        }
        GameObject* go;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) Fail(path, "'prefab' must be a template name");
            GameObject* tmpl;
            try {
                tmpl = w_.Template(j["prefab"].get<std::string>());
            } catch (const std::exception& e) {
                Fail(path, std::string("prefab: ") + e.what());
            }
            // The copy's objects are counted before Clone runs, so a prefab that would break a
            // limit is never copied.
            Count(tmpl, depth, path);
            // A null scene_ means a template is being built, and the last argument tells Clone so.
            go = w_.Clone(tmpl, scene_, parent, scene_ == nullptr);
            go->name = name;
            // Set before the settings are applied, so that BuildTemplate can find and discard the
            // object if a later step throws.
            if (!root_) SetRoot(go);
            ApplyObject(go, j, path, true);
            if (j.contains("overrides")) {
                const Json& o = j["overrides"];
                if (!o.is_object()) Fail(path, "'overrides' must map child paths to objects");
                // Keys are child paths within the copy. This runs before the file's own "children"
                // are added, so an override reaches only objects that came with the prefab.
                for (auto it = o.begin(); it != o.end(); ++it) {
                    Transform* t = go->transform()->Find(it.key());
                    if (!t) Fail(path, "overrides: no child '" + it.key() + "' in prefab");
                    if (it.value().contains("children") || it.value().contains("prefab") ||
                        it.value().contains("overrides"))
                        Fail(path + "/" + it.key(), "an override may not add children or prefabs");
                    ApplyObject(t->gameObject(), it.value(), path + "/" + it.key(), true);
                }
            }
        } else {
            if (j.contains("overrides")) Fail(path, "'overrides' needs 'prefab'");
            if (++objects_ > Content::kMaxObjects) TooMany(path);
            // A scene root is given the scene, a child of either kind only its parent, and a
            // template root has neither and comes from NewTemplate.
            go = scene_ ? w_.NewObject(name, parent ? nullptr : scene_, parent)
                        : (parent ? w_.NewObject(name, nullptr, parent) : w_.NewTemplate(name));
            if (!root_) SetRoot(go);
            ApplyObject(go, j, path, false);
        }
        if (j.contains("children")) {
            const Json& c = j["children"];
            if (!c.is_array()) Fail(path, "'children' must be an array");
            // Children of a prefab object are added beside those the prefab brought along.
            for (const Json& child : c) Build(child, go->transform(), path, depth + 1);
        }
        return go;
    }

    // Waiting until everything is built lets an object refer to one that comes later in the file.
    // The first reference that fails ends the build, with its object and component added to the
    // message.
    void ResolveReferences() {
        for (auto& p : refs_) {
            try {
                Resolve(p.ref);
            } catch (const std::exception& e) {
                throw std::runtime_error(file_ + ": object '" + p.objectPath + "', component " + p.component + ", " +
                                         e.what());
            }
        }
        refs_.clear();
    }

    GameObject* root() const { return root_; }

private:
    // Keeps the path and component type next to the reference, because by the time it is resolved
    // the JSON position it came from is no longer at hand.
    struct Pending {
        PendingRef ref;
        std::string objectPath;
        std::string component;
    };

    // Counts the objects a copy of `tmpl` at `depth` adds, and how deep they go.
    void Count(GameObject* tmpl, int depth, const std::string& path) {
        // Walks the template with its own stack instead of recursion. A root with one child placed
        // at depth 5 adds 2 objects and reaches depth 6.
        std::vector<std::pair<Transform*, int>> todo{{tmpl->transform(), depth}};
        while (!todo.empty()) {
            auto [t, d] = todo.back();
            todo.pop_back();
            if (++objects_ > Content::kMaxObjects) TooMany(path);
            if (d > Content::kMaxDepth)
                Fail(path, "objects nest deeper than " + std::to_string(Content::kMaxDepth) +
                               " levels (with the prefab's own)");
            for (Transform* c : t->children()) todo.emplace_back(c, d + 1);
        }
    }

    [[noreturn]] void TooMany(const std::string& path) const {
        Fail(path, "the file makes more than " + std::to_string(Content::kMaxObjects) + " objects");
    }

    // The world is told of a template's root as soon as it exists, before its components and
    // children are read. Scenes have no template name and skip this.
    void SetRoot(GameObject* go) {
        root_ = go;
        if (!templateName_.empty()) w_.TemplateRootCreated(templateName_, go);
    }

    // Each message starts with file_; ApplyObject relies on that to recognise errors that are
    // already complete.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw std::runtime_error(file_ + ": object '" + path + "': " + what);
    }
    [[noreturn]] void Fail(const std::string& path, const std::string& type, const std::string& what) const {
        throw std::runtime_error(file_ + ": object '" + path + "', component " + type + ", " + what);
    }

    // Serves new objects, prefab copies and overrides alike. Absent keys leave the current value
    // untouched, so a copy keeps whatever its template had.
    void ApplyObject(GameObject* go, const Json& j, const std::string& path, bool mergeComponents) {
        try {
            if (j.contains("name") && !j["name"].is_string()) Fail(path, "'name' must be a string");
            if (j.contains("tag")) {
                if (!j["tag"].is_string()) Fail(path, "'tag' must be a string");
                go->tag = j["tag"].get<std::string>();
            }
            if (j.contains("layer")) {
                if (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 || j["layer"].get<int>() > 31)
                    Fail(path, "'layer' must be an integer from 0 to 31");
                go->layer = j["layer"].get<int>();
            }
            if (j.contains("active")) {
                if (!j["active"].is_boolean()) Fail(path, "'active' must be a boolean");
                go->SetActive(j["active"].get<bool>());
            }
            // Receives any references ReadField reports; the three transform fields are plain
            // values, so the list is not used afterwards.
            std::vector<PendingRef> none;
            Transform* t = go->transform();
            if (j.contains("position")) {
                Vector3 v;
                detail::ReadField(j["position"], &v, TypeOf<Vector3>(), "position", none);
                t->SetLocalPosition(v);
            }
            if (j.contains("rotation")) {
                Quaternion q;
                detail::ReadField(j["rotation"], &q, TypeOf<Quaternion>(), "rotation", none);
                t->SetLocalRotation(q);
            }
            if (j.contains("scale")) {
                Vector3 v;
                detail::ReadField(j["scale"], &v, TypeOf<Vector3>(), "scale", none);
                t->SetLocalScale(v);
            }
        } catch (const std::runtime_error& e) {
            std::string msg = e.what();
            // A prefix test: a message that already starts with the file name goes on unchanged,
            // while one from ReadField first gets the file and object path.
            if (msg.rfind(file_, 0) == 0) throw;
            Fail(path, msg);
        }
        if (!j.contains("components")) return;
        const Json& cs = j["components"];
        if (!cs.is_array()) Fail(path, "'components' must be an array");
        for (size_t i = 0; i < cs.size(); ++i) ApplyComponent(go, cs[i], path, mergeComponents);
    }

    // With merge, an entry changes the first component of exactly its type and adds one only if
    // there is none. Two entries of the same type then both act on that first component; without
    // merge each entry adds its own.
    void ApplyComponent(GameObject* go, const Json& c, const std::string& path, bool merge) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(path, "a component needs a \"type\" name");
        std::string type = c["type"].get<std::string>();
        const TypeDesc* td = TypeRegistry::Find(type);
        if (!td || !td->isComponent) Fail(path, "unknown component type '" + type + "'");
        // Transform is let through here so that the next check can give it a more helpful message.
        if (!td->create && td != TypeOf<Transform>())
            Fail(path, "component type '" + type + "' cannot be added (abstract)");
        if (td == TypeOf<Transform>()) Fail(path, "Transform is set through position, rotation and scale");
        Component* comp = nullptr;
        if (merge)
            for (auto& existing : go->components())
                if (existing->type() == td) {
                    comp = existing.get();
                    break;
                }
        // Added dormant, so its fields can be filled in first.
        if (!comp) comp = w_.AddComponentDormant(go, td);
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            // Goes through SetEnabled, not through the type's field table like the other keys.
            if (key == "enabled") {
                if (!it.value().is_boolean()) Fail(path, type, "field 'enabled': expected a boolean");
                comp->SetEnabled(it.value().get<bool>());
                continue;
            }
            const FieldDesc* f = td->FindField(key);
            if (!f) Fail(path, type, "unknown field '" + key + "'");
            std::vector<PendingRef> refs;
            try {
                detail::ReadField(it.value(), f->access(comp), f->type, key, refs);
            } catch (const std::exception& e) {
                Fail(path, type, e.what());
            }
            // Queued with the object path for ResolveReferences; nothing is looked up yet, as the
            // target may not exist.
            for (auto& r : refs) refs_.push_back(Pending{std::move(r), path, type});
        }
    }

    // In a template, "." is the root itself and other paths start below it. In a scene, the path
    // is tried in the scene being built and then in the persistent scene, so the scene's own
    // object wins when both have one.
    GameObject* Lookup(const std::string& path) const {
        if (!scene_) {
            if (path == ".") return root_;
            Transform* t = root_->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        if (GameObject* g = w_.FindByPath(*scene_, path)) return g;
        return w_.FindByPath(*w_.persistentScene(), path);
    }

    void Resolve(const PendingRef& r) {
        const Json& v = r.value;
        const std::string where = "field '" + r.where + "'";
        // An explicit null clears the field, which lets an override remove a reference set by its
        // prefab.
        if (v.is_null()) {
            r.type->setRef(r.field, nullptr);
            return;
        }
        const TypeDesc* want = r.type->target();
        Object* target = nullptr;
        if (v.contains("prefab")) {
            // The size check refuses any other key beside "prefab", including "component".
            if (v.size() != 1 || !v["prefab"].is_string())
                throw std::runtime_error(where + ": expected {\"prefab\": name}");
            GameObject* t;
            try {
                t = w_.TemplateReference(v["prefab"].get<std::string>());
            } catch (const std::exception& e) {
                throw std::runtime_error(where + ": " + e.what());
            }
            target = Pick(t, want, nullptr, where);
        } else {
            if (!v["ref"].is_string()) throw std::runtime_error(where + ": 'ref' must be an object path");
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it.key() != "ref" && it.key() != "component")
                    throw std::runtime_error(where + ": unknown key '" + it.key() + "' in reference");
            std::string path = v["ref"].get<std::string>();
            GameObject* g = Lookup(path);
            if (!g) throw std::runtime_error(where + ": no object at path '" + path + "'");
            const TypeDesc* comp = nullptr;
            if (v.contains("component")) {
                if (!v["component"].is_string()) throw std::runtime_error(where + ": 'component' must be a type name");
                comp = TypeRegistry::Find(v["component"].get<std::string>());
                if (!comp || !comp->isComponent)
                    throw std::runtime_error(where + ": unknown component type '" + v["component"].get<std::string>() +
                                             "'");
            }
            target = Pick(g, want, comp, where);
        }
        // Needed because a named "component" is picked without regard to the field's type; a type
        // the field cannot hold is caught here.
        if (!r.type->setRef(r.field, target))
            throw std::runtime_error(where + ": the referenced object is not a " + want->name);
    }

    // A named component type decides alone. Otherwise the field's own type does: a GameObject
    // field gets the object, a Transform field its transform, and other types the matching
    // component. A missing component throws, so the result is not null.
    static Object* Pick(GameObject* g, const TypeDesc* want, const TypeDesc* comp, const std::string& where) {
        if (comp) {
            Component* c = g->GetComponent(comp);
            if (!c) throw std::runtime_error(where + ": '" + g->transform()->Path() + "' has no " + comp->name);
            return c;
        }
        if (want == TypeOf<GameObject>()) return g;
        if (want == TypeOf<Transform>()) return g->transform();
        Component* c = g->GetComponent(want);
        if (!c) throw std::runtime_error(where + ": '" + g->transform()->Path() + "' has no " + want->name);
        return c;
    }

    World& w_;
    std::string file_;
    // Null while a template is built; Build and Lookup choose their behaviour by it.
    Scene* scene_;
    std::string templateName_;
    // The first object built. Template paths start from it; in a scene with several roots it is
    // simply the first one.
    GameObject* root_ = nullptr;
    std::vector<Pending> refs_;
    // Runs over the whole file, including the objects inside prefab copies.
    int objects_ = 0;
};

}  // namespace

Content::Content(std::string dir) : dir_(std::move(dir)) {}

void Content::Install(World& world) const {
    // The callbacks hold their own copy, so they keep working after this Content is gone.
    Content self = *this;
    world.sceneExists = [self](const std::string& n) { return self.SceneExists(n); };
    world.sceneBuilder = [self](World& w, const std::string& n, Scene& s) { self.BuildScene(w, n, s); };
    world.templateBuilder = [self](World& w, const std::string& n) { return self.BuildTemplate(w, n); };
}

// Answers false for an unusable name, where the two build methods throw.
bool Content::SceneExists(const std::string& name) const {
    return SafeName(name) && std::filesystem::is_regular_file(dir_ + "/scenes/" + name + ".json");
}

void Content::BuildScene(World& world, const std::string& name, Scene& scene) const {
    if (!SafeName(name)) throw std::runtime_error("'" + name + "' is not a scene name");
    std::string file = dir_ + "/scenes/" + name + ".json";
    Json j = ReadJsonFile(file);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        throw std::runtime_error(file + ": expected {\"objects\": [...]}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") throw std::runtime_error(file + ": unknown key '" + it.key() + "'");
    // One Builder serves all roots, so the object limit covers the whole scene and references may
    // cross from one root to another.
    Builder b(world, file, &scene);
    for (const Json& o : j["objects"]) b.Build(o, nullptr, "");
    b.ResolveReferences();
}

// The file holds a single object, the root, with the rest below it. Either the complete template
// is returned or an exception leaves.
GameObject* Content::BuildTemplate(World& world, const std::string& name) const {
    if (!SafeName(name)) throw std::runtime_error("'" + name + "' is not a template name");
    std::string file = dir_ + "/prefabs/" + name + ".json";
    Json j = ReadJsonFile(file);
    Builder b(world, file, nullptr, name);
    try {
        b.Build(j, nullptr, "");
        b.ResolveReferences();
    } catch (...) {
        // The root is null when the build failed before creating it. Otherwise the half-built
        // template is discarded before the error goes on to the caller.
        if (b.root()) world.DiscardDormant(b.root());
        throw;
    }
    // The file name wins over a "name" in the JSON: prefabs/Coin.json that says "Gold" still gives
    // a root called "Coin".
    b.root()->name = name;
    return b.root();
}

}  // namespace engine
