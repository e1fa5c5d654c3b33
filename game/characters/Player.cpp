/*
 * Runs the hero as a state machine: inputs and hits change `state`, and each physics step the
 * handler of the current state moves the body and picks the animation clips. Timed actions start a
 * coroutine that waits, then hands control back to Idle or Running. Rolls and spells raise
 * `actionBrake`, which a swing's coroutines test when they wake, so a swing that was cut short
 * does not finish over the new action. Stats live in `cProps`, health and hit damage in
 * `baseProperties`, and Start has to fill both before the first step. Death ends in DeathHandOff,
 * which passes the hero to the game manager and opens the respawn panel.
 */
#include "game/characters/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/Camera.h"
#include "game/characters/StoneOwnl.h"
#include "game/combat/CrossBow.h"
#include "game/combat/DamageZone.h"
#include "game/controls/Bindings.h"
#include "game/controls/MenuHold.h"
#include "game/managers/DataManager.h"
#include "game/managers/GameManager.h"
#include "game/managers/PrefabManager.h"
#include "game/managers/QKLogger.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Characters {

using Props = Player::CharacterProperties;
using Conbact::Spell;
using Managers::DataManager;
using Managers::GameManager;
using Managers::PrefabManager;
using Managers::QKLogger;
using Managers::UIManager;

// The list is written by hand, so a new field must be added here too or copies leave it at its
// default. Mana is the exception: a source with mana 12 and maxMana 100 gives a copy with 100.
Props::CharacterProperties(const CharacterProperties& o)
    : runSpeed(o.runSpeed),
      lookSpeed(o.lookSpeed),
      pullSpeed(o.pullSpeed),
      mana(o.maxMana),
      attackExitTime(o.attackExitTime),
      doDamageTime(o.doDamageTime),
      level(o.level),
      nextExp(o.nextExp),
      exp(o.exp),
      manaPortionAmount(o.manaPortionAmount),
      healthPortionAmount(o.healthPortionAmount),
      maxHealth(o.maxHealth),
      maxMana(o.maxMana),
      baseDamage(o.baseDamage),
      coin(o.coin),
      gen(o.gen),
      battlePoint(o.battlePoint) {}

HALVEX_REGISTER_RECORD(Props, "Player.CharacterProperties") {
    t.FullName("Halvex.v1.Characters.Player+CharacterProperties");
    HALVEX_FIELDS(runSpeed, lookSpeed, pullSpeed, mana, attackExitTime, doDamageTime, level, nextExp, exp,
                  manaPortionAmount, healthPortionAmount, maxHealth, maxMana, baseDamage, coin, gen, battlePoint);
}

// The five timers are awaitable waits, not data, and are left out of the registry.
HALVEX_REGISTER(Player, Character) {
    HALVEX_FIELDS(pullOffset, pullspeed, cProps, dz, state, swordslashA, swordslashB, camAni, totalExp, actionBrake,
                  hasStick, spellOffset, bodyOffset, spell1ManaCost, spell2ManaCost, spell3ManaCost, swordEffect,
                  footEffect, rollEffect, potionEffect, wonEffect, lostEffect, swordA, swordB, trackRange, body, ani,
                  cc, audioSource, movement, mX, mY, lookRot, dataManager, uiManager, cacheSpellType, footSFXwaitTime,
                  attackID, nextAttack, dir, guarded);
    HALVEX_METHODS(AttackInput, RollingInput, UseSpellInput, UseMana, UseHealth, CollectCoin, CollectExp, CollectHealth,
                   PullBlockInput, ReleasePullBlockInput, DisablePullBlockInput, PullCrossBow, ReleaseCrossBow,
                   DeadExit, SpikeDeadExit, TrackToNearest, TakeDamage);
}

namespace {

// Floats in texts use the shortest form that reads back the same (1010, not 1010.000000).
std::string Shortest(float v) {
    // to_chars writes no terminating zero, so the string is built from the range up to `end`. The
    // shortest form of a float fits easily in 32 characters.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

void Log(const std::string& line) {
    if (QKLogger* log = QKLogger::instance.get()) log->WriteLog(line, QKLogger::LogType::Debug);
}

bool Moving(engine::Vector3 v) { return !(v == engine::Vector3::zero()); }

}  // namespace

void Player::Start() {
    ani = GetComponent<engine::Animator>();
    cc = GetComponent<engine::CharacterController>();
    audioSource = GetComponent<engine::AudioSource>();
    uiManager = UIManager::instance;
    dataManager = DataManager::instance;
    // The level plays on its own copy, so gains and losses stay out of the saved stats until
    // something writes them back. This comes before the lines below because health, damage and the
    // waits are all read from `cProps`.
    if (dataManager && dataManager->data && dataManager->data->playerProperties)
        cProps = std::make_shared<Props>(*dataManager->data->playerProperties);
    if (GameManager* gm = GameManager::instance.get()) gm->initialCoin = cProps->coin;
    baseProperties.health = cProps->maxHealth;
    baseProperties.damage = cProps->baseDamage;
    // The waits are built once from the stats, so changing `attackExitTime` or `doDamageTime`
    // later does not alter a swing.
    waitAttackExitTime = engine::WaitForSeconds(cProps->attackExitTime);
    waitDoDamageTime = engine::WaitForSeconds(cProps->doDamageTime);
    waitRollingTime = engine::WaitForSeconds(kRollTime);
    waitHogImpactTime = engine::WaitForSeconds(kHogImpactTime);
}

void Player::FixedUpdate() {
    // Tested first on every step, so a coroutine that puts a dead hero back to Idle, as
    // ExitHogImpact can, is overruled before input is read.
    if (baseProperties.health <= 0) state = State::Dead;
    ReadInput();
    RunState();
    if (uiManager) uiManager->UpdatePlayerUI();
    if (engine::Input::GetKeyDown(engine::KeyCode::P) && dataManager) dataManager->SaveData(false);
    if (Controls::Bindings::Shared().Pressed(Controls::Action::Roll)) RollingInput();
    cProps->mana = std::clamp(cProps->mana + kManaPerStep, 0.0f, cProps->maxMana);
}

void Player::ReadInput() {
    // A dialog that holds the focus steers with the stick and the arrows: the hero stands.
    const Controls::MenuHold* menus = Controls::MenuHold::Current();
    // With both axes at zero `movement` is zero as well, which turns Running into Idle further
    // down in the same step.
    const bool held = menus && menus->HoldsGame();
    mX = held ? 0.0f : engine::Input::GetAxis("Horizontal");
    mY = held ? 0.0f : engine::Input::GetAxis("Vertical");
    // The stick steers along the ground as the camera faces it: only the camera's heading turns
    // it, since its pitch would shorten every push up or down the screen.
    engine::Quaternion heading;
    if (engine::Camera* cam = engine::Camera::main())
        heading = engine::Quaternion::Euler(0, cam->transform()->rotation().eulerAngles().y, 0);
    movement = heading * engine::Vector3(mX, 0, mY);
    // Two direction keys held together (or a controller's square stick gate) push harder than any
    // single push: no faster than a full push either way.
    if (movement.sqrMagnitude() > 1) movement = movement.normalized();
    // This is the whole motion of a dash, since the usingSpell state has no handler. UseSpellInput
    // starts the push by setting the type and ExitSpellAction ends it: 20 units a second for 0.3
    // seconds is about 6 units if nothing blocks the way.
    if (cacheSpellType == Spell::SpellType::Dash && cc)
        cc->Move(transform()->forward() * (kDashSpeed * engine::Time::deltaTime()));
    // Only the two walking states follow the stick here; the others end through their coroutine or
    // a release call. AttackInput may change the state again, and RunState then runs the swing's
    // handler in this same step.
    if (state == State::Idle || state == State::Running) {
        state = Moving(movement) ? State::Running : State::Idle;
        if (Controls::Bindings::Shared().Held(Controls::Action::Attack)) AttackInput();
    }
}

void Player::RunState() {
    switch (state) {
        case State::Idle: Idle_State(); break;
        case State::Running: Running_State(); break;
        case State::Attacking: Attacking_State(); break;
        case State::Rolling: Rolling_State(); break;
        case State::Dead: Dead_State(); break;
        case State::SpikeDead: SpikeDead_State(); break;
        case State::Triggering: Triggering_State(); break;
        case State::Pulling: Pulling_State(); break;
        case State::HogImpact: HogImpact_State(); break;
        // Nothing is selected here, so the clip chosen by UseSpellInput stays for the whole cast.
        case State::usingSpell: break;
    }
}

void Player::ShowSwords(bool fighting) {
    if (swordA) swordA->SetActive(!fighting);
    if (swordB) swordB->SetActive(fighting);
}

void Player::SelectHeroClip(HeroClip clip) {
    if (ani) ani->SetInteger("State", static_cast<int>(clip));
}

void Player::SelectSwing(int swing) {
    if (ani) ani->SetInteger("AttackState", swing);
}

void Player::SelectCameraClip(CameraClip clip) {
    if (camAni) camAni->SetInteger("State", static_cast<int>(clip));
}

// The HUD's not-enough-mana notice, shown for a second.
void Player::ShowManaWarning() {
    if (!uiManager) return;
    Managers::Show(uiManager->gameUI.manaWarning, true);
    StartCoroutine(HideManaWarning());
}

engine::Coroutine Player::HideManaWarning() {
    co_await engine::WaitForSeconds(kManaWarningTime);
    // The HUD may have gone during the wait, so the reference is tested again.
    if (uiManager) Managers::Show(uiManager->gameUI.manaWarning, false);
}

void Player::Stand() {
    if (cc) cc->SimpleMove(engine::Vector3::zero());
}

// ReadInput refreshes `movement` during the other actions too, so a hero whose stick is still
// pushed when an action ends goes straight on running.
void Player::ReturnToMoveState() { state = Moving(movement) ? State::Running : State::Idle; }

void Player::Idle_State() {
    ShowSwords(false);
    SelectHeroClip(HeroClip::Idle);
    SelectCameraClip(CameraClip::Calm);
    Stand();
    // Restarting the count means the first footstep sounds a full interval after the hero sets off
    // again.
    footSFXwaitTime = 0;
}

void Player::Running_State() {
    ShowSwords(false);
    SelectHeroClip(HeroClip::Run);
    SelectCameraClip(CameraClip::Action);
    if (cc) cc->SimpleMove(movement * cProps->runSpeed);
    // ReadInput has confirmed Running in this same step, so `movement` is not zero and gives
    // LookRotation a real direction.
    lookRot = engine::Quaternion::LookRotation(movement);
    transform()->SetRotation(
        engine::Quaternion::Slerp(transform()->rotation(), lookRot, cProps->lookSpeed * engine::Time::deltaTime()));
    // The count rises before the test, so the sound falls on the 24th running step and then on
    // every 24th after it.
    if (++footSFXwaitTime >= kFootstepSteps) {
        PlayEffect(footEffect);
        footSFXwaitTime = 0;
    }
}

void Player::Attacking_State() {
    SelectHeroClip(HeroClip::Swing);
    // Set on each step, so when AttackExit moves the combo on to its second swing the new clip is
    // picked up here.
    SelectSwing(attackID);
    ShowSwords(true);
}

void Player::Rolling_State() {
    ShowSwords(false);
    // Follows the way the hero faces, not the stick, so a roll cannot be steered. A runSpeed of 6
    // rolls at 11.
    if (cc) cc->SimpleMove(transform()->forward() * (cProps->runSpeed + kRollSpeedBonus));
    SelectHeroClip(HeroClip::Roll);
}

void Player::Dead_State() {
    // Nothing in this class switches the controller back on. The lose panel is not opened from
    // here either, since this runs on every step; DeadExit does that.
    if (cc) cc->SetEnabled(false);
    SelectHeroClip(HeroClip::Dead);
    movement = engine::Vector3::zero();
    if (uiManager) uiManager->ToggleInGameUI(false);
    SelectCameraClip(CameraClip::Calm);
}

void Player::SpikeDead_State() {
    // FixedUpdate turns a hero with no health left to Dead first, so this handler runs only while
    // health is above 0.
    SelectHeroClip(HeroClip::SpikeDead);
    if (uiManager) uiManager->ToggleInGameUI(false);
    SelectCameraClip(CameraClip::Calm);
}

void Player::HogImpact_State() {
    SelectHeroClip(HeroClip::HogImpact);
    // At 7 units a second for 0.3 seconds the hero is thrown about 2.1 units, and the stick has no
    // say in it.
    if (cc) cc->SimpleMove(dir * kHogImpactSpeed);
}

void Player::Pulling_State() {
    GameManager* gm = GameManager::instance.get();
    StoneOwnl* stone = gm ? gm->cacheStoneOwl.get() : nullptr;
    bool moving = Moving(movement);
    SelectHeroClip(moving ? HeroClip::PullMove : HeroClip::PullIdle);
    // The stone is a child of the hero while pulled and moves with him. He is not turned here, so
    // the two stay lined up.
    if (cc) cc->SimpleMove(moving ? movement * pullspeed : engine::Vector3::zero());
    if (stone) stone->isPushing = moving;
}

void Player::Triggering_State() {
    SelectHeroClip(HeroClip::Idle);
    SelectCameraClip(CameraClip::Calm);
    Stand();
}

// --- sword ---

void Player::AttackInput() {
    if (actionBrake) return;
    if (state == State::Rolling || state == State::Triggering || state == State::Pulling || state == State::usingSpell)
        return;
    // ReadInput polls the attack button only in Idle and Running, so a call that arrives during a
    // swing comes straight to this method. It queues one further swing, which AttackExit starts.
    if (state == State::Attacking) {
        // Only the first swing can queue another: the combo has two swings.
        if (attackID != 1) {
            SelectCameraClip(CameraClip::Action);
            nextAttack = true;
        }
        return;
    }
    state = State::Attacking;
    // Both coroutines count from the same moment: with times of 0.5 and 0.2 the hit lands at 0.2
    // seconds and the swing ends at 0.5.
    StartCoroutine(AttackExit());
    StartCoroutine(DoDamage());
    SelectCameraClip(CameraClip::Action);
}

engine::Coroutine Player::DoDamage() {
    co_await waitDoDamageTime;
    // A roll or a spell begun during the wind-up cancels the hit.
    if (actionBrake) co_return;
    PlayEffect(swordEffect);
    if (dz) dz->gameObject()->SetActive(true);
    // `attackID` is read after the wait, so `doDamageTime` has to be shorter than
    // `attackExitTime`; otherwise AttackExit has already moved the combo on.
    engine::GameObject* slash = attackID == 0 ? swordslashA.get() : swordslashB.get();
    if (slash) slash->SetActive(true);
}

engine::Coroutine Player::AttackExit() {
    co_await waitAttackExitTime;
    // Hidden before the brake is tested, so a swing cut by a roll or a spell leaves no slash on
    // screen. The state is then left alone, as it belongs to the new action.
    if (swordslashA) swordslashA->SetActive(false);
    if (swordslashB) swordslashB->SetActive(false);
    if (actionBrake) co_return;
    if (nextAttack) {
        nextAttack = false;
        // Swing 0 is followed by 1, and 1 wraps to 0. The state stays Attacking while a fresh pair
        // of coroutines times the new swing.
        attackID = attackID + 1 == 2 ? 0 : attackID + 1;
        StartCoroutine(AttackExit());
        StartCoroutine(DoDamage());
        // A single turn and push as the queued swing begins, since the Attacking handler itself
        // neither moves nor turns the hero.
        if (Moving(movement)) {
            if (cc) cc->SimpleMove(movement * cProps->runSpeed);
            transform()->SetRotation(engine::Quaternion::Slerp(transform()->rotation(),
                                                               engine::Quaternion::LookRotation(movement),
                                                               cProps->lookSpeed * engine::Time::deltaTime()));
        }
        co_return;
    }
    ReturnToMoveState();
    attackID = 0;
    SelectSwing(0);
}

// --- roll ---

void Player::RollingInput() {
    // Exactly 65 mana is refused, while 66 rolls and leaves 1. Mana is tested before the state, so
    // the notice can show even when the state would have refused the roll.
    if (cProps->mana <= kRollManaCost) {
        ShowManaWarning();
        return;
    }
    if (state == State::Rolling || state == State::Triggering || state == State::Pulling || state == State::usingSpell)
        return;
    // A roll may interrupt a swing, so the combo starts over and the brake stops the swing's
    // waiting coroutines.
    attackID = 0;
    SelectSwing(0);
    actionBrake = true;
    state = State::Rolling;
    cProps->mana -= kRollManaCost;
    PlayEffect(rollEffect);
    StartCoroutine(ExitRollingState());
    SelectCameraClip(CameraClip::Action);
}

engine::Coroutine Player::ExitRollingState() {
    co_await waitRollingTime;
    // TakeDamage sets `miss` when a hit lands during the roll, and this takes it back. Within a
    // respawn guard it has to stay set until Guard ends.
    miss = guarded;
    // A hero who died during the roll must not be stood up again.
    if (state != State::Dead && state != State::SpikeDead) ReturnToMoveState();
    actionBrake = false;
}

// --- hits ---

void Player::TakeDamage(int damage) {
    // Must come before the base call, which tests `miss`: the first hit of a roll is then ignored
    // like those after it.
    if (state == State::Rolling) miss = true;
    Character::TakeDamage(damage);
    // A hit breaks off a pull or a crossbow even when `miss` made it harmless.
    if (state == State::Pulling) ReleasePullBlockInput();
    if (state == State::Triggering) {
        state = State::Idle;
        GameManager* gm = GameManager::instance.get();
        if (gm && gm->crossBow) gm->crossBow->StopAction();
    }
}

engine::GameObject* Player::GetClosestEnemy(const std::vector<engine::Ref<engine::GameObject>>& enemies) const {
    engine::GameObject* best = nullptr;
    float bestDistance = 0;
    engine::Vector3 here = transform()->position();
    for (const engine::Ref<engine::GameObject>& e : enemies) {
        if (!e) continue;
        float d = engine::Vector3::Distance(e->transform()->position(), here);
        // The first live entry is taken whatever its distance, so the starting 0 in `bestDistance`
        // is never compared.
        if (!best || d < bestDistance) {
            best = e.get();
            bestDistance = d;
        }
    }
    return best;
}

void Player::TrackToNearest() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    engine::GameObject* enemy = GetClosestEnemy(gm->spawnedEnemies);
    if (!enemy) return;
    const engine::Vector3 toEnemy = enemy->transform()->position() - transform()->position();
    // The nearest enemy decides for all: if it is 6 units away with a range of 5, no other can be
    // within reach.
    if (trackRange > 0 && toEnemy.magnitude() > trackRange) return;
    engine::Quaternion look = engine::Quaternion::LookRotation(toEnemy);
    // Dropping x and z leaves the turn about the vertical axis, so an enemy on higher ground does
    // not tilt the hero. The result is no longer of length 1 and is normalized below.
    look.x = 0;
    look.z = 0;
    // A fraction of 50 is clamped to 1: the turn is immediate.
    transform()->SetRotation(engine::Quaternion::Slerp(transform()->rotation(), look.normalized(), 50));
}

// --- spells ---

Spell* Player::SpawnSpell(size_t entry, int styleIndex, engine::Transform* at, engine::Transform* attachTo) {
    PrefabManager* prefabs = PrefabManager::instance.get();
    // `entry` is the spell's place in the prefab list: the callers use 0 for the dash, 1 for the
    // slash and 2 for the spin. A null result means nothing was spawned, and callers must allow
    // for it.
    if (!prefabs || entry >= prefabs->spellStyles.size()) return nullptr;
    const auto& styles = prefabs->spellStyles[entry].styles;
    // Styles are numbered from 1; an unset or unknown style has no template to copy.
    if (styleIndex < 1 || static_cast<size_t>(styleIndex) > styles.size() || !styles[styleIndex - 1]) return nullptr;
    engine::Vector3 position = at ? at->position() : transform()->position();
    Spell* spell = Instantiate(styles[styleIndex - 1].get(), position, transform()->rotation());
    if (spell) spell->parent = attachTo;
    return spell;
}

void Player::UseSpellInput(int index) {
    if (state == State::Rolling || state == State::Triggering || state == State::Pulling || state == State::usingSpell)
        return;
    if (index < 0 || index > 2) return;
    const float costs[] = {spell1ManaCost, spell2ManaCost, spell3ManaCost};
    // Unlike a roll, a spell may use the last of the mana: a cost of 30 is met by exactly 30.
    if (cProps->mana < costs[index]) {
        ShowManaWarning();
        return;
    }
    const DataManager::Data* data = dataManager && dataManager->data ? dataManager->data.get() : nullptr;
    // Without saved data both styles are 0, which selects no casting clip and makes SpawnSpell
    // return null.
    int style2 = data ? data->spell2StyleIndex : 0;
    int style3 = data ? data->spell3StyleIndex : 0;
    cProps->mana -= costs[index];
    ShowSwords(true);
    switch (index) {
        case 0:
            SelectCameraClip(CameraClip::SlashCast);
            // Each case sets this wait before starting ExitSpellAction, which awaits it; the other
            // way round the cast could run with the previous spell's time.
            waitSpellCastTime = engine::WaitForSeconds(0.4f);
            if (style2 == 1)
                SelectHeroClip(HeroClip::CastSlash);
            else if (style2 == 2 || style2 == 3)
                SelectHeroClip(HeroClip::CastSlashStyled);
            // No slash exists yet: ExitSpellAction spawns it once the casting time is over.
            StartCoroutine(ExitSpellAction(Spell::SpellType::Slash));
            break;
        case 1:
            SelectCameraClip(CameraClip::Action);
            waitSpellCastTime = engine::WaitForSeconds(0.3f);
            if (style3 >= 1 && style3 <= 3) SelectHeroClip(HeroClip::CastDash);
            if (Spell* dash = SpawnSpell(0, style2, spellOffset.get(), transform()))
                dash->Init(Spell::SpellType::Dash, 0.3f);
            // From the next ReadInput on, this value pushes the hero forward.
            cacheSpellType = Spell::SpellType::Dash;
            StartCoroutine(ExitSpellAction(Spell::SpellType::Dash));
            break;
        default:
            SelectCameraClip(CameraClip::SpinCast);
            waitSpellCastTime = engine::WaitForSeconds(0.3f);
            if (style3 >= 1 && style3 <= 3) SelectHeroClip(HeroClip::CastSpin);
            if (Spell* spin = SpawnSpell(2, style3, bodyOffset.get(), bodyOffset.get()))
                spin->Init(Spell::SpellType::Dash, 0.4f);
            StartCoroutine(ExitSpellAction(Spell::SpellType::Spin));
            break;
    }
    // A spell may also interrupt a swing, so the combo is reset and the brake set as for a roll.
    attackID = 0;
    SelectSwing(0);
    actionBrake = true;
    state = State::usingSpell;
}

engine::Coroutine Player::ExitSpellAction(Spell::SpellType spellType) {
    co_await waitSpellCastTime;
    // A hero who died while casting releases no slash and stays dead.
    if (state != State::Dead && state != State::SpikeDead) {
        if (spellType == Spell::SpellType::Slash) SpawnSpellAfterAnimation(kSlashLifetime, Spell::SpellType::Slash);
        ReturnToMoveState();
    }
    actionBrake = false;
    SelectCameraClip(CameraClip::Calm);
    // Any type but Dash stops the push in ReadInput; Slash serves here after every spell,
    // whichever was cast.
    cacheSpellType = Spell::SpellType::Slash;
    if (swordslashA) swordslashA->SetActive(false);
}

void Player::SpawnSpellAfterAnimation(float duration, Spell::SpellType spellType) {
    if (spellType != Spell::SpellType::Slash) return;
    int style3 = dataManager && dataManager->data ? dataManager->data->spell3StyleIndex : 0;
    // One slash flies straight ahead and one goes 10 degrees to each side, so the fan spans 20
    // degrees.
    const float yaws[] = {0, kSlashFan, -kSlashFan};
    for (float yaw : yaws) {
        Spell* slash = SpawnSpell(1, style3, spellOffset.get(), nullptr);
        // All three use the same template, so if the first cannot be made the others cannot
        // either.
        if (!slash) return;
        slash->Init(Spell::SpellType::Slash, duration);
        // Each slash starts from the hero's own rotation, so the angles do not add up, and turning
        // about the world's vertical keeps the fan level.
        if (yaw != 0) slash->transform()->Rotate(engine::Vector3::up(), yaw, engine::Space::World);
    }
}

// --- potions and collection ---

void Player::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void Player::SpendPotion(int Props::*count) {
    PlayEffect(potionEffect);
    if (!dataManager) {
        (*cProps).*count -= 1;
        return;
    }
    // The member pointer lets one function serve both kinds of potion. Without a data manager only
    // the live count drops.
    dataManager->LowerLiveAndSaved(*cProps, count, 1);
    dataManager->SaveData(true);
}

void Player::UseMana() {
    if (cProps->manaPortionAmount > 0) {
        // Capped at the maximum: 300 of 1000 plus 850 gives 1000, not 1150.
        cProps->mana = std::min(cProps->mana + kPotionAmount, cProps->maxMana);
        SpendPotion(&Props::manaPortionAmount);
    } else {
        // A count that has slipped below zero is put back to 0 on both the live and the saved
        // stats.
        cProps->manaPortionAmount = 0;
        if (dataManager && dataManager->data && dataManager->data->playerProperties)
            dataManager->data->playerProperties->manaPortionAmount = 0;
    }
}

void Player::UseHealth() {
    if (cProps->healthPortionAmount <= 0) return;
    baseProperties.health = std::min(baseProperties.health + kPotionAmount, cProps->maxHealth);
    SpendPotion(&Props::healthPortionAmount);
}

void Player::CollectCoin(int amount) {
    Log("Player collected <color=yellow>" + std::to_string(amount) + "</color> coins");
    // Only the live stats gain the coins; the respawn panel in DeathHandOff shows the saved
    // balance.
    cProps->coin += amount;
}

void Player::CollectHealth(float amount) { baseProperties.health += amount; }

void Player::CollectExp(int amount) {
    Props& p = *cProps;
    p.exp += static_cast<float>(amount);
    totalExp += amount;
    Log("Player gain <color=yellow>" + std::to_string(amount) + "</color> exps");
    // Reaching the threshold is not enough: 100 of 100 stays, and one more point gives the level.
    // Experience then restarts from 0 and the next threshold is 200. One call raises at most one
    // level, however large the amount.
    if (!(p.exp > p.nextExp)) return;
    p.nextExp *= 2;
    p.level += 1;
    p.exp = 0;
    p.battlePoint += 1;
    // Start copied `baseDamage` into `baseProperties`, so both are raised: this one for hits in
    // the running level, the other for the stats. Current health is left as it is.
    baseProperties.damage += 1;
    p.baseDamage += 1;
    p.maxHealth += 10;
    p.maxMana += 5;
    Log("Player has reached Level <color=yellow>" + std::to_string(p.level) + "</color>");
    Log("Player max Health increase to <color=yellow>" + Shortest(p.maxHealth) + "</color>");
    Log("Player max Mana increase to <color=yellow>" + Shortest(p.maxMana) + "</color>");
    PrefabManager* prefabs = PrefabManager::instance.get();
    if (prefabs && prefabs->lvlUpVFX)
        Instantiate(prefabs->lvlUpVFX.get(), transform()->position(), prefabs->lvlUpVFX->transform()->rotation(),
                    transform());
}

// --- stones ---

bool Player::CanPull() const {
    return state != State::Running && state != State::Attacking && state != State::Rolling &&
           state != State::Triggering && state != State::Pulling && state != State::usingSpell;
}

void Player::PullBlockInput() {
    if (!CanPull()) return;
    GameManager* gm = GameManager::instance.get();
    StoneOwnl* stone = gm ? gm->cacheStoneOwl.get() : nullptr;
    if (!stone) return;
    if (uiManager) {
        Managers::Show(uiManager->gameUI.releaseBlockButton, true);
        Managers::Show(uiManager->gameUI.pullButton, false);
    }
    // Switched off while the stone is carried as the hero's child; ReleasePullBlockInput switches
    // it on again.
    if (auto* stoneMover = stone->GetComponent<engine::CharacterController>()) stoneMover->SetEnabled(false);
    engine::Transform* stoneT = stone->transform();
    // Only the stone's heading counts, so a tilted stone does not shift the standing place up or
    // down. With a heading of 180 degrees an offset of (0, 0, -1) puts the hero at +1 along z.
    engine::Quaternion yaw = engine::Quaternion::Euler(0, stoneT->eulerAngles().y, 0);
    transform()->SetPositionAndRotation(stoneT->position() + yaw * pullOffset, yaw);
    // The hero must be in place before this: attached earlier, the stone would be dragged along by
    // his jump to the standing place.
    stoneT->SetParent(transform(), true);
    stoneT->SetRotation(transform()->rotation());
    stone->isPushing = true;
    state = State::Pulling;
}

void Player::ReleasePullBlockInput() {
    GameManager* gm = GameManager::instance.get();
    if (StoneOwnl* stone = gm ? gm->cacheStoneOwl.get() : nullptr) {
        if (auto* stoneMover = stone->GetComponent<engine::CharacterController>()) stoneMover->SetEnabled(true);
        stone->transform()->SetParent(nullptr, true);
        stone->isPushing = false;
        // Forgetting the stone comes last, and another pull needs a stone to be set here again.
        gm->cacheStoneOwl = nullptr;
    }
    if (uiManager) Managers::Show(uiManager->gameUI.releaseBlockButton, false);
    state = State::Idle;
}

void Player::DisablePullBlockInput() {
    // Unlike ReleasePullBlockInput, this leaves the stone's parent, its controller and the cached
    // reference untouched.
    if (uiManager) Managers::Show(uiManager->gameUI.releaseBlockButton, false);
    state = State::Idle;
}

// --- crossbow ---

void Player::PullCrossBow() {
    if (state == State::Attacking || state == State::Rolling || state == State::Triggering || state == State::Pulling)
        return;
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->crossBow) gm->crossBow->StartAction();
}

void Player::ReleaseCrossBow() {
    // The hero returns to Idle even when the level has no crossbow.
    state = State::Idle;
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->crossBow) gm->crossBow->StopAction();
}

// --- knock-back and death ---

void Player::StartHogImpact(engine::Vector3 _dir) {
    dir = _dir;
    StartCoroutine(ExitHogImpact());
}

engine::Coroutine Player::ExitHogImpact() {
    co_await waitHogImpactTime;
    state = State::Idle;
}

void Player::GuardAfterRespawn() { StartCoroutine(Guard()); }

engine::Coroutine Player::Guard() {
    // `miss` is what turns hits away; `guarded` tells a roll that ends meanwhile to leave it set.
    guarded = true;
    miss = true;
    engine::WaitForSeconds blink(kGuardBlinkTime);
    // 2 seconds at 0.1 each make 20 blinks. Rounding matters because neither time needs to be
    // exact as a float, and cutting off a quotient just under 20 would lose one.
    const int blinks = static_cast<int>(std::lround(kRespawnGuardTime / kGuardBlinkTime));
    // A killing trap still kills: the guard ends with the death.
    for (int i = 0; i < blinks && state != State::Dead && state != State::SpikeDead; ++i) {
        // Even turns hide the body and odd turns show it, so the blinking starts at once with a
        // hidden figure.
        if (body) body->SetActive(i % 2 == 1);
        co_await blink;
    }
    // The loop can stop on a hidden turn when the hero dies, so the body is always shown again.
    if (body) body->SetActive(true);
    guarded = false;
    miss = false;
}

void Player::DeadExit() { DeathHandOff(); }

void Player::SpikeDeadExit() { DeathHandOff(); }

void Player::DeathHandOff() {
    GameManager* gm = GameManager::instance.get();
    PlayEffect(lostEffect);
    if (uiManager) Managers::Show(uiManager->loseUI.UI, true);
    if (!gm) return;
    // After a death by trap the respawn point already held by the manager is kept, so the hero
    // does not return to the spot where he died.
    if (!gm->deadByTrap) gm->playerRespawnPoint = transform()->position();
    gm->currentState = cProps;
    gm->currentPlayerCharacter = this;
    int savedCoin = dataManager && dataManager->data && dataManager->data->playerProperties
                        ? dataManager->data->playerProperties->coin
                        : 0;
    // Runs before the texts are built, so the panel shows the price that this call leaves in
    // `spawnCost`.
    gm->RaiseSpawnCost();
    if (uiManager) {
        Managers::SetText(uiManager->respawnUI.totalCoin, "You have " + std::to_string(savedCoin) + " Coins");
        Managers::SetText(uiManager->respawnUI.coinCost, std::to_string(gm->spawnCost) + " Coins");
        // The player sees the price and the balance before the respawn button takes the coins.
        Managers::Show(uiManager->respawnUI.UI, true);
    }
}

}  // namespace Halvex::v1::Characters
