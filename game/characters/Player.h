#pragma once
#include <memory>

#include "game/characters/Character.h"

namespace Halvex::v1::Characters {

// The hero. Its stats record is also the saved stats' type; the hero's controller itself is
// built on the input hooks below, which the HUD buttons reach through the UI manager.
class Player : public Character {
    HALVEX_TYPE(Player)
public:
    // The hero's persistent stats and currencies (saved as part of the game data).
    struct CharacterProperties {
        HALVEX_RECORD(CharacterProperties)
        CharacterProperties() = default;
        // A copy starts with full mana: every field is copied except `mana`, which becomes the
        // source's `maxMana`. Moves and assignments take every field as it is.
        CharacterProperties(const CharacterProperties& other);
        CharacterProperties& operator=(const CharacterProperties&) = default;
        CharacterProperties(CharacterProperties&&) = default;
        CharacterProperties& operator=(CharacterProperties&&) = default;

        float runSpeed = 0;        // world units per second; rolling adds 5
        float lookSpeed = 0;       // fraction of the turn per second of physics time
        float pullSpeed = 0;
        float mana = 0;            // 0..maxMana
        float attackExitTime = 0;  // seconds of one sword swing
        float doDamageTime = 0;    // seconds from the start of a swing to its hit
        int level = 0;
        float nextExp = 0;
        float exp = 0;
        int manaPortionAmount = 0;
        int healthPortionAmount = 0;
        float maxHealth = 0;
        float maxMana = 0;
        int baseDamage = 0;
        int coin = 0;
        int gen = 0;
        int battlePoint = 0;
    };

    // The live stats of the running level; shared with the saved stats after a full save.
    std::shared_ptr<CharacterProperties> cProps = std::make_shared<CharacterProperties>();

    void AttackInput();
    void RollingInput();
    void UseSpellInput(int index);  // spell button 0, 1 or 2
    void UseMana();
    void UseHealth();
    void PullBlockInput();
    void ReleasePullBlockInput();
    void PullCrossBow();
    void ReleaseCrossBow();
};

}  // namespace Halvex::v1::Characters
