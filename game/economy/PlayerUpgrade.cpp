/*
 * Moves the menu camera between its two views and turns upgrade points into stats. FixedUpdate
 * blends the camera towards the side ToggleShop chose and swaps the panels as the blend passes its
 * thresholds. A button tap goes through Upgrade, which takes the point and starts DelayUpgrade;
 * that waits, calls ApplyUpgrade and saves. The busy flags tie these steps together: Upgrade sets
 * one, ApplyUpgrade clears it, and OnDestroy reads them to finish upgrades still waiting. The
 * stats and points live in the saved player properties, fetched afresh through Saved().
 */
#include "game/economy/PlayerUpgrade.h"

#include <charconv>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "game/managers/DataManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::UI {

using Managers::DataManager;
using Managers::UIManager;
using Props = Characters::Player::CharacterProperties;

engine::Ref<PlayerUpgrade> PlayerUpgrade::instance;

HALVEX_REGISTER(PlayerUpgrade, engine::Behaviour) {
    HALVEX_FIELDS(targetCam, cameraValue, enterShop, actionDone, healthUpgrading, damageUpgrading, manaUpgrading,
                  menuButtons, healthButtonText, damageButtonText, manaButtonText);
    HALVEX_METHODS(ToggleShop, UpgradeHealth, UpgradeDamage, UpgradeMana);
}

namespace {

// What one point adds to each stat.
constexpr float kHealthStep = 30;
constexpr int kDamageStep = 3;
constexpr float kManaStep = 10;
// Indexed by the numeric value of Stat, so the order must stay health, damage, mana, and the
// numbers must match the steps above.
constexpr const char* kBonusTag[] = {"<color=Lime>+30</color>", "<color=Lime>+3</color>", "<color=Lime>+10</color>"};

// Null while the manager, its data or the player properties are absent, so callers check the
// result before using it.
Props* Saved() {
    DataManager* dm = DataManager::instance.get();
    return dm && dm->data ? dm->data->playerProperties.get() : nullptr;
}

// Floats in texts use the shortest form that reads back the same (1030, not 1030.000000).
std::string Shortest(float v) {
    // The shortest form of a float is far below 32 characters, so the conversion cannot run out of
    // room and `ec` needs no check.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

// "Health 1000 → 1030": the stat now and after one more point.
std::string ButtonText(const char* stat, const std::string& now, const std::string& next) {
    return std::string(stat) + " " + now + " \u2192 " + next;
}

std::string HealthText(const Props& p) { return "HP-" + Shortest(p.maxHealth); }
std::string DamageText(const Props& p) { return "Dmg-" + std::to_string(p.baseDamage); }
std::string ManaText(const Props& p) { return "Mana-" + Shortest(p.maxMana); }

}  // namespace

void PlayerUpgrade::Awake() { instance = this; }

void PlayerUpgrade::ToggleShop() {
    // Only the target changes here; FixedUpdate moves the camera there and swaps the panels over
    // the following steps.
    enterShop = !enterShop;
    WriteStatTexts();
    WriteButtonTexts();
}

void PlayerUpgrade::WriteStatTexts() {
    UIManager* ui = UIManager::instance.get();
    Props* p = Saved();
    if (!ui || !p) return;
    Managers::SetText(ui->playerUpgradeUI.healthAmount, HealthText(*p));
    Managers::SetText(ui->playerUpgradeUI.damageAmount, DamageText(*p));
    Managers::SetText(ui->playerUpgradeUI.manaAmount, ManaText(*p));
}

// The labels are this object's own fields, so unlike WriteStatTexts this works without a
// UIManager.
void PlayerUpgrade::WriteButtonTexts() {
    Props* p = Saved();
    if (!p) return;
    Managers::SetText(healthButtonText,
                      ButtonText("Health", Shortest(p->maxHealth), Shortest(p->maxHealth + kHealthStep)));
    Managers::SetText(damageButtonText,
                      ButtonText("Damage", std::to_string(p->baseDamage), std::to_string(p->baseDamage + kDamageStep)));
    Managers::SetText(manaButtonText, ButtonText("Mana", Shortest(p->maxMana), Shortest(p->maxMana + kManaStep)));
}

void PlayerUpgrade::FixedUpdate() {
    UIManager* ui = UIManager::instance.get();
    Props* p = Saved();
    if (!ui || !p) return;
    // Set before the camera lookup, so the indicator is right even while no camera has been found.
    Managers::Show(ui->mainMenuUI.kingPointIndicator, p->battlePoint > 0);
    // The search repeats every step until the tagged object turns up; until then neither the
    // panels nor the points text below are touched.
    if (!targetCam) {
        targetCam = engine::GameObject::FindWithTag("ShopCamera");
        return;
    }
    // Starting at 0, the value goes 0.1, 0.19, 0.271 and passes 0.6 on the ninth step (about
    // 0.613), which brings up the upgrade panel.
    cameraValue = engine::Mathf::Lerp(cameraValue, enterShop ? 1.0f : 0.0f, 0.1f);
    if (auto* ani = targetCam->GetComponent<engine::Animator>()) ani->SetFloat("Blend", cameraValue);
    // Near 0.5 a step back covers about 0.05, half the width of this band, so the blend cannot
    // jump over it: from 1 it lands on about 0.478 and 0.430. Between 0.5 and 0.6 the panels stay
    // as they are.
    if (cameraValue > 0.4f && cameraValue < 0.5f) {
        Managers::Show(ui->menuUI.UI, true);
        for (const auto& button : menuButtons) Managers::Show(button, true);
        Managers::Show(ui->playerUpgradeUI.UI, false);
    } else if (cameraValue > 0.6f) {
        Managers::Show(ui->playerUpgradeUI.UI, true);
        Managers::Show(ui->menuUI.UI, false);
        for (const auto& button : menuButtons) Managers::Show(button, false);
    }
    Managers::SetText(ui->playerUpgradeUI.remainPoint, std::to_string(p->battlePoint) + " Points");
}

void PlayerUpgrade::UpgradeHealth() { Upgrade(Stat::Health); }
void PlayerUpgrade::UpgradeDamage() { Upgrade(Stat::Damage); }
void PlayerUpgrade::UpgradeMana() { Upgrade(Stat::Mana); }

void PlayerUpgrade::Upgrade(Stat stat) {
    Props* p = Saved();
    // A reference to the member itself, so setting `busy` below marks this stat's own flag and
    // leaves the other two free.
    bool& busy = stat == Stat::Health ? healthUpgrading : stat == Stat::Damage ? damageUpgrading : manaUpgrading;
    if (!p || p->battlePoint <= 0 || busy) return;
    if (UIManager* ui = UIManager::instance.get()) {
        auto& texts = ui->playerUpgradeUI;
        const std::string bonus = kBonusTag[static_cast<int>(stat)];
        switch (stat) {
            // The stat has not risen yet, so the text shows the old value with the bonus behind
            // it, such as HP-1000 and +30, until ApplyUpgrade writes HP-1030.
            case Stat::Health: Managers::SetText(texts.healthAmount, HealthText(*p) + bonus); break;
            case Stat::Damage: Managers::SetText(texts.damageAmount, DamageText(*p) + bonus); break;
            case Stat::Mana: Managers::SetText(texts.manaAmount, ManaText(*p) + bonus); break;
        }
    }
    StartCoroutine(DelayUpgrade(stat));
    busy = true;
    // Nothing is saved here; the save in DelayUpgrade or OnDestroy writes the spent point together
    // with the raised stat.
    p->battlePoint -= 1;
}

engine::Coroutine PlayerUpgrade::DelayUpgrade(Stat stat) {
    co_await engine::WaitForSeconds(kUpgradeSeconds);
    ApplyUpgrade(stat);
    DataManager::instance->SaveData(false);
}

void PlayerUpgrade::ApplyUpgrade(Stat stat) {
    Props* p = Saved();
    // The UI is optional: the stat still rises and the flag still clears without it, which matters
    // when OnDestroy calls this.
    UIManager* ui = UIManager::instance.get();
    if (!p) return;
    switch (stat) {
        case Stat::Health:
            p->maxHealth += kHealthStep;
            if (ui) Managers::SetText(ui->playerUpgradeUI.healthAmount, HealthText(*p));
            healthUpgrading = false;
            break;
        case Stat::Damage:
            p->baseDamage += kDamageStep;
            if (ui) Managers::SetText(ui->playerUpgradeUI.damageAmount, DamageText(*p));
            damageUpgrading = false;
            break;
        case Stat::Mana:
            p->maxMana += kManaStep;
            if (ui) Managers::SetText(ui->playerUpgradeUI.manaAmount, ManaText(*p));
            manaUpgrading = false;
            break;
    }
    // The labels must start from the new value: after 1000 became 1030, the health button offers
    // 1030 to 1060.
    WriteButtonTexts();
}

void PlayerUpgrade::OnDestroy() {
    // A set flag means a point was taken whose stat has not risen. With none set there is nothing
    // to finish and no save is made.
    if (!healthUpgrading && !damageUpgrading && !manaUpgrading) return;
    if (healthUpgrading) ApplyUpgrade(Stat::Health);
    if (damageUpgrading) ApplyUpgrade(Stat::Damage);
    if (manaUpgrading) ApplyUpgrade(Stat::Mana);
    // One save covers all the upgrades applied above.
    if (DataManager* dm = DataManager::instance.get()) dm->SaveData(false);
}

}  // namespace Halvex::v1::UI
