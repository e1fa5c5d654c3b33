/*
 * Registers the UI manager's widget records with the engine's type registry, one block for each
 * struct of the header, each giving the struct, its name as a string and its fields. There is no
 * logic here: the structs and the helpers that act on their widgets are in the header. The field
 * lists are kept by hand, so a field added or renamed there has to be changed here too.
 */
#include "game/managers/UIRecords.h"

namespace Halvex::v1::Managers {

HALVEX_REGISTER_RECORD(GameUI, "GameUI") {
    // Nearly all entries are references to scene objects or assets; hit is a plain bool. The
    // nested BloodClip is a type and not a field, so it has no entry.
    HALVEX_FIELDS(chestRewardUI, chestRewardText, bossIntroUI, bossIntroText, bossUI, bossHealthbar, bossUIImage,
                  payitBossUI, natSayarBossUI, itemUI, UI, js, levelAmmount, coinAmmount, manaPortionAmmount,
                  healthPortionAmmount, healthBar, manaBar, expBar, blood, hit, pullCrossBowButton,
                  releaseCrossBowButton, releaseBlockButton, pullButton, enterTagiRoomButton, exitTagiRoomButton,
                  stickIcon, putstickButton, gateDoorInfo, girlUI, girlUI_Complete, girlEventReward, girlUI_Info,
                  challengeFailedUI, manaWarning);
}

HALVEX_REGISTER_RECORD(LoseUI, "LoseUI") { HALVEX_FIELDS(UI, ErrorUI); }

HALVEX_REGISTER_RECORD(WinUI, "WinUI") { HALVEX_FIELDS(UI, information, stars, quests); }

HALVEX_REGISTER_RECORD(MainMenuUI, "MainMenuUI") {
    // The names here end in Amount while GameUI spells them Ammount, so entries cannot be copied
    // from one list to the other.
    HALVEX_FIELDS(notEnoughGoldUI, kingPointIndicator, playBtn, UI, playUI, fade, noConnectionUI, coinAmount,
                  shop_coinAmount, genAmount, shop_genAmount, shop_mana_amount, shop_health_amount, shop_token_amount,
                  healthPortionAmount, manaPortionAmount, version, simpleLoading);
}

HALVEX_REGISTER_RECORD(NatInformationUI, "NatInformationUI") { HALVEX_FIELDS(UI, message, btnText); }

HALVEX_REGISTER_RECORD(PlayerUpgradeUI, "PlayerUpgradeUI") {
    HALVEX_FIELDS(UI, healthAmount, damageAmount, manaAmount, remainPoint);
}

HALVEX_REGISTER_RECORD(MenuUI, "MenuUI") { t.Field("UI", &MenuUI::UI); }

HALVEX_REGISTER_RECORD(RespawnUI, "RespawnUI") { HALVEX_FIELDS(UI, totalCoin, coinCost); }

HALVEX_REGISTER_RECORD(UpgradeUI, "UpgradeUI") { HALVEX_FIELDS(UI, checkingUI); }

HALVEX_REGISTER_RECORD(WaveUI, "WaveUI") { HALVEX_FIELDS(UI, icons, waveRemainIcons, waveCountUI, waveCount); }

HALVEX_REGISTER_RECORD(LuckySpinUI, "LuckySpinUI") {
    HALVEX_FIELDS(UI, achievementUI, notenoughUI, goldText, goldTextUI, gemTextUI, tokenTextUI);
}

HALVEX_REGISTER_RECORD(BuySpellStyleUI, "BuySpellStyleUI") { HALVEX_FIELDS(UI, cost, currentCoin, notEnoughCoinUI); }

HALVEX_REGISTER_RECORD(InfoUI, "InfoUI") { HALVEX_FIELDS(UI, infoText); }

HALVEX_REGISTER_RECORD(FadeInFadeOutUI, "FadeInFadeOutUI") { HALVEX_FIELDS(UI, ani); }

HALVEX_REGISTER_RECORD(OneTimeTalkUI, "OneTimeTalkUI") { HALVEX_FIELDS(UI, messageText); }

HALVEX_REGISTER_RECORD(CinameticUI, "CinameticUI") { HALVEX_FIELDS(UI, videoPlayer, renderTexture); }

}  // namespace Halvex::v1::Managers
