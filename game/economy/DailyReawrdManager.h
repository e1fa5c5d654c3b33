#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"

class DailyItem;

// The daily reward panel with its seven items in cycle order. Its animator's "State" is 1 when
// opened and 2 when closing; a close hides the panel kCloseSeconds later.
class DailyReawrdManager : public engine::Behaviour {
    HALVEX_TYPE(DailyReawrdManager)
public:
    static constexpr float kCloseSeconds = 0.4f;

    static engine::Ref<DailyReawrdManager> instance;

    std::vector<engine::Ref<DailyItem>> items;
    bool taken = false;
    engine::Ref<engine::Animator> ani;

    void Open();
    void Close();
    // Stores the next cycle position ("index") and writes the preferences.
    void Save(int index);
    // The preference keys of a claim: the day last claimed and the next position (absent when
    // the store has no such key).
    struct Claim {
        std::optional<std::string> date;
        std::optional<int> index;
    };
    static Claim StoredClaim();
    // Stores both keys of `claim` together (an absent one is removed) and writes the preferences.
    // On failure the store keeps its previous keys, in memory as on disk, and false is returned.
    [[nodiscard]] static bool StoreClaim(const Claim& claim);

protected:
    void Awake() override;

private:
    engine::Coroutine HideAfterClose();
};
