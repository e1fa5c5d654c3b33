/*
 * Presses the hero's inputs in a fresh HeroWorld and pins down what follows: which state he
 * enters, how many frames it lasts, and what it does to health, mana, the HUD, the save file and
 * the respawn data. Inputs act at the call, so costs and refusals are checked before the next
 * step, while timed effects are checked on the frames around their end. Several tests write a
 * state or a stat directly to reach a situation without playing up to it. Mana grows with every
 * step, so exact mana values are compared before stepping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "game/characters/StoneOwnl.h"
#include "game/combat/Spell.h"
#include "tests/game/characters/HeroTestSupport.h"

namespace Halvex::v1::test {
namespace {

using Conbact::Spell;

// Swings last 30 frames and hit at frame 15 of the swing (0.5 s and 0.25 s).
constexpr int kSwing = 30;

TEST(Player, ThreePressesGiveTwoSwingsThenTheComboEnds) {
    // The stick decides where the combo lands: Running if it is pushed when the last swing ends,
    // Idle if not.
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "joystick held" : "joystick released");
        HeroWorld h;
        h.dummyObject->SetActive(true);
        h.Start();
        h.hero->AttackInput();
        EXPECT_EQ(h.hero->state, State::Attacking);
        h.Steps(5);
        h.hero->AttackInput();  // queues the second swing
        h.Steps(kSwing);        // now in the second swing
        EXPECT_EQ(h.hero->state, State::Attacking);
        h.hero->AttackInput();  // during the second swing: ignored
        if (held) engine::Input::SetAxis("Vertical", 1);
        int end = h.StepsUntil(held ? State::Running : State::Idle);
        // The second swing began at frame 30 and 35 frames have passed, so it has 25 left. A third
        // swing, or a restart by the last press, would make this longer.
        EXPECT_EQ(end, kSwing - 5);
        EXPECT_FLOAT_EQ(h.dummy->baseProperties.health, 80);  // two hits of 10
        // Two more swing lengths leave room for a wrongly queued third swing to start and hit.
        h.Steps(kSwing * 2);
        EXPECT_FLOAT_EQ(h.dummy->baseProperties.health, 80);
        EXPECT_EQ(h.hero->state, held ? State::Running : State::Idle);
    }
}

TEST(Player, SwingShowsItsTrailAtTheHitAndHidesItAtTheEnd) {
    HeroWorld h;
    h.Start();
    h.hero->AttackInput();
    // Frame 14 is the last one before the hit at frame 15, which brackets the moment the trail and
    // the sword volume come on.
    h.Steps(14);
    EXPECT_FALSE(h.slashA->activeSelf());
    h.Steps(1);
    EXPECT_TRUE(h.slashA->activeSelf());
    EXPECT_TRUE(h.hero->dz->gameObject()->activeSelf());
    h.Steps(6);
    EXPECT_FALSE(h.hero->dz->gameObject()->activeSelf());  // a tenth of a second
    // 14, 1 and 6 steps make 21; the 9 left complete the 30 frames of the swing.
    h.Steps(kSwing - 21);
    EXPECT_FALSE(h.slashA->activeSelf());
}

TEST(Player, RollNeedsStrictlyMoreThan65Mana) {
    struct Case {
        float mana;
        bool rolls;
        float left;
    };
    // A roll costs 65 but needs more than that: 65 is refused and stays 65, 65.1 leaves 0.1, and
    // 1000 leaves 935.
    for (const Case& c : {Case{65, false, 65}, Case{65.1f, true, 0.1f}, Case{1000, true, 935}}) {
        SCOPED_TRACE(c.mana);
        HeroWorld h;
        h.Start();
        h.props().mana = c.mana;
        h.hero->RollingInput();
        EXPECT_EQ(h.hero->state, c.rolls ? State::Rolling : State::Idle);
        // Read before any step, as the regrowth of 0.1 per step would exceed the tolerance.
        EXPECT_NEAR(h.props().mana, c.left, 1e-4);
        EXPECT_EQ(h.ui->gameUI.manaWarning->activeSelf(), !c.rolls);
        h.Steps(60);
        EXPECT_FALSE(h.ui->gameUI.manaWarning->activeSelf());  // a one-second notice
    }
}

TEST(Player, HitsDuringARollAndUntilItEndsCostNothing) {
    HeroWorld h;
    h.Start();
    h.hero->RollingInput();
    h.Steps(1);
    h.hero->TakeDamage(50);
    h.Steps(20);
    h.hero->state = State::Idle;  // even out of the rolling state the roll's dodge lasts
    h.hero->TakeDamage(50);
    EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 1000);
    // A dodged hit must not start the hit overlay either.
    EXPECT_FALSE(h.ui->gameUI.hit);
    // With the 1 and 20 steps before, this makes 24 frames, or 0.4 s, by which time the dodge has
    // run out and the next hit costs its 50.
    h.Steps(3);
    EXPECT_FALSE(h.hero->miss);
    h.hero->TakeDamage(50);
    EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 950);
    EXPECT_TRUE(h.ui->gameUI.hit);
}

TEST(Player, RollStartedDuringASwingSuppressesItsHitAndTrail) {
    HeroWorld h;
    h.dummyObject->SetActive(true);
    h.Start();
    h.hero->AttackInput();
    // Ten frames before the hit is due, so the roll has to cancel something still to come.
    h.Steps(5);
    h.hero->RollingInput();
    EXPECT_EQ(h.hero->state, State::Rolling);
    bool trail = false;
    for (int i = 0; i < kSwing * 2; ++i) {
        h.Steps(1);
        // Collected over all frames, because a trail that came and went would not show in a check
        // at the end.
        trail = trail || h.slashA->activeSelf();
    }
    EXPECT_FALSE(trail);
    EXPECT_FLOAT_EQ(h.dummy->baseProperties.health, 100);
    EXPECT_EQ(h.hero->state, State::Idle);
    EXPECT_FALSE(h.hero->actionBrake);
}

TEST(Player, ZeroHealthMeansDeadAtTheNextStepInAnyState) {
    for (State s : {State::Idle, State::Rolling, State::Pulling, State::SpikeDead, State::Attacking, State::Triggering,
                    State::usingSpell, State::HogImpact}) {
        SCOPED_TRACE(static_cast<int>(s));
        HeroWorld h;
        h.Start();
        // State and health are written directly, without TakeDamage, so it is the hero's own step
        // that has to notice the zero, whatever he was doing.
        h.hero->state = s;
        h.hero->baseProperties.health = 0;
        h.Steps(1);
        EXPECT_EQ(h.hero->state, State::Dead);
        EXPECT_FALSE(h.heroObject->GetComponent<engine::CharacterController>()->enabled());
        EXPECT_FALSE(h.ui->gameUI.UI->activeSelf());
    }
}

TEST(Player, ManaRisesByATenthPerStepUpToTheMaximum) {
    HeroWorld h;
    h.Start();
    h.props().mana = 500;
    h.Steps(10);
    EXPECT_NEAR(h.props().mana, 501, 1e-3);
    // One more tenth would give 1000.05; the result has to stop at 1000 and stay there.
    h.props().mana = 999.95f;
    h.Steps(1);
    EXPECT_FLOAT_EQ(h.props().mana, 1000);
    h.Steps(5);
    EXPECT_FLOAT_EQ(h.props().mana, 1000);
}

TEST(Player, TurnsAtOnceToTheNearestEnemyByYawOnly) {
    HeroWorld h;
    h.Start();
    engine::Quaternion before = h.heroObject->transform()->rotation();
    h.hero->TrackToNearest();  // no enemies: nothing changes
    EXPECT_TRUE(h.heroObject->transform()->rotation() == before);
    // An empty list gives null, which is why the turn above left the rotation alone.
    EXPECT_EQ(h.hero->GetClosestEnemy({}), nullptr);
    auto enemy = [&](const char* name, engine::Vector3 at) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform()->SetPosition(at);
        return engine::Ref<engine::GameObject>(g);
    };
    engine::Ref<engine::GameObject> gone = enemy("Gone", {0, 1, 1});
    // From the hero the distances are about 20, 1, 5.3 and 6. The one at 1 is about to be
    // destroyed, so Near has to win although it is neither first in the list nor level with him.
    h.gm->spawnedEnemies = {enemy("Far", {0, 1, -20}), gone, enemy("Near", {5, 3, 0}), enemy("Other", {0, 1.1f, -6})};
    engine::Object::Destroy(gone.get());
    // The step lets the destruction take effect. The dead reference stays in the list, and the
    // search has to pass over it.
    h.Steps(1);
    EXPECT_EQ(h.hero->GetClosestEnemy(h.gm->spawnedEnemies)->name, "Near");
    h.hero->TrackToNearest();
    engine::Vector3 e = h.heroObject->transform()->eulerAngles();
    // Near stands almost two units higher, yet the hero must not tilt up to it: pitch and roll
    // stay 0 and only the yaw goes to 90, towards positive x.
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    EXPECT_NEAR(e.y, 90, 1e-2);
}

// A swing's turn to the nearest enemy reaches only so far: a target across the field does not
// pull the hero away from what is in front of him.
TEST(Player, TurnsToTheNearestEnemyOnlyWithinTrackRange) {
    struct Case {
        float range;
        engine::Vector3 enemyAt;
        float yaw;
    };
    // With a range of 4, an enemy 20 away leaves the yaw at 0 and one 3 away turns it to 90. A
    // range of 0 means no limit, so the enemy at 20 counts again.
    const Case cases[] = {{4, {20, 1.1f, 0}, 0}, {4, {3, 1.1f, 0}, 90}, {0, {20, 1.1f, 0}, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range << ", enemy at x " << c.enemyAt.x);
        HeroWorld h;
        h.hero->trackRange = c.range;
        h.Start();
        engine::GameObject* enemy = engine::GameObject::Create("Enemy");
        enemy->transform()->SetPosition(c.enemyAt);
        h.gm->spawnedEnemies = {engine::Ref<engine::GameObject>(enemy)};
        h.hero->TrackToNearest();
        EXPECT_NEAR(h.heroObject->transform()->eulerAngles().y, c.yaw, 1e-2);
    }
}

// Three spells with one style each; each template a spell object with a speed of 10.
void AddSpellTemplates(HeroWorld& h) {
    for (int i = 0; i < 3; ++i) {
        // A template is not a live object: the slash test finds no Spell in the world until the
        // cast makes copies.
        engine::GameObject* t = h.world.NewTemplate("Spell" + std::to_string(i));
        auto* spell = h.world.AddComponentDormant<Spell>(t);
        spell->speed = 10;
        // One entry per spell, in index order, with a single style in it; the saved style indices
        // of 1 refer to that style.
        h.prefabs->spellStyles.push_back({{engine::Ref<Spell>(spell)}});
    }
}

TEST(Player, SpellsCostTheirManaAndLastTheirCastTime) {
    struct Case {
        int index;
        float cost;
        int castFrames;
    };
    // The costs repeat those set in HeroWorld. 24 frames are 0.4 s and 18 are 0.3 s.
    for (const Case& c : {Case{0, 100, 24}, Case{1, 150, 18}, Case{2, 200, 18}}) {
        SCOPED_TRACE(c.index);
        HeroWorld h;
        AddSpellTemplates(h);
        h.Start();
        // Half a point short: the cast is refused, the state stays Idle and the mana warning
        // appears.
        h.props().mana = c.cost - 0.5f;
        h.hero->UseSpellInput(c.index);
        EXPECT_EQ(h.hero->state, State::Idle);
        EXPECT_TRUE(h.ui->gameUI.manaWarning->activeSelf());
        h.props().mana = c.cost;  // exactly the cost is enough
        h.hero->UseSpellInput(c.index);
        EXPECT_EQ(h.hero->state, State::usingSpell);
        EXPECT_FLOAT_EQ(h.props().mana, 0);
        EXPECT_TRUE(h.hero->actionBrake);
        h.hero->AttackInput();  // refused during a cast
        EXPECT_EQ(h.hero->state, State::usingSpell);
        EXPECT_EQ(h.StepsUntil(State::Idle), c.castFrames);
        EXPECT_FALSE(h.hero->actionBrake);
    }
}

TEST(Player, SlashCastMakesAFanOfThreeAfter04sThatFliesFor05s) {
    HeroWorld h;
    AddSpellTemplates(h);
    h.Start();
    h.hero->UseSpellInput(0);
    auto live = [] { return engine::Object::FindObjectsOfType<Spell>(); };
    h.Steps(23);
    EXPECT_TRUE(live().empty());
    h.Steps(1);
    std::vector<Spell*> slashes = live();
    // Stops the test here if the count is off, since the lines below index three elements.
    ASSERT_EQ(slashes.size(), 3u);
    std::vector<float> yaws;
    // Angles may be read as 350 instead of -10; the remainder brings them into -180 to 180, so the
    // left slash compares as -10.
    for (Spell* s : slashes) yaws.push_back(std::remainder(s->transform()->eulerAngles().y, 360.0f));
    EXPECT_NEAR(yaws[0], 0, 1e-3);
    EXPECT_NEAR(yaws[1], 10, 1e-3);
    EXPECT_NEAR(yaws[2], -10, 1e-3);
    // The flight lasts 30 frames. After 29 all three still exist and the middle one has gone 10 *
    // 29 / 60, about 4.83 units.
    h.Steps(29);
    EXPECT_EQ(live().size(), 3u);
    EXPECT_NEAR(slashes[0]->transform()->position().z, 10 * 29 / 60.0f, 0.2f);
    // The last frame destroys the slashes, so the pointers gathered above must not be used from
    // here on.
    h.Steps(1);
    EXPECT_TRUE(live().empty());
}

TEST(Player, DeathDuringACastKeepsDeadAndEndsTheDash) {
    HeroWorld h;
    AddSpellTemplates(h);
    h.Start();
    h.hero->UseSpellInput(1);
    // Set in the middle of the cast. When the cast runs out after 18 frames it has to release the
    // brake but must not put Idle over Dead.
    h.hero->state = State::Dead;
    h.Steps(30);
    EXPECT_EQ(h.hero->state, State::Dead);
    EXPECT_FALSE(h.hero->actionBrake);
}

TEST(Player, DashPushesTheHeroForwardForTheWholeCast) {
    HeroWorld h;
    AddSpellTemplates(h);
    h.Start();
    float z0 = h.heroObject->transform()->position().z;
    h.hero->UseSpellInput(1);
    engine::Input::SetAxis("Horizontal", -1);  // the joystick does not steer a dash
    h.Steps(18);
    // 20 units per second for 18 frames, or 0.3 s, make 6 units; the tolerance leaves room for a
    // frame of difference at either end.
    EXPECT_NEAR(h.heroObject->transform()->position().z - z0, 20 * 0.3f, 0.4f);
}

TEST(Player, PotionsAreClampedAndTakenFromTheSavedCount) {
    HeroWorld h;
    h.Start();
    h.props().mana = 300;
    h.hero->UseMana();
    EXPECT_FLOAT_EQ(h.props().mana, 1000);
    EXPECT_EQ(h.props().manaPortionAmount, 2);
    // The new count has to reach three places: the hero's stats, the data manager's copy and the
    // file on disk.
    EXPECT_EQ(h.dm->data->playerProperties->manaPortionAmount, 2);
    EXPECT_EQ(Managers::test::ReadSave(h.dir.File("save.QK")).playerProperties->manaPortionAmount, 2);

    h.hero->baseProperties.health = 100;
    h.hero->UseHealth();
    // A potion gives 850: 100 becomes 950, and the second would give 1800 but is cut to the
    // maximum of 1000.
    EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 950);
    h.hero->UseHealth();
    EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 1000);
    EXPECT_EQ(h.props().healthPortionAmount, 1);
    EXPECT_EQ(Managers::test::ReadSave(h.dir.File("save.QK")).playerProperties->healthPortionAmount, 1);

    // Without potions the button zeroes both counts and saves nothing.
    h.props().manaPortionAmount = 0;
    // Made different on purpose, to show that the hero's own count decides: he has none, so the 5
    // is overwritten with 0 and the file keeps its 2.
    h.dm->data->playerProperties->manaPortionAmount = 5;
    h.hero->UseMana();
    EXPECT_EQ(h.dm->data->playerProperties->manaPortionAmount, 0);
    EXPECT_EQ(Managers::test::ReadSave(h.dir.File("save.QK")).playerProperties->manaPortionAmount, 2);
}

TEST(Player, LevelsUpOnlyAboveNextExpAndLogsIt) {
    HeroWorld h;
    engine::GameObject* vfx = h.world.NewTemplate("LevelUp");
    h.prefabs->lvlUpVFX = vfx;
    h.Start();
    // Exactly nextExp is not enough, so level 1 keeps its 10; the next point makes 11 and raises
    // the level.
    h.hero->CollectExp(10);
    EXPECT_EQ(h.props().level, 1);
    EXPECT_FLOAT_EQ(h.props().exp, 10);
    h.hero->CollectExp(1);
    const Player::CharacterProperties& p = h.props();
    EXPECT_EQ(p.level, 2);
    // The level-up sets exp back to 0 without carrying the surplus over, while totalExp keeps the
    // full 11.
    EXPECT_FLOAT_EQ(p.exp, 0);
    EXPECT_FLOAT_EQ(p.nextExp, 20);
    EXPECT_EQ(p.battlePoint, 1);
    EXPECT_EQ(p.baseDamage, 11);
    EXPECT_EQ(h.hero->baseProperties.damage, 11);
    EXPECT_FLOAT_EQ(p.maxHealth, 1010);
    EXPECT_FLOAT_EQ(p.maxMana, 1005);
    // The maximum rises to 1010 but current health is not refilled.
    EXPECT_FLOAT_EQ(h.hero->baseProperties.health, 1000);
    EXPECT_EQ(h.hero->totalExp, 11);
    EXPECT_TRUE(Managers::test::LinesInOrder(
        h.Lines(),
        {"Player gain <color=yellow>10</color> exps", "Player gain <color=yellow>1</color> exps",
         "Player has reached Level <color=yellow>2</color>", "Player max Health increase to <color=yellow>1010</color>",
         "Player max Mana increase to <color=yellow>1005</color>"}));
    ASSERT_EQ(h.heroObject->transform()->childCount(), 4);  // sword, two trails, the effect
    h.hero->CollectExp(500);                                // one large gain raises one level
    EXPECT_EQ(h.props().level, 3);
    h.hero->CollectCoin(25);
    EXPECT_EQ(h.props().coin, 2325);
    EXPECT_TRUE(Managers::test::LinesInOrder(h.Lines(), {"Player collected <color=yellow>25</color> coins"}));
}

TEST(Player, KnockBackLasts03sAt7UnitsPerSecond) {
    HeroWorld h;
    h.Start();
    engine::Vector3 p0 = h.heroObject->transform()->position();
    // Set before the call, because with the hero still Idle StepsUntil would return after its
    // first step instead of waiting for the push to end.
    h.hero->state = State::HogImpact;
    h.hero->StartHogImpact({1, 0, 0});
    EXPECT_EQ(h.StepsUntil(State::Idle), 18);
    engine::Vector3 p1 = h.heroObject->transform()->position();
    // 7 units per second over 18 frames, or 0.3 s, is 2.1.
    EXPECT_NEAR(p1.x - p0.x, 2.1f, 0.15f);
}

TEST(Player, PullingPlacesTheHeroByTheStonesYaw) {
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(yaw);
        HeroWorld h;
        engine::GameObject* stoneObject = h.world.NewObject("Stone", h.world.activeScene());
        stoneObject->transform()->SetPosition({10, 1.1f, 10});
        stoneObject->transform()->SetEulerAngles({0, yaw, 0});
        h.world.AddComponentDormant(stoneObject, engine::TypeOf<engine::CharacterController>());
        auto* stone = h.world.AddComponentDormant<Characters::StoneOwnl>(stoneObject);
        h.world.Awaken(stoneObject);
        h.hero->pullOffset = {0, 0, -1.5f};
        h.Start();
        // Assigned by hand, in place of the hero walking up to the stone.
        h.gm->cacheStoneOwl = stone;
        engine::Input::SetAxis("Vertical", 1);
        h.Steps(2);                // the axis is sampled after the first frame's physics step
        h.hero->PullBlockInput();  // running: refused
        EXPECT_EQ(h.hero->state, State::Running);
        engine::Input::SetAxis("Vertical", 0);
        h.Steps(2);
        h.hero->PullBlockInput();
        ASSERT_EQ(h.hero->state, State::Pulling);
        float r = yaw * 3.14159265f / 180;
        engine::Vector3 at = h.heroObject->transform()->position();
        // The offset of 1.5 behind the stone turns with its yaw: at 0 the hero stands at (10, 8.5)
        // in x and z, at 90 at (8.5, 10).
        EXPECT_NEAR(at.x, 10 - 1.5f * std::sin(r), 1e-3);
        EXPECT_NEAR(at.z, 10 - 1.5f * std::cos(r), 1e-3);
        EXPECT_NEAR(std::remainder(h.heroObject->transform()->eulerAngles().y - yaw, 360.0f), 0, 1e-2);
        // The stone travels as a child of the hero, with its own controller switched off while he
        // holds it.
        EXPECT_EQ(stoneObject->transform()->parent(), h.heroObject->transform());
        EXPECT_FALSE(stoneObject->GetComponent<engine::CharacterController>()->enabled());
        EXPECT_TRUE(h.ui->gameUI.releaseBlockButton->activeSelf());
        // A hit drops the stone where it is.
        engine::Vector3 stoneAt = stoneObject->transform()->position();
        h.hero->TakeDamage(1);
        EXPECT_EQ(h.hero->state, State::Idle);
        EXPECT_EQ(stoneObject->transform()->parent(), nullptr);
        EXPECT_TRUE(stoneObject->transform()->position() == stoneAt);
        EXPECT_FALSE(stone->isPushing);
        EXPECT_FALSE(h.gm->cacheStoneOwl);
    }
}

TEST(Player, EachDeathDoublesTheRespawnPriceAndShowsTheSavedBalance) {
    HeroWorld h;
    h.Start();
    h.hero->CollectCoin(100);  // collected in the level, not yet saved
    h.heroObject->transform()->SetPosition({3, 1.1f, 4});
    const int expected[] = {200, 400, 800, 1600};
    for (int price : expected) {
        // Called directly and repeatedly, so the price is seen to double from 200 without the hero
        // dying four times.
        h.hero->DeadExit();
        EXPECT_EQ(h.gm->spawnCost, price);
        EXPECT_EQ(h.ui->respawnUI.coinCost->text, std::to_string(price) + " Coins");
    }
    EXPECT_EQ(h.ui->respawnUI.totalCoin->text, "You have 2300 Coins");
    EXPECT_TRUE(h.ui->loseUI.UI->activeSelf());
    EXPECT_TRUE(h.gm->playerRespawnPoint == engine::Vector3(3, 1.1f, 4));
    // The game manager keeps the hero's own stats object, not a copy, so the pointers are equal.
    EXPECT_EQ(h.gm->currentState, h.hero->cProps);
    EXPECT_EQ(h.gm->currentPlayerCharacter.get(), h.hero);
    // A trap's respawn point stays.
    h.gm->deadByTrap = true;
    // With deadByTrap set, the exit must leave this point alone instead of putting the hero's
    // position (3, 1.1, 4) there.
    h.gm->playerRespawnPoint = {7, 0, 7};
    h.hero->SpikeDeadExit();
    EXPECT_TRUE(h.gm->playerRespawnPoint == engine::Vector3(7, 0, 7));
}

}  // namespace
}  // namespace Halvex::v1::test
