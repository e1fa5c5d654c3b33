#include "game/managers/UIRecords.h"

namespace Halvex::v1::Managers {

HALVEX_REGISTER_RECORD(GameUI, "GameUI") {
    t.Field("chestRewardUI", &GameUI::chestRewardUI);
    t.Field("chestRewardText", &GameUI::chestRewardText);
    t.Field("bossIntroUI", &GameUI::bossIntroUI);
    t.Field("bossIntroText", &GameUI::bossIntroText);
    t.Field("bossUI", &GameUI::bossUI);
    t.Field("bossHealthbar", &GameUI::bossHealthbar);
    t.Field("bossUIImage", &GameUI::bossUIImage);
    t.Field("payitBossUI", &GameUI::payitBossUI);
    t.Field("natSayarBossUI", &GameUI::natSayarBossUI);
    t.Field("itemUI", &GameUI::itemUI);
    t.Field("UI", &GameUI::UI);
    t.Field("js", &GameUI::js);
    t.Field("levelAmmount", &GameUI::levelAmmount);
    t.Field("coinAmmount", &GameUI::coinAmmount);
    t.Field("manaPortionAmmount", &GameUI::manaPortionAmmount);
    t.Field("healthPortionAmmount", &GameUI::healthPortionAmmount);
    t.Field("healthBar", &GameUI::healthBar);
    t.Field("manaBar", &GameUI::manaBar);
    t.Field("expBar", &GameUI::expBar);
    t.Field("blood", &GameUI::blood);
    t.Field("hit", &GameUI::hit);
    t.Field("pullCrossBowButton", &GameUI::pullCrossBowButton);
    t.Field("releaseCrossBowButton", &GameUI::releaseCrossBowButton);
    t.Field("releaseBlockButton", &GameUI::releaseBlockButton);
    t.Field("pullButton", &GameUI::pullButton);
    t.Field("enterTagiRoomButton", &GameUI::enterTagiRoomButton);
    t.Field("exitTagiRoomButton", &GameUI::exitTagiRoomButton);
    t.Field("stickIcon", &GameUI::stickIcon);
    t.Field("putstickButton", &GameUI::putstickButton);
    t.Field("gateDoorInfo", &GameUI::gateDoorInfo);
    t.Field("girlUI", &GameUI::girlUI);
    t.Field("girlUI_Complete", &GameUI::girlUI_Complete);
    t.Field("girlEventReward", &GameUI::girlEventReward);
    t.Field("girlUI_Info", &GameUI::girlUI_Info);
    t.Field("challengeFailedUI", &GameUI::challengeFailedUI);
    t.Field("manaWarning", &GameUI::manaWarning);
}

HALVEX_REGISTER_RECORD(LoseUI, "LoseUI") {
    t.Field("UI", &LoseUI::UI);
    t.Field("ErrorUI", &LoseUI::ErrorUI);
}

HALVEX_REGISTER_RECORD(WinUI, "WinUI") {
    t.Field("UI", &WinUI::UI);
    t.Field("information", &WinUI::information);
    t.Field("stars", &WinUI::stars);
    t.Field("quests", &WinUI::quests);
}

HALVEX_REGISTER_RECORD(MainMenuUI, "MainMenuUI") {
    t.Field("notEnoughGoldUI", &MainMenuUI::notEnoughGoldUI);
    t.Field("kingPointIndicator", &MainMenuUI::kingPointIndicator);
    t.Field("playBtn", &MainMenuUI::playBtn);
    t.Field("UI", &MainMenuUI::UI);
    t.Field("playUI", &MainMenuUI::playUI);
    t.Field("fade", &MainMenuUI::fade);
    t.Field("noConnectionUI", &MainMenuUI::noConnectionUI);
    t.Field("coinAmount", &MainMenuUI::coinAmount);
    t.Field("shop_coinAmount", &MainMenuUI::shop_coinAmount);
    t.Field("genAmount", &MainMenuUI::genAmount);
    t.Field("shop_genAmount", &MainMenuUI::shop_genAmount);
    t.Field("shop_mana_amount", &MainMenuUI::shop_mana_amount);
    t.Field("shop_health_amount", &MainMenuUI::shop_health_amount);
    t.Field("shop_token_amount", &MainMenuUI::shop_token_amount);
    t.Field("healthPortionAmount", &MainMenuUI::healthPortionAmount);
    t.Field("manaPortionAmount", &MainMenuUI::manaPortionAmount);
    t.Field("version", &MainMenuUI::version);
    t.Field("simpleLoading", &MainMenuUI::simpleLoading);
}

HALVEX_REGISTER_RECORD(NatInformationUI, "NatInformationUI") {
    t.Field("UI", &NatInformationUI::UI);
    t.Field("message", &NatInformationUI::message);
    t.Field("btnText", &NatInformationUI::btnText);
}

HALVEX_REGISTER_RECORD(PlayerUpgradeUI, "PlayerUpgradeUI") {
    t.Field("UI", &PlayerUpgradeUI::UI);
    t.Field("healthAmount", &PlayerUpgradeUI::healthAmount);
    t.Field("damageAmount", &PlayerUpgradeUI::damageAmount);
    t.Field("manaAmount", &PlayerUpgradeUI::manaAmount);
    t.Field("remainPoint", &PlayerUpgradeUI::remainPoint);
}

HALVEX_REGISTER_RECORD(MenuUI, "MenuUI") { t.Field("UI", &MenuUI::UI); }

HALVEX_REGISTER_RECORD(RespawnUI, "RespawnUI") {
    t.Field("UI", &RespawnUI::UI);
    t.Field("totalCoin", &RespawnUI::totalCoin);
    t.Field("coinCost", &RespawnUI::coinCost);
}

HALVEX_REGISTER_RECORD(UpgradeUI, "UpgradeUI") {
    t.Field("UI", &UpgradeUI::UI);
    t.Field("checkingUI", &UpgradeUI::checkingUI);
}

HALVEX_REGISTER_RECORD(WaveUI, "WaveUI") {
    t.Field("UI", &WaveUI::UI);
    t.Field("icons", &WaveUI::icons);
    t.Field("waveRemainIcons", &WaveUI::waveRemainIcons);
    t.Field("waveCountUI", &WaveUI::waveCountUI);
    t.Field("waveCount", &WaveUI::waveCount);
}

HALVEX_REGISTER_RECORD(LuckySpinUI, "LuckySpinUI") {
    t.Field("UI", &LuckySpinUI::UI);
    t.Field("achievementUI", &LuckySpinUI::achievementUI);
    t.Field("notenoughUI", &LuckySpinUI::notenoughUI);
    t.Field("goldText", &LuckySpinUI::goldText);
    t.Field("goldTextUI", &LuckySpinUI::goldTextUI);
    t.Field("gemTextUI", &LuckySpinUI::gemTextUI);
    t.Field("tokenTextUI", &LuckySpinUI::tokenTextUI);
}

HALVEX_REGISTER_RECORD(BuySpellStyleUI, "BuySpellStyleUI") {
    t.Field("UI", &BuySpellStyleUI::UI);
    t.Field("cost", &BuySpellStyleUI::cost);
    t.Field("currentCoin", &BuySpellStyleUI::currentCoin);
    t.Field("notEnoughCoinUI", &BuySpellStyleUI::notEnoughCoinUI);
}

HALVEX_REGISTER_RECORD(InfoUI, "InfoUI") {
    t.Field("UI", &InfoUI::UI);
    t.Field("infoText", &InfoUI::infoText);
}

HALVEX_REGISTER_RECORD(FadeInFadeOutUI, "FadeInFadeOutUI") {
    t.Field("UI", &FadeInFadeOutUI::UI);
    t.Field("ani", &FadeInFadeOutUI::ani);
}

HALVEX_REGISTER_RECORD(OneTimeTalkUI, "OneTimeTalkUI") {
    t.Field("UI", &OneTimeTalkUI::UI);
    t.Field("messageText", &OneTimeTalkUI::messageText);
}

HALVEX_REGISTER_RECORD(CinameticUI, "CinameticUI") {
    t.Field("UI", &CinameticUI::UI);
    t.Field("videoPlayer", &CinameticUI::videoPlayer);
    t.Field("renderTexture", &CinameticUI::renderTexture);
}

}  // namespace Halvex::v1::Managers
