#pragma once
// The widget records of the UI manager: plain groups of references to the widgets of one screen,
// set in the scene data. Objects are shown and hidden whole; texts have their string set; images
// their picture and fill; pictures are sprites assigned to images; the animators are driven by
// their integer parameter "State".
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Halvex::v1::Managers {

using Widget = engine::Ref<engine::GameObject>;
using TextRef = engine::Ref<engine::Text>;
using ImageRef = engine::Ref<engine::Image>;
using Picture = std::shared_ptr<engine::Sprite>;

// A missing widget is a fault of the scene data; it is skipped rather than crashing the game.
inline void Show(const Widget& widget, bool shown) {
    if (widget) widget->SetActive(shown);
}
inline void SetText(const TextRef& text, const std::string& value) {
    if (text) text->text = value;
}
inline void SetFill(const ImageRef& image, float amount) {
    if (image) image->SetFillAmount(amount);
}
inline void SetState(const engine::Ref<engine::Animator>& animator, int state) {
    if (animator) animator->SetInteger("State", state);
}
// The same with a value named by the controller's own enumeration.
template <class Clip>
requires std::is_enum_v<Clip>
void SetState(const engine::Ref<engine::Animator>& animator, Clip clip) { SetState(animator, static_cast<int>(clip)); }

// The in-level HUD.
struct GameUI {
    HALVEX_RECORD(GameUI)
    Widget chestRewardUI;
    TextRef chestRewardText;
    Widget bossIntroUI;
    TextRef bossIntroText;
    Widget bossUI;
    ImageRef bossHealthbar;
    ImageRef bossUIImage;
    Picture payitBossUI;
    Picture natSayarBossUI;
    Widget itemUI;
    Widget UI;
    Widget js;  // carries the on-screen joystick
    TextRef levelAmmount;
    TextRef coinAmmount;
    TextRef manaPortionAmmount;
    TextRef healthPortionAmmount;
    ImageRef healthBar;
    ImageRef manaBar;
    ImageRef expBar;
    // Values of the blood overlay controller's "State" (content/animators/BloodOverlay.json).
    enum class BloodClip { Hidden = 0, Shown = 1 };
    engine::Ref<engine::Animator> blood;
    bool hit = false;  // the overlay is on because of a hit
    Widget pullCrossBowButton;
    Widget releaseCrossBowButton;
    Widget releaseBlockButton;
    Widget pullButton;
    Widget enterTagiRoomButton;
    Widget exitTagiRoomButton;
    Widget stickIcon;
    Widget putstickButton;
    Widget gateDoorInfo;
    Widget girlUI;
    Widget girlUI_Complete;
    TextRef girlEventReward;
    TextRef girlUI_Info;
    Widget challengeFailedUI;
    Widget manaWarning;
};

struct LoseUI {
    HALVEX_RECORD(LoseUI)
    Widget UI;
    Widget ErrorUI;
};

struct WinUI {
    HALVEX_RECORD(WinUI)
    Widget UI;
    TextRef information;
    std::vector<Widget> stars;  // the first N are shown for a rating of N
    std::vector<TextRef> quests;  // the level's quests, each ticked or crossed, in the play dialog's order
};

struct MainMenuUI {
    HALVEX_RECORD(MainMenuUI)
    Widget notEnoughGoldUI;
    Widget kingPointIndicator;
    Widget playBtn;
    Widget UI;
    Widget playUI;
    Widget fade;
    Widget noConnectionUI;
    TextRef coinAmount;
    TextRef shop_coinAmount;
    TextRef genAmount;
    TextRef shop_genAmount;
    TextRef shop_mana_amount;
    TextRef shop_health_amount;
    TextRef shop_token_amount;
    TextRef healthPortionAmount;
    TextRef manaPortionAmount;
    TextRef version;
    Widget simpleLoading;
};

struct NatInformationUI {
    HALVEX_RECORD(NatInformationUI)
    Widget UI;
    TextRef message;
    TextRef btnText;

    void SetMessage(const std::string& text) { SetText(message, text); }
};

struct PlayerUpgradeUI {
    HALVEX_RECORD(PlayerUpgradeUI)
    Widget UI;
    TextRef healthAmount;
    TextRef damageAmount;
    TextRef manaAmount;
    TextRef remainPoint;
};

struct MenuUI {
    HALVEX_RECORD(MenuUI)
    Widget UI;
};

struct RespawnUI {
    HALVEX_RECORD(RespawnUI)
    Widget UI;
    TextRef totalCoin;
    TextRef coinCost;
};

struct UpgradeUI {
    HALVEX_RECORD(UpgradeUI)
    Widget UI;
    Widget checkingUI;
};

struct WaveUI {
    HALVEX_RECORD(WaveUI)
    Widget UI;
    std::vector<Picture> icons;  // 0: wave pending, 1: wave cleared
    std::vector<ImageRef> waveRemainIcons;
    Widget waveCountUI;
    TextRef waveCount;
};

struct LuckySpinUI {
    HALVEX_RECORD(LuckySpinUI)
    Widget UI;
    Widget achievementUI;
    Widget notenoughUI;
    TextRef goldText;
    TextRef goldTextUI;
    TextRef gemTextUI;
    TextRef tokenTextUI;
};

struct BuySpellStyleUI {
    HALVEX_RECORD(BuySpellStyleUI)
    Widget UI;
    TextRef cost;
    TextRef currentCoin;
    Widget notEnoughCoinUI;
};

struct InfoUI {
    HALVEX_RECORD(InfoUI)
    Widget UI;
    TextRef infoText;
};

struct FadeInFadeOutUI {
    HALVEX_RECORD(FadeInFadeOutUI)
    Widget UI;
    engine::Ref<engine::Animator> ani;  // "State" 1 fades to black, 0 clears
};

struct OneTimeTalkUI {
    HALVEX_RECORD(OneTimeTalkUI)
    Widget UI;
    TextRef messageText;
};

struct CinameticUI {
    HALVEX_RECORD(CinameticUI)
    Widget UI;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    std::shared_ptr<engine::RenderTexture> renderTexture;
};

}  // namespace Halvex::v1::Managers
