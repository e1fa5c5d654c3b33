#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

// One spell-style button: spell `spellID` (1 to 3), style `styleID` (1 to 3). A tap on an owned
// style selects it for its spell and saves; a tap on one not owned opens the purchase dialog
// with its price and the coin balance (UIManager.BuySpellStype buys it). A number outside 1 to
// 3 matches no style.
class SpellStyleBtn : public engine::Behaviour {
    HALVEX_TYPE(SpellStyleBtn)
public:
    int spellID = 0;
    int styleID = 0;
    engine::Ref<engine::Image> image;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;  // 0: owned, 1: not owned
    bool unlock = false;

    void Click();
    // Reads the owned flag into `unlock` and shows the matching picture.
    void UpdateButton();
    // The owned flag and the price of this button's style, or none for numbers outside 1 to 3.
    bool* OwnedFlag() const;
    int* Price() const;

protected:
    void OnEnable() override;
};
