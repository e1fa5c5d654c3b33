#pragma once
// Assets are shared, immutable-by-default data loaded from content/: clips, sprites, materials,
// animator controllers, videos. They live as long as something holds them.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
public:
    // "kind/name" as written in content references, e.g. "material/Stone".
    std::string assetPath;
};

// Loads "kind/name" on first use and caches it. Loaders for each kind are registered by the
// modules that own the asset type; the content folder is set by whoever starts the world.
class Assets {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& contentDir, const std::string& name)>;
    static void RegisterKind(const std::string& kind, Loader loader);
    // Throws std::runtime_error naming the asset when the kind is unknown or loading fails.
    static std::shared_ptr<Asset> Load(const std::string& path);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path));
    }
    static void SetContentDir(const std::string& dir);
    static const std::string& contentDir();
    static void ClearCache();
    // Everything loaded so far, handed over (the cache is left empty), so that a reload can put
    // it back when it fails.
    using Cache = std::map<std::string, std::shared_ptr<Asset>>;
    static Cache TakeCache();
    static void RestoreCache(Cache cache);
};

}  // namespace engine
