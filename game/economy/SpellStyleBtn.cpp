/*
 * Lets a button select a spell style or offer it for sale. OwnedFlag and Price find this button's
 * entry in the saved data, UpdateButton copies ownership into `unlock`, and Click acts on that
 * copy.
 */
#include "game/economy/SpellStyleBtn.h"

#include <string>

#include "game/managers/DataManager.h"
#include "game/managers/UIManager.h"

using Halvex::v1::Managers::DataManager;
using Halvex::v1::Managers::UIManager;

HALVEX_REGISTER(SpellStyleBtn, engine::Behaviour) {
    HALVEX_FIELDS(spellID, styleID, image, sprites, unlock);
    HALVEX_METHODS(Click, UpdateButton);
}

namespace {

DataManager::Data* Saved() {
    DataManager* dm = DataManager::instance.get();
    return dm ? dm->data.get() : nullptr;
}

// Null when there is no saved data or the spell number matches no record; OwnedFlag and Price pass
// that null on.
DataManager::SpellStyle* StyleRecord(int spellID) {
    DataManager::Data* d = Saved();
    if (!d) return nullptr;
    switch (spellID) {
        case 1: return d->spell1Style.get();
        case 2: return d->spell2Style.get();
        case 3: return d->spell3Style.get();
        default: return nullptr;
    }
}

}  // namespace

// Points into the saved record, so a write through it changes the saved data. Spell 2 with style 3
// gives `style3` of `spell2Style`.
bool* SpellStyleBtn::OwnedFlag() const {
    DataManager::SpellStyle* s = StyleRecord(spellID);
    if (!s) return nullptr;
    switch (styleID) {
        case 1: return &s->style1;
        case 2: return &s->style2;
        case 3: return &s->style3;
        default: return nullptr;
    }
}

int* SpellStyleBtn::Price() const {
    DataManager::SpellStyle* s = StyleRecord(spellID);
    if (!s) return nullptr;
    switch (styleID) {
        case 1: return &s->style1Cost;
        case 2: return &s->style2Cost;
        case 3: return &s->style3Cost;
        default: return nullptr;
    }
}

void SpellStyleBtn::OnEnable() { UpdateButton(); }

void SpellStyleBtn::UpdateButton() {
    bool* owned = OwnedFlag();
    // Without a matching style, `unlock` and the picture stay as they were.
    if (!owned) return;
    unlock = *owned;
    size_t picture = unlock ? 0 : 1;
    if (image && picture < sprites.size()) image->sprite = sprites[picture];
}

void SpellStyleBtn::Click() {
    DataManager::Data* d = Saved();
    if (!d || !d->playerProperties) return;
    // Reads the cached flag, so after a purchase UpdateButton must run before a tap selects the
    // style.
    if (unlock) {
        switch (spellID) {
            case 1: d->spell1StyleIndex = styleID; break;
            case 2: d->spell2StyleIndex = styleID; break;
            case 3: d->spell3StyleIndex = styleID; break;
            default: break;
        }
        DataManager::instance->SaveData(false);
        return;
    }
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    // Tells the purchase dialog which button, and so which style, it is open for.
    ui->spellStyleBtn = this;
    Halvex::v1::Managers::Show(ui->buySpellStyleUI.UI, true);
    // Without a price the dialog keeps its previous cost text.
    if (int* price = Price()) Halvex::v1::Managers::SetText(ui->buySpellStyleUI.cost, std::to_string(*price));
    Halvex::v1::Managers::SetText(ui->buySpellStyleUI.currentCoin,
                                  "You have " + std::to_string(d->playerProperties->coin) + " coins");
}
