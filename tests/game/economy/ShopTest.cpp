/*
 * Buys items by name in the main menu and follows each purchase through the balances, the popup,
 * the log and the save file. The tests call BuyItem on the shop's static instance rather than
 * pressing its buttons. Each table case builds a new EconomyWorld, so it starts from the default
 * 2300 coins and 10 gems with an empty log, and no popup is left over from the case before.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopWarnning.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace Halvex::v1::Economy::test {
namespace {

using Currency = Shop::CurrencyType;

// Gives the text whether or not the box can be seen; PopupShown looks at the box itself.
std::string PopupText() { return ShopWarnning::instance->warrningText->text; }
bool PopupShown(EconomyWorld& w) { return w.Find("PopupCanvas/ShopWarnning/Box")->activeSelf(); }

TEST(Shop, ABalanceEqualToThePriceBuysAndAnyLessBuysNothing) {
    struct Case {
        const char* item;
        Currency currency;
        int balance;
        bool bought;
        const char* popup;
    };
    // The shipped catalogue: 3 health potions for 300 coins or 3 gems; 1 token for 500 coins or 5 gems.
    const Case cases[] = {
        {"HealthPotion", Currency::Coin, 300, true, "You got 3 Heath portion"},
        {"HealthPotion", Currency::Coin, 299, false, "You dont have enough coin !!"},
        {"Token", Currency::Gem, 5, true, "You got 1 Tokens"},
        {"Token", Currency::Gem, 4, false, "You dont have enough gem !!"},
        {"ManaPotion", Currency::Gem, 3, true, "You got 3 Mana portion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " for " + std::to_string(c.balance));
        EconomyWorld w("MainMenu");
        HALVEX_NEED_CONTENT(w.boot);
        // A reference into the live data: the assignment sets the player's balance, and reading it
        // after the purchase gives what is left.
        int& balance = c.currency == Currency::Gem ? w.props().gen : w.props().coin;
        balance = c.balance;
        const Props before = w.props();
        const int tokens = w.data().tokenAmount;
        Shop::instance->BuyItem(c.item, c.currency);
        EXPECT_EQ(PopupText(), c.popup);
        EXPECT_EQ(balance, c.bought ? 0 : c.balance);
        // Adds up the changes in potions and tokens, so one line serves every item in the table.
        int gained = w.props().healthPortionAmount - before.healthPortionAmount + w.props().manaPortionAmount -
                     before.manaPortionAmount + w.data().tokenAmount - tokens;
        EXPECT_EQ(gained, c.bought ? Shop::instance->GetItem(c.item)->amount : 0);
        // A purchase is saved at once; a refused one saves nothing.
        DataManager::Data saved = w.Saved();
        // The lowered balance was set only in memory. After a refusal the file must therefore
        // still hold the default 10 gems or 2300 coins, while a purchase leaves 0 there.
        EXPECT_EQ(c.currency == Currency::Gem ? saved.playerProperties->gen : saved.playerProperties->coin,
                  c.bought ? 0 : (c.currency == Currency::Gem ? 10 : 2300));
        EXPECT_EQ(Logged(c.currency == Currency::Gem ? "Not enough gen !" : "Not enough coin !"), !c.bought);
    }
}

TEST(Shop, PackagesGrantTheirAmountAsCoinsOrGems) {
    struct Case {
        const char* item;
        Currency currency;
        int coins, gems;  // after buying from the default 2300 coins and 10 gems
        const char* popup;
    };
    // The first case spends all 10 gems on 1000 coins. The second spends 2000 of the 2300 coins,
    // leaving 300, and adds 10 gems to the 10 already there.
    const Case cases[] = {
        {"GoldPouch", Currency::Gem, 2300 + 1000, 0, "You got 1000 Coins"},
        {"GemPouch", Currency::Coin, 300, 20, "You got 10 Gems"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EconomyWorld w("MainMenu");
        HALVEX_NEED_CONTENT(w.boot);
        Shop::instance->BuyItem(c.item, c.currency);
        EXPECT_EQ(w.props().coin, c.coins);
        EXPECT_EQ(w.props().gen, c.gems);
        EXPECT_EQ(PopupText(), c.popup);
        EXPECT_TRUE(Logged(std::string("Purchase successful !, item name : ") + c.item));
        EXPECT_EQ(w.Saved().playerProperties->coin, c.coins);
    }
}

TEST(Shop, AnUnknownItemDoesNothing) {
    EconomyWorld w("MainMenu");
    HALVEX_NEED_CONTENT(w.boot);
    Shop::instance->BuyItem("Dragon", Currency::Coin);
    EXPECT_EQ(w.props().coin, 2300);
    EXPECT_FALSE(PopupShown(w));
    // EconomyWorld clears the log once the scene has loaded, so an empty log means that the
    // unknown name was passed over without a message.
    EXPECT_TRUE(engine::Debug::Lines().empty());
}

TEST(ShopWarnning, WhileThePopupShowsFurtherPurchasesAreMadeButShowNothing) {
    EconomyWorld w("MainMenu");
    HALVEX_NEED_CONTENT(w.boot);
    Shop::instance->BuyItem("HealthPotion", Currency::Coin);
    w.Steps(1);
    EXPECT_TRUE(PopupShown(w));
    w.Steps(10);
    Shop::instance->BuyItem("ManaPotion", Currency::Coin);
    w.props().gen = 0;
    Shop::instance->BuyItem("Token", Currency::Gem);  // refused, and no error popup either
    // Two purchases at 300 coins each went through, the second of them while the popup was
    // showing.
    EXPECT_EQ(w.props().coin, 2300 - 600);
    EXPECT_EQ(w.props().manaPortionAmount, 13);
    EXPECT_EQ(w.Saved().playerProperties->manaPortionAmount, 13);
    EXPECT_EQ(PopupText(), "You got 3 Heath portion");
    // With the 1 and 10 frames before, this makes 59, and the box is still up; the next step is
    // the 60th and closes it. The later purchases have not restarted the time.
    w.Steps(48);  // 1 s after the first purchase the popup closes and is free again
    EXPECT_TRUE(PopupShown(w));
    w.Steps(1);
    EXPECT_FALSE(PopupShown(w));
    // The gems are still 0, so this is refused again, and now the refusal does reach the popup.
    Shop::instance->BuyItem("Token", Currency::Gem);
    EXPECT_EQ(PopupText(), "You dont have enough gem !!");
}

}  // namespace
}  // namespace Halvex::v1::Economy::test
