#include "game/characters/Player.h"

namespace Halvex::v1::Characters {

using Props = Player::CharacterProperties;

Props::CharacterProperties(const CharacterProperties& o)
    : runSpeed(o.runSpeed), lookSpeed(o.lookSpeed), pullSpeed(o.pullSpeed), mana(o.maxMana),
      attackExitTime(o.attackExitTime), doDamageTime(o.doDamageTime), level(o.level), nextExp(o.nextExp),
      exp(o.exp), manaPortionAmount(o.manaPortionAmount), healthPortionAmount(o.healthPortionAmount),
      maxHealth(o.maxHealth), maxMana(o.maxMana), baseDamage(o.baseDamage), coin(o.coin), gen(o.gen),
      battlePoint(o.battlePoint) {}

HALVEX_REGISTER_RECORD(Props, "Player.CharacterProperties") {
    t.FullName("Halvex.v1.Characters.Player+CharacterProperties");
    t.Field("runSpeed", &Props::runSpeed);
    t.Field("lookSpeed", &Props::lookSpeed);
    t.Field("pullSpeed", &Props::pullSpeed);
    t.Field("mana", &Props::mana);
    t.Field("attackExitTime", &Props::attackExitTime);
    t.Field("doDamageTime", &Props::doDamageTime);
    t.Field("level", &Props::level);
    t.Field("nextExp", &Props::nextExp);
    t.Field("exp", &Props::exp);
    t.Field("manaPortionAmount", &Props::manaPortionAmount);
    t.Field("healthPortionAmount", &Props::healthPortionAmount);
    t.Field("maxHealth", &Props::maxHealth);
    t.Field("maxMana", &Props::maxMana);
    t.Field("baseDamage", &Props::baseDamage);
    t.Field("coin", &Props::coin);
    t.Field("gen", &Props::gen);
    t.Field("battlePoint", &Props::battlePoint);
}

HALVEX_REGISTER(Player, Character) {
    t.Field("cProps", &Player::cProps);
}

// The hero's controller gives these their behaviour; until then a HUD button reaches the hero
// and nothing happens.
void Player::AttackInput() {}
void Player::RollingInput() {}
void Player::UseSpellInput(int) {}
void Player::UseMana() {}
void Player::UseHealth() {}
void Player::PullBlockInput() {}
void Player::ReleasePullBlockInput() {}
void Player::PullCrossBow() {}
void Player::ReleaseCrossBow() {}

}  // namespace Halvex::v1::Characters
