/*
 * Loads assets by "kind/name" through a loader registered per kind, and shares each result from a
 * cache. Loaders, cache and content folder sit in one process-wide state, so a kind must be
 * registered before its first Load.
 */
#include "engine/core/Asset.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

struct State {
    std::map<std::string, Assets::Loader> loaders;
    Assets::Cache cache;
    std::string contentDir = "content";
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void Assets::RegisterKind(const std::string& kind, Loader loader) { state().loaders[kind] = std::move(loader); }

std::shared_ptr<Asset> Assets::Load(const std::string& path) {
    State& s = state();
    if (auto it = s.cache.find(path); it != s.cache.end()) return it->second;
    size_t slash = path.find('/');
    // Both halves must be non-empty, so "/Stone" and "material/" throw. Only the first slash
    // splits: "a/b/c" is kind a, name b/c.
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size())
        throw std::runtime_error("asset '" + path + "': expected \"kind/name\"");
    std::string kind = path.substr(0, slash);
    auto it = s.loaders.find(kind);
    if (it == s.loaders.end()) throw std::runtime_error("asset '" + path + "': unknown asset kind '" + kind + "'");
    std::shared_ptr<Asset> a = it->second(s.contentDir, path.substr(slash + 1));
    if (!a) throw std::runtime_error("asset '" + path + "': not found");
    a->assetPath = path;
    // Stored only after success, so a failed load is tried again next time.
    s.cache[path] = a;
    return a;
}

void Assets::SetContentDir(const std::string& dir) {
    state().contentDir = dir;
    // Cache keys leave out the folder, so old entries would otherwise answer for the new one.
    state().cache.clear();
}

const std::string& Assets::contentDir() { return state().contentDir; }

void Assets::ClearCache() { state().cache.clear(); }

Assets::Cache Assets::TakeCache() { return std::exchange(state().cache, {}); }

void Assets::RestoreCache(Cache cache) { state().cache = std::move(cache); }

}  // namespace engine
