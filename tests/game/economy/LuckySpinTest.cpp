/*
 * Plays the shipped wheel scene with a simulated pointer: the token is dragged to the slot to arm
 * the wheel, the button or a drag on the wheel starts the spin, and the prize is collected after
 * it ends. SpinWorld turns screen points into these gestures and steps a few frames after each
 * change, so that the scene can react. The token's animator state shows the stage: 1 on the slot,
 * 2 during a spin, 3 back at rest. Balances are read both from memory and from the save file,
 * because a spin's charge is saved but collecting its prize is not.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/economy/LuckySpin.h"
#include "game/economy/LuckySpinManager.h"
#include "game/economy/Token.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace Halvex::v1::Economy::test {
namespace {

using Utilities::LuckySpinItem;
using Utilities::LuckySpinManager;
using Type = LuckySpinItem::Type;

// Screen points (pixels, origin bottom-left) of the shipped scene's token at rest, the slot,
// the spin button and the wheel, at the default 1280 x 720.
const engine::Vector2 kTokenAt{377, 171};
const engine::Vector2 kSlotAt{640, 177};
const engine::Vector2 kButtonAt{897, 174};
const engine::Vector2 kWheelAt{640, 489};

class SpinWorld : public EconomyWorld {
public:
    SpinWorld() : EconomyWorld("LuckySpin") {
        if (!boot.available()) return;
        token = Find("Token")->GetComponent<Token>();
        wheel = Find("Wheel")->GetComponent<Utilities::LuckySpin>();
    }
    // The pointer state outlives the world, so a button left down by a failed test would carry
    // over into the next one.
    ~SpinWorld() { engine::Input::Reset(); }
    LuckySpinManager& spin() const { return *LuckySpinManager::instance; }
    void Press(engine::Vector2 at) {
        // The pointer is placed before the button goes down, so that the press lands on the wanted
        // spot.
        engine::Input::SetPointer(at);
        engine::Input::SetPointerButton(true);
        Steps(2);
    }
    // Leaves the button as it is, so between Press and Release this is a drag.
    void MoveTo(engine::Vector2 at) {
        engine::Input::SetPointer(at);
        Steps(2);
    }
    void Release() {
        engine::Input::SetPointerButton(false);
        Steps(2);
    }
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        Press(from);
        MoveTo(to);
        Release();
    }
    // Steps until the running spin ends; false when it does not within 10 s.
    bool FinishSpin() {
        // Ends on the first frame without a spin, so the caller sees the state just after the
        // result.
        for (int i = 0; i < 600 && spin().spinning; ++i) Steps(1);
        return !spin().spinning;
    }
    int TokenState() const { return token->ani->GetInteger("State"); }

    Token* token = nullptr;
    Utilities::LuckySpin* wheel = nullptr;
};

TEST(LuckySpin, TheTokenArmsTheWheelOnlyWhenDroppedOnTheSlot) {
    SpinWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    const engine::Vector3 rest = w.token->defaultPos;
    w.Drag(kTokenAt, kSlotAt);
    EXPECT_TRUE(w.spin().hasToken);
    EXPECT_EQ(w.token->transform()->position(), w.token->receiverPos);
    EXPECT_EQ(w.TokenState(), 1);
    EXPECT_EQ(w.data().tokenAmount, 3) << "placing the token costs nothing";

    // Dropping the token away from the slot takes back the placing: the wheel is disarmed and the
    // token returns to where it first lay.
    w.Drag(kSlotAt, {300, 120});
    EXPECT_FALSE(w.spin().hasToken);
    EXPECT_EQ(w.token->transform()->position(), rest);
    EXPECT_EQ(w.TokenState(), 3);

    // With the wheel unarmed the button and the wheel do nothing, and nothing is charged.
    w.Press(kButtonAt);
    w.Release();
    w.Press(kWheelAt);
    w.Release();
    EXPECT_FALSE(w.spin().spinning);
    EXPECT_EQ(w.data().tokenAmount, 3);
}

TEST(LuckySpin, TheButtonChargesOneTokenAndADragOnTheWheelNone) {
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "button" : "wheel drag");
        SpinWorld w;
        HALVEX_NEED_CONTENT(w.boot);
        w.Drag(kTokenAt, kSlotAt);
        w.Press(byButton ? kButtonAt : kWheelAt);
        // The press on the button is enough to start a spin, while the wheel is also pulled 40
        // pixels to the right with the pointer still down.
        if (!byButton) w.MoveTo(kWheelAt + engine::Vector2{40, 0});
        EXPECT_TRUE(w.spin().spinning);
        EXPECT_EQ(w.TokenState(), 2);
        // While the wheel spins the token ignores the pointer, and the button too.
        w.Release();
        w.Drag(kSlotAt, {300, 120});
        w.Press(kButtonAt);
        w.Release();
        EXPECT_EQ(w.token->transform()->position(), w.token->receiverPos);
        // Three tokens less one leaves 2, so the second press on the button, made during the spin,
        // was not charged. A spin started by dragging leaves all 3.
        EXPECT_EQ(w.data().tokenAmount, byButton ? 2 : 3);
        ASSERT_TRUE(w.FinishSpin());
        // One placed token allows one spin: it is back at rest and the wheel disarmed.
        EXPECT_FALSE(w.spin().hasToken);
        EXPECT_EQ(w.token->transform()->position(), w.token->defaultPos);
        EXPECT_EQ(w.TokenState(), 3);
        // The charge is in the save file although no prize has been collected.
        EXPECT_EQ(w.Saved().tokenAmount, byButton ? 2 : 3);
    }
}

TEST(LuckySpin, ThePrizeIsTheLastSegmentAtThePointerAndReachesTheBalancesWhenCollected) {
    SpinWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    UIManager& ui = w.ui();
    for (int spinNumber = 0; spinNumber < 2; ++spinNumber) {
        SCOPED_TRACE(spinNumber);
        w.Drag(kTokenAt, kSlotAt);
        w.Press(kButtonAt);
        w.Release();
        ASSERT_TRUE(w.FinishSpin());
        // Which segment wins is not fixed here, so the prize is read from the manager and the
        // expected type, amount and text all follow from it.
        LuckySpinItem* prize = w.spin().luckySpinItem.get();
        ASSERT_NE(prize, nullptr);
        // A second spin without collecting replaces the first prize.
        EXPECT_EQ(w.spin().collectedType, prize->itemType);
        EXPECT_EQ(w.spin().rewardAmount, LuckySpinItem::RewardAmount(prize->itemType));
        EXPECT_TRUE(ui.luckySpinUI.achievementUI->activeSelf());
        EXPECT_EQ(ui.luckySpinUI.goldText->text,
                  std::to_string(w.spin().rewardAmount) + LuckySpinItem::RewardSuffix(prize->itemType));
    }
    // Read after the last spin and before collecting, so it holds the charge for both spins but
    // none of the prize.
    const DataManager::Data before = w.Saved();
    ui.Collect();
    EXPECT_FALSE(ui.luckySpinUI.achievementUI->activeSelf());
    // Collecting clears the amount but keeps collectedType, which the sum below still needs.
    EXPECT_EQ(w.spin().rewardAmount, 0);
    const Props& saved = *before.playerProperties;
    // The prize may be of any kind, so the changes of all five balances are added up: 600 coins
    // give 600, 3 health potions give 3. The next test checks each kind against its own balance.
    int gained = w.props().coin - saved.coin + w.props().gen - saved.gen + w.props().healthPortionAmount -
                 saved.healthPortionAmount + w.props().manaPortionAmount - saved.manaPortionAmount +
                 w.data().tokenAmount - before.tokenAmount;
    EXPECT_EQ(gained, LuckySpinItem::RewardAmount(w.spin().collectedType));
    EXPECT_EQ(w.Saved().playerProperties->coin, saved.coin) << "collecting does not save";
}

TEST(LuckySpin, EachPrizeKindAddsItsAmountToItsBalance) {
    struct Case {
        Type type;
        const char* text;
        // A pointer to a member of Props picks the balance to watch. Tokens are kept in the save
        // data outside Props, so their case has null and reads tokenAmount instead.
        int Props::*balance;  // none: tokens
    };
    const Case cases[] = {
        {Type::CoinSmallPackage, "220 Coins", &Props::coin},
        {Type::CoinLargePackage, "600 Coins", &Props::coin},
        {Type::HealthPortion, "3 Health Portion", &Props::healthPortionAmount},
        {Type::ManaPortion, "3 Mana Portion", &Props::manaPortionAmount},
        {Type::Token, "1 Token", nullptr},
        {Type::GemSmallPackage, "5 Gems", &Props::gen},
        {Type::GemLargePackage, "15 Gems", &Props::gen},
    };
    SpinWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Sets the type and the amount by hand, as a finished spin would leave them, so that every
        // kind is covered without spinning.
        w.spin().collectedType = c.type;
        w.spin().rewardAmount = LuckySpinItem::RewardAmount(c.type);
        w.ui().ShowReward();
        EXPECT_EQ(w.ui().luckySpinUI.goldText->text, c.text);
        int before = c.balance ? w.props().*c.balance : w.data().tokenAmount;
        w.ui().Collect();
        int after = c.balance ? w.props().*c.balance : w.data().tokenAmount;
        // stoi reads the leading digits and stops at the space, so "220 Coins" gives 220 and the
        // text doubles as the expected gain.
        EXPECT_EQ(after - before, std::stoi(c.text));
    }
}

TEST(LuckySpin, WithoutTokensTheTokenCannotBePickedUp) {
    SpinWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    // With no tokens the drag is refused when the token is pressed, so it stays at rest and the
    // wheel unarmed.
    w.data().tokenAmount = 0;
    w.Drag(kTokenAt, kSlotAt);
    EXPECT_TRUE(Logged("You dont have enough token"));
    EXPECT_TRUE(w.ui().luckySpinUI.notenoughUI->activeSelf());
    EXPECT_EQ(w.token->transform()->position(), w.token->defaultPos);
    EXPECT_FALSE(w.spin().hasToken);
}

TEST(LuckySpin, ASpinWithNoSegmentAtThePointerGrantsNothing) {
    SpinWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    w.spin().collectedType = Type::CoinLargePackage;
    w.spin().rewardAmount = 600;  // an earlier prize still waiting
    // Only the wheel's children tagged as prize segments are switched off, so the spin runs as
    // usual but finds nothing at the pointer.
    for (engine::Transform* child : w.Find("Wheel")->transform()->children())
        if (child->gameObject()->CompareTag("LuckySpinItem")) child->gameObject()->SetActive(false);
    w.Drag(kTokenAt, kSlotAt);
    w.Press(kButtonAt);
    w.Release();
    ASSERT_TRUE(w.FinishSpin());
    EXPECT_TRUE(Logged("no segment at the pointer"));
    EXPECT_FALSE(w.ui().luckySpinUI.achievementUI->activeSelf());
    // The earlier prize must stay as it was, neither cleared nor shown again.
    EXPECT_EQ(w.spin().rewardAmount, 600);
    // The spin still costs its token, 3 less 1, although it won nothing.
    EXPECT_EQ(w.Saved().tokenAmount, 2);
}

TEST(LuckySpin, AWheelAtRestNeverEndsASpinItDidNotStart) {
    SpinWorld w;
    HALVEX_NEED_CONTENT(w.boot);
    w.wheel->maxAngel = 2;  // a wiring fault: every spin would end at once
    w.Drag(kTokenAt, kSlotAt);
    // Gives the resting, armed wheel 30 frames in which to end a spin. Since none was started, the
    // token must stay placed and no prize may show.
    w.Steps(30);
    EXPECT_TRUE(w.spin().hasToken);
    EXPECT_FALSE(w.ui().luckySpinUI.achievementUI->activeSelf());
}

}  // namespace
}  // namespace Halvex::v1::Economy::test
