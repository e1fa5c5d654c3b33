/*
 * Turns a running world into JSON text. DumpState collects the frame data, objects, audio and logs
 * into one ordered document and serializes it. DumpObject walks each hierarchy and hands component
 * fields to detail::WriteField, which gets NameOf as a callback so that object references come out
 * as text. DumpStates works on finished texts and simply joins them.
 */
#include "engine/io/StateDump.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/io/detail/FieldJson.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioService.h"
#include "engine/media/AudioSource.h"

namespace engine {
namespace {

using detail::Json;

// Components go through FloatForJson one by one, so a non-finite one becomes a string beside two
// numbers.
Json Vec(Vector3 v) {
    return Json::array({detail::FloatForJson(v.x), detail::FloatForJson(v.y), detail::FloatForJson(v.z)});
}

// A null pointer fails both casts and gives JSON null, as does an object that is neither a
// GameObject nor a Component. A component is named by its owner's path alone, without its type.
Json NameOf(const World& world, const Object* o) {
    const GameObject* g = dynamic_cast<const GameObject*>(o);
    if (!g)
        if (auto* c = dynamic_cast<const Component*>(o)) g = c->gameObject();
    if (!g) return nullptr;
    if (g->isTemplate()) {
        const GameObject* root =
            g->transform()->parent() ? const_cast<Transform*>(g->transform())->root()->gameObject() : g;
        const std::string* name = world.TemplateName(root);
        // Relies on Path() starting with the root's own name, which is cut off so the template's
        // name can replace it. With template "Enemy" and root "Foe", the child path "Foe/Gun"
        // leaves "/Gun" and gives "prefab:Enemy/Gun".
        std::string rest = g == root ? "" : g->transform()->Path().substr(root->name.size());
        return "prefab:" + (name ? *name : root->name) + rest;
    }
    return g->transform()->Path();
}

// What an animator plays and its parameters by name, typed as the controller declares them.
void AddAnimatorState(const Animator& animator, Json& out) {
    out["state"] = animator.currentStateName();
    Json params = Json::object();
    for (const auto& [param, value] : animator.parameterValues()) {
        switch (param.type) {
            case AnimatorController::ParamType::Int: params[param.name] = static_cast<long long>(value); break;
            case AnimatorController::ParamType::Bool: params[param.name] = value != 0; break;
            case AnimatorController::ParamType::Float:
                params[param.name] = detail::FloatForJson(static_cast<float>(value));
                break;
        }
    }
    out["parameters"] = std::move(params);
}

// Appends the object and then its descendants, depth first, to the one flat array `out`; nesting
// shows only in "path". Inactive objects are included.
void DumpObject(const World& world, const GameObject* g, Json& out) {
    Json o = Json::object();
    o["path"] = g->transform()->Path();
    o["name"] = g->name;
    o["tag"] = g->tag;
    o["active"] = g->activeSelf();
    o["activeInHierarchy"] = g->activeInHierarchy();
    o["position"] = Vec(g->transform()->position());
    o["rotation"] = Vec(g->transform()->eulerAngles());
    o["localScale"] = Vec(g->transform()->localScale());
    Json comps = Json::array();
    auto namer = [&world](const Object* t) { return NameOf(world, t); };
    for (auto& c : g->components()) {
        // The transform is itself among the components; its pose is already written above.
        if (c.get() == g->transform()) continue;
        Json cj = Json::object();
        cj["type"] = c->type()->name;
        cj["enabled"] = c->enabled();
        Json fields = Json::object();
        for (const FieldDesc* f : c->type()->AllFields())
            fields[f->name] = detail::WriteField(f->access(c.get()), f->type, namer);
        cj["fields"] = std::move(fields);
        // Animator state goes beside "fields" in the component's entry, not inside it.
        if (const auto* animator = dynamic_cast<const Animator*>(c.get())) AddAnimatorState(*animator, cj);
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    // Pushed before the recursion so that a parent precedes its children.
    out.push_back(std::move(o));
    for (Transform* child : g->transform()->children()) DumpObject(world, child->gameObject(), out);
}

// What the run has started and what sounds now, for runs that have no audio device to hear.
Json AudioState(const World& world) {
    Json audio = Json::object();
    Json started = Json::object();
    Json playing = Json::array();
    // Without an audio service both containers stay empty, but their keys are still written.
    if (const AudioService* service = world.FindService<AudioService>()) {
        for (const auto& [clip, s] : service->started())
            started[clip] = {{"count", s.count}, {"firstFrame", s.firstFrame}, {"lastFrame", s.lastFrame}};
        // A source with two sounds at once gives two entries with the same path.
        for (const AudioSource* source : service->sources())
            for (const AudioSource::Sounding& sound : source->sounding())
                playing.push_back({{"source", source->transform()->Path()},
                                   {"clip", sound.clip->name},
                                   {"loop", sound.loop},
                                   {"volume", detail::FloatForJson(sound.volume)},
                                   {"pan", detail::FloatForJson(sound.pan)}});
    }
    audio["started"] = std::move(started);
    audio["playing"] = std::move(playing);
    return audio;
}

}  // namespace

std::string DumpState(const World& world, const DumpOptions& options) {
    Json d = Json::object();
    d["frame"] = world.frameCount();
    d["time"] = world.time();
    d["scene"] = world.activeScene() ? world.activeScene()->name : "";
    Json objects = Json::array();
    // Either scene may be null and is then skipped.
    for (const Scene* s : {world.persistentScene(), world.activeScene()})
        if (s)
            for (const GameObject* r : s->roots) DumpObject(world, r, objects);
    d["objects"] = std::move(objects);
    d["audio"] = AudioState(world);
    d["log"] = Debug::Lines();
    // Calling an empty std::function would throw, so an unset callback gives an empty array.
    d["screenLog"] = options.screenLog ? options.screenLog() : std::vector<std::string>{};
    // Texts from saves, servers and logs may hold any bytes: invalid UTF-8 becomes U+FFFD rather
    // than stopping the dump.
    return d.dump(1, ' ', false, Json::error_handler_t::replace);
}

// Snapshots are inserted verbatim, so each must already be valid JSON. Commas go only between
// entries: with two, the first ends in ",\n" and the second in "\n". No snapshots gives "[\n]",
// still a valid array.
std::string DumpStates(const std::vector<std::string>& snapshots) {
    std::string out = "[\n";
    for (size_t i = 0; i < snapshots.size(); ++i) {
        out += snapshots[i];
        out += i + 1 < snapshots.size() ? ",\n" : "\n";
    }
    out += "]";
    return out;
}

}  // namespace engine
