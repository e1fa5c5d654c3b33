/*
 * Runs a boss that jumps along a waypoint path, calls down spikes and sends creeps in waves.
 * Animation events carry it from clip to clip and set the flags; FixedUpdate moves it by those
 * flags, while Update turns it to the hero and times its attacks in frames. When hit is set it
 * jumps back to waypoint 0, lies stunned, then picks a path and jumps up again. StartIntro opens
 * the sequence, and ready keeps Update from fighting until BeginFight, which also starts the creep
 * and voice coroutines that run beside the states.
 */
#include "game/ai/PayitAI.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/ai/BaseAI.h"
#include "game/cameras/CameraLook.h"
#include "game/characters/Player.h"
#include "game/combat/DamageZone.h"
#include "game/combat/FallingSpikes.h"
#include "game/managers/GameManager.h"
#include "game/managers/PrefabManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::AI {

using Managers::GameManager;
using Managers::PrefabManager;
using Managers::UIManager;

namespace {

void ShowIntroPanel(bool shown) {
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.bossIntroUI, shown);
}

void SetIntroText(const std::string& text) {
    if (UIManager* ui = UIManager::instance.get()) Managers::SetText(ui->gameUI.bossIntroText, text);
}

void SetMainCamera(bool on) {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->cam) gm->cam->SetEnabled(on);
}

}  // namespace

HALVEX_REGISTER_RECORD(PayitAI::Creep, "PayitAI.Creep") { HALVEX_FIELDS(prefab, baseDamage, spawnPoint, spawnEffect); }

HALVEX_REGISTER(PayitAI, BossBaseAI) {
    HALVEX_FIELDS(attackDelay, blocker, creeps, attackID, attackCounter, spawnedcreep, gManager, cam, cam1, cam2,
                  playerCam, hitFirst, hitting, moving, startMove, end, pathA, pathB, selectedPath, pathID,
                  distanceFromPath, followPath, ready, audioSource, talkings, introCamera, deadcamera, deadPosition,
                  intro1, intro2, endMessage, introSong, endSong);
    HALVEX_METHODS(StartIntro, ExitJump0Event, ExitWalk0Event, ExitIdle0Event, ExitIntro, StartJumpEvent, Exitjump,
                   ExitAttack, ExitStun, ExitFirstHitEvent, ExitJump1Event, ExitIdle1Event, ExitDead);
}

void PayitAI::Start() {
    InitAI();
    waitCreep = engine::WaitForSeconds(kCreepInterval);
    waitNextCreep = engine::WaitForSeconds(kNextWaveDelay);
    // A path must be chosen before the first jump, since FixedUpdate moves along selectedPath.
    ChoosePath();
    SetAIState(State::Idle);
    gManager = GameManager::instance.get();
    cam = gManager ? gManager->camLook.get() : nullptr;
    // The intro moves the transform directly, so the agent stays off until ExitIdle0Event.
    if (NavMesh()) NavMesh()->SetEnabled(false);
    if (pathA.size() < 4 || pathB.size() < 4)
        engine::Debug::LogWarning("PayitAI " + gameObject()->name + ": pathA and pathB need four waypoints each");
}

void PayitAI::ChoosePath() {
    // The upper bound is left out, so the roll is 1 or 2, an even chance. position remembers the
    // choice for RemoveThreadHoldHealth, which picks the camera that belongs to the path.
    if (engine::Random::Range(1, 3) == 1) {
        selectedPath = pathA;
        position = 1;
    } else {
        selectedPath = pathB;
        position = 2;
    }
}

// --- movement ---

void PayitAI::FixedUpdate() {
    engine::Transform* t = transform();
    if (followPath) {
        // The index moves one step per physics step, not per waypoint reached. Starting at 0 it
        // runs 1, 2, 3 and stays at 3, so after three steps the boss heads straight for the last
        // waypoint. With drop set it runs down to 0 in the same way. An index without a waypoint
        // leaves the boss where it is.
        pathID = std::clamp(pathID + (drop ? -1 : 1), 0, 3);
        if (static_cast<size_t>(pathID) < selectedPath.size() && selectedPath[static_cast<size_t>(pathID)])
            t->SetPosition(engine::Vector3::MoveTowards(
                t->position(), selectedPath[static_cast<size_t>(pathID)]->position(), kPathStep));
    }
    // Translating by the forward vector in the boss's own axes turns it a second time: facing
    // back toward the hero, the intro drift carries the boss forward.
    if (startMove) t->Translate(t->forward() * -kIntroDrift, engine::Space::Self);
    if (moving) t->Translate(t->forward() * -kDrift, engine::Space::Self);
    if (end) {
        // With all angles at zero, forward is (0, 0, 1) and the boss's own axes match the world's,
        // so it walks off along world z whichever way it faced before.
        t->SetEulerAngles({0, 0, 0});
        t->Translate(t->forward() * kWalkOff, engine::Space::Self);
    }
}

// --- per frame ---

void PayitAI::Update() {
    UpdateStates();
    if (UIManager* ui = UIManager::instance.get()) {
        if (ui->gameUI.bossUIImage) ui->gameUI.bossUIImage->sprite = ui->gameUI.payitBossUI;
        if (maxHealth > 0)
            Managers::SetFill(ui->gameUI.bossHealthbar, baseProperties.health / static_cast<float>(maxHealth));
    }
    const State s = AIState();
    // Fallen, stunned or dead, the boss keeps its heading. In the other states nothing below runs
    // before ready, which also keeps the intro from being turned toward the hero.
    if (s != State::Fall && s != State::Stun && s != State::Dead) {
        if (!ready) return;
        if (Characters::Player* p = GameManager::LevelHero()) {
            const engine::Quaternion look =
                engine::Quaternion::LookRotation(p->transform()->position() - transform()->position());
            // Turns by a share of the remaining angle, so the boss swings quickly at first and
            // settles gently on the hero.
            transform()->SetRotation(
                engine::Quaternion::Slerp(transform()->rotation(), look, engine::Time::deltaTime() * kTurnRate));
        }
    }
    if (baseProperties.health <= 0) {
        SetAIState(State::Dead);
        ShowBossBar(false);
        return;
    }
    // The reaction holds back everything below, including the jump that hit asks for, until
    // ExitFirstHitEvent clears hitting.
    if (hitting) {
        SetAnim(Anim::Hit);
        return;
    }
    switch (AIState()) {
        case State::Intro:
        case State::Fall:
        case State::Stun:
        case State::Getup:
        case State::Attack:
        // Zeroing the counter here makes the attack delay start over after each of these states.
        case State::Jump: attackCounter = 0; return;
        default: break;
    }
    // hit stays set for the whole jump, and Exitjump clears it on landing. The switch above
    // returns during Jump, so the order is not given again.
    if (hit) {
        drop = true;
        SetAIState(State::Jump);
    }
    if (!ready) return;
    attackCounter += 1;
    // The delay is counted in frames: an attackDelay of 100 lets the 101st counted frame through.
    if (attackDelay < static_cast<float>(attackCounter)) {
        attackCounter = 0;
        // Rolls 1 to 4. Of these 2 and 3 attack, while 1 and 4 idle through another full delay, so
        // half the turns pass without an attack.
        attackID = engine::Random::Range(1, 5);
        if (attackID == 2 || attackID == 3) {
            SetAIState(State::Attack);
            DropSpikes();
        } else {
            SetAIState(State::Idle);
        }
    }
}

void PayitAI::DropSpikes() {
    PrefabManager* pm = PrefabManager::instance.get();
    Characters::Player* p = GameManager::LevelHero();
    if (!pm || !pm->fallingSprite || !p) return;
    // The place is taken once, as the attack starts, so the hero's later steps do not shift it.
    engine::GameObject* spikes =
        Instantiate(pm->fallingSprite.get(), p->transform()->position(), engine::Quaternion::identity());
    if (auto* f = spikes->GetComponent<Conbact::FallingSpikes>())
        if (f->dz) f->dz->owner = this;
}

// --- state handlers ---

int PayitAI::ClipOf(State s) const {
    // Intro, death and the hit reaction are chains of clips that their events and hits set.
    static constexpr ClipRow<Anim> kClips[] = {
        {State::Idle, Anim::Idle}, {State::Jump, Anim::Jump}, {State::Attack, Anim::Attack}, {State::Stun, Anim::Stun}};
    return Lookup(kClips, s);
}

void PayitAI::DeadState() {
    for (const auto& e : spawnedAI)
        if (BaseAI* creep = e.get()) creep->baseProperties.health = -1;
    ShowBossBar(false);
}

// --- hits ---

void PayitAI::OnDamageReceive(int) {
    if (baseProperties.health > 0) return;
    SetAIState(State::Dead);
    // The clip is set by hand because ClipOf has no row for Dead.
    SetAnim(Anim::Dead);
    StartCoroutine(DeathScene());
}

engine::Coroutine PayitAI::DeathScene() {
    co_await engine::WaitForSeconds(kDeathSceneDelay);
    // The death camera goes on before the main one goes off, so the picture does not drop out
    // between them.
    SetCamera(deadcamera, true);
    if (deadPosition) transform()->SetPositionAndRotation(deadPosition->position(), deadPosition->rotation());
    SetMainCamera(false);
    ShowHUD(false);
    if (blocker) blocker->SetActive(false);
}

void PayitAI::RemoveThreadHoldHealth() {
    BossBaseAI::RemoveThreadHoldHealth();
    // During a jump no reaction starts, which leaves the jump clip to run on to Exitjump, where
    // followPath is cleared.
    if (AIState() != State::Jump) hitting = true;
    // The camera cut belongs to the first threshold alone. ExitFirstHitEvent sets hitFirst, and
    // later thresholds stop here.
    if (hitFirst) return;
    // position 1 stands for pathA and takes cam1; pathB takes cam2.
    SetCamera(position == 1 ? cam1 : cam2, true);
    if (Characters::Player* p = GameManager::LevelHero()) p->miss = true;
    ShowHUD(false);
    SetCamera(playerCam, false);
    attackCounter = 0;
}

void PayitAI::ExitFirstHitEvent() {
    if (Characters::Player* p = GameManager::LevelHero()) p->miss = false;
    ShowHUD(true);
    hitFirst = true;
    SetCamera(playerCam, true);
    SetCamera(cam1, false);
    SetCamera(cam2, false);
    SetAnim(Anim::Idle);
    hitting = false;
}

// --- intro ---

void PayitAI::StartIntro() {
    // The intro is a chain of events: ExitJump0Event starts the walk, ExitWalk0Event the idle clip
    // with its text, and ExitIdle0Event the fight.
    SetAIState(State::Intro);
    SetAnim(Anim::IntroJump);
    startMove = true;
    SetCamera(introCamera, true);
    SetMainCamera(false);
    ShowHUD(false);
}

void PayitAI::ExitJump0Event() { SetAnim(Anim::IntroWalk); }

void PayitAI::ExitWalk0Event() {
    SetAnim(Anim::IntroIdle);
    moving = false;
    // Ends the drift that StartIntro switched on, so the boss stands still while its text shows.
    startMove = false;
    SetIntroText(intro1);
    ShowIntroPanel(true);
    StartCoroutine(SecondIntroText());
    if (audioSource && introSong) audioSource->PlayOneShot(introSong);
}

engine::Coroutine PayitAI::SecondIntroText() {
    co_await engine::WaitForSeconds(kIntroTextDelay);
    SetIntroText(intro2);
}

void PayitAI::BeginFight() {
    // drop is still off, so this opening jump leads to waypoint 3.
    SetAIState(State::Jump);
    if (blocker) blocker->SetActive(true);
    // SpawnCreep files its copies under the registered boss, so this has to be set before the
    // first creep arrives.
    if (gManager) gManager->boss = this;
    ready = true;
    StartCoroutine(SpawnCreeps());
    ShowBossBar(true);
    StartCoroutine(VoiceLoop());
}

void PayitAI::ExitIdle0Event() {
    BeginFight();
    if (NavMesh()) NavMesh()->SetEnabled(true);
    SetMainCamera(true);
    SetCamera(introCamera, false);
    ShowIntroPanel(false);
    ShowHUD(true);
}

void PayitAI::ExitIntro() { BeginFight(); }

engine::Coroutine PayitAI::VoiceLoop() {
    for (;;) {
        // The upper bound is left out, so the pauses are whole seconds from 10 to 14.
        co_await engine::WaitForSeconds(static_cast<float>(engine::Random::Range(10, 15)));
        if (talkings.empty()) continue;
        const auto& clip = talkings[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(talkings.size())))];
        if (audioSource && clip) audioSource->PlayOneShot(clip);
    }
}

// --- creeps ---

engine::Coroutine PayitAI::SpawnCreeps() {
    for (;;) {
        co_await waitCreep;
        // Tested after the wait: with three creeps they arrive after one, two and three intervals,
        // and the fourth wait ends the coroutine.
        if (spawnedcreep >= static_cast<int>(creeps.size())) co_return;
        spawnedEnemyCount += 1;
        SpawnCreep(creeps[static_cast<size_t>(spawnedcreep)]);
        spawnedcreep += 1;
    }
}

void PayitAI::SpawnCreep(const Creep& creep) {
    BaseAI* prefab = creep.prefab.get();
    engine::Transform* at = creep.spawnPoint.get();
    if (!prefab || !at) {
        engine::Debug::LogWarning("PayitAI " + gameObject()->name + ": a creep without prefab or spawnPoint");
        return;
    }
    // The stats go on the copy: the template is shared by every level of the run.
    BaseAI* copy = Instantiate(prefab, at->position(), at->rotation());
    // Damage alone is overridden; health stays as the template has it.
    copy->baseProperties.damage = creep.baseDamage;
    if (Characters::Player* p = GameManager::LevelHero()) copy->properties.target = p->transform();
    copy->gameObject()->name = "Enemy" + std::to_string(engine::Random::Range(0, 999999999));
    if (GameManager* gm = GameManager::instance.get())
        if (BossBaseAI* boss = gm->boss.get()) boss->spawnedAI.emplace_back(copy);
    if (creep.spawnEffect) Instantiate(creep.spawnEffect.get(), at->position(), at->rotation());
}

void PayitAI::RemoveEnemyCount() {
    BossBaseAI::RemoveEnemyCount();
    if (spawnedEnemyCount > 0 || AIState() == State::Dead) return;
    // The next SpawnCreeps has to begin at the first entry. Left at the list's size, the index
    // would end that coroutine before it spawned anything.
    spawnedcreep = 0;
    StartCoroutine(NextWave());
}

engine::Coroutine PayitAI::NextWave() {
    // SpawnCreeps waits one interval of its own as well, so the first creep of a new wave comes
    // after both delays.
    co_await waitNextCreep;
    StartCoroutine(SpawnCreeps());
}

// --- jumps and the knock-down ---

void PayitAI::StartJumpEvent() { followPath = true; }

void PayitAI::Exitjump() {
    followPath = false;
    if (drop) {
        SetAIState(State::Stun);
        // Cleared on landing, or Update would order another fall as soon as the stun is over.
        hit = false;
    } else {
        SetAIState(State::Idle);
    }
}

void PayitAI::ExitAttack() { SetAIState(State::Idle); }

void PayitAI::ExitStun() {
    // Cleared before the next jump so that the index climbs toward 3 again. The new path may be
    // the other one, in which case the boss crosses over to it during the jump.
    drop = false;
    SetAIState(State::Jump);
    ChoosePath();
    // Refilled so that the next fall has to be earned by fresh damage.
    threadHoldHealth = kFreshThreshold;
}

// --- death ---

void PayitAI::ExitJump1Event() {
    SetAnim(Anim::EndJump);
    SetIntroText(endMessage);
    ShowIntroPanel(true);
    if (audioSource && endSong) audioSource->PlayOneShot(endSong);
}

void PayitAI::ExitIdle1Event() {
    SetAnim(Anim::EndWalk);
    // From here FixedUpdate walks the boss off until ExitDead switches it off.
    end = true;
    ShowIntroPanel(false);
    SetIntroText(endMessage);
}

void PayitAI::ExitDead() {
    if (Characters::Player* p = GameManager::LevelHero()) {
        p->CollectExp(kRewardExp);
        p->CollectCoin(kRewardCoin);
    }
    gameObject()->SetActive(false);
    // The manager lets go of the boss here, so code that asks it for the current one finds none.
    if (GameManager* gm = GameManager::instance.get()) gm->boss = nullptr;
    ShowBossBar(false);
    ShowHUD(true);
    // Takes back the camera and HUD changes made by DeathScene, whether or not a hero was there to
    // collect the rewards.
    SetCamera(deadcamera, false);
    SetMainCamera(true);
    if (blocker) blocker->SetActive(false);
}

}  // namespace Halvex::v1::AI
