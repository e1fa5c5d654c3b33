/*
 * Holds the list of quality profiles and the index of the active one, and builds profiles from
 * JSON. FromValue does the parsing and checking for both FromJson and the asset loader registered
 * at the end. Loading a profile does not activate it: it has to be passed to SetProfiles or
 * SetActiveProfile. The functions that change the state keep the list non-empty and the level
 * within it, which current() depends on.
 */
#include "engine/media/QualitySettings.h"

#include <algorithm>
#include <stdexcept>

#include "engine/media/AssetJson.h"

namespace engine {
namespace {

// Invariant: `profiles` has at least one entry, none of them null, and `level` is a valid index
// into it.
struct State {
    std::vector<std::shared_ptr<QualityProfile>> profiles;
    int level = 0;
};

// Starts from scale 1, msaa 1 and shadows on, so an omitted key keeps its default. Unknown keys
// throw, which exposes misspelt settings instead of ignoring them.
std::shared_ptr<QualityProfile> FromValue(const std::string& name, const nlohmann::json& j) {
    const std::string where = "quality profile '" + name + "'";
    if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
    auto p = QualityProfile::Make(name, 1, 1, true);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = where + ", '" + it.key() + "'";
        const nlohmann::json& v = it.value();
        if (it.key() == "resolutionScale") {
            if (!v.is_number() || v.get<double>() < 0.25 || v.get<double>() > 2)
                throw std::runtime_error(at + ": expected a number from 0.25 to 2");
            p->resolutionScale = v.get<float>();
        } else if (it.key() == "minResolutionScale") {
            if (!v.is_number() || v.get<double>() < 0.25 || v.get<double>() > 2)
                throw std::runtime_error(at + ": expected a number from 0.25 to 2");
            p->minResolutionScale = v.get<float>();
        } else if (it.key() == "msaa") {
            // Anything but a JSON integer becomes 0 and fails the next test, so 4.0 is rejected
            // while 4 is accepted.
            int m = v.is_number_integer() ? v.get<int>() : 0;
            if (m != 1 && m != 2 && m != 4 && m != 8) throw std::runtime_error(at + ": expected 1, 2, 4 or 8");
            p->msaa = m;
        } else if (it.key() == "smoothEdges") {
            if (!v.is_boolean()) throw std::runtime_error(at + ": expected a boolean");
            p->smoothEdges = v.get<bool>();
        } else if (it.key() == "shadows") {
            if (!v.is_boolean()) throw std::runtime_error(at + ": expected a boolean");
            p->shadows = v.get<bool>();
        } else if (it.key() == "bloom") {
            if (!v.is_boolean()) throw std::runtime_error(at + ": expected a boolean");
            p->bloom = v.get<bool>();
        } else {
            throw std::runtime_error(where + ": unknown key '" + it.key() + "'");
        }
    }
    // Checked after the loop because the two keys may come in either order and one may be absent,
    // leaving its default to be compared.
    if (p->minResolutionScale > p->resolutionScale)
        throw std::runtime_error(where + ": 'minResolutionScale' is above 'resolutionScale'");
    return p;
}

std::vector<std::shared_ptr<QualityProfile>> Defaults() {
    return {QualityProfile::Make("Low", 0.5f, 1, false), QualityProfile::Make("Medium", 0.75f, 2, true),
            QualityProfile::Make("High", 1.0f, 4, true)};
}

// Built on the first call, so it is ready even during static initialisation elsewhere. Level 2 is
// "High".
State& state() {
    static State s{Defaults(), 2};
    return s;
}

}  // namespace

std::shared_ptr<QualityProfile> QualityProfile::Make(const std::string& name, float resolutionScale, int msaa,
                                                     bool shadows) {
    auto p = std::make_shared<QualityProfile>();
    p->name = name;
    p->resolutionScale = resolutionScale;
    p->msaa = msaa;
    p->shadows = shadows;
    return p;
}

std::shared_ptr<QualityProfile> QualityProfile::FromJson(const std::string& name, const std::string& json) {
    return FromValue(name, ParseAssetJson("quality profile '" + name + "'", json));
}

const std::vector<std::shared_ptr<QualityProfile>>& QualitySettings::profiles() { return state().profiles; }

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (auto& p : state().profiles) out.push_back(p->name);
    return out;
}

bool QualitySettings::SetProfiles(std::vector<std::shared_ptr<QualityProfile>> list, int level) {
    // A rejected list leaves the current profiles and level unchanged.
    if (list.empty() || std::find(list.begin(), list.end(), nullptr) != list.end()) return false;
    State& s = state();
    s.profiles = std::move(list);
    // With three profiles, level 7 becomes 2 and -1 becomes 0; SetQualityLevel instead ignores an
    // index out of range.
    s.level = std::clamp(level, 0, static_cast<int>(s.profiles.size()) - 1);
    return true;
}

int QualitySettings::GetQualityLevel() { return state().level; }

void QualitySettings::SetQualityLevel(int index) {
    State& s = state();
    if (index >= 0 && index < static_cast<int>(s.profiles.size())) s.level = index;
}

// The reference lasts only as long as something holds the profile; SetProfiles or Reset may
// release it.
const QualityProfile& QualitySettings::current() { return *state().profiles[static_cast<size_t>(state().level)]; }

void QualitySettings::SetActiveProfile(const std::shared_ptr<QualityProfile>& profile) {
    if (!profile) return;
    State& s = state();
    // Compares pointers, not names, so a different profile with the same name is appended as a new
    // entry.
    auto it = std::find(s.profiles.begin(), s.profiles.end(), profile);
    // Takes the iterator insert returns, since growing the vector can invalidate the old one.
    if (it == s.profiles.end()) it = s.profiles.insert(s.profiles.end(), profile);
    s.level = static_cast<int>(it - s.profiles.begin());
}

void QualitySettings::Reset() { state() = State{Defaults(), 2}; }

namespace {
// Initialising this constant registers the loader during static initialisation; the inner lambda
// reads <dir>/quality/<name>.json when a profile is requested.
const bool registered = [] {
    Assets::RegisterKind(
        QualityProfile::kAssetKind, [](const std::string& dir, const std::string& name) -> std::shared_ptr<Asset> {
            return FromValue(name, LoadAssetJson("quality profile '" + name + "'", dir + "/quality/" + name + ".json"));
        });
    return true;
}();
}  // namespace

}  // namespace engine
