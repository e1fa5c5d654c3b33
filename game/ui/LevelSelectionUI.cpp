/*
 * Shows one chapter page at a time on the level selection screen and works out which level comes
 * next. OnEnable resets the pages, sets the chapter flags from the save data and opens the page of
 * the level to play. LevelToPlay is static and reads only the save data, so ContinueLevel can use
 * it as well.
 */
#include "game/ui/LevelSelectionUI.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "game/managers/DataManager.h"
#include "game/managers/UIRecords.h"

namespace Halvex::v1::UI {

using Managers::DataManager;
using Managers::Show;

HALVEX_REGISTER_RECORD(LevelSelectionUI::Chapter, "LevelSelectionUI.Chapter") { HALVEX_FIELDS(name, UI, flag, chosen); }

HALVEX_REGISTER(LevelSelectionUI, engine::Behaviour) {
    HALVEX_FIELDS(chapters, blocker);
    HALVEX_METHODS(ShowChapter);
}

std::shared_ptr<DataManager::Level> LevelSelectionUI::LevelToPlay() {
    DataManager* dm = DataManager::instance.get();
    if (!dm || !dm->data) return nullptr;
    std::shared_ptr<DataManager::Level> last;
    for (const auto& chapter : dm->data->chapters) {
        if (!chapter || !chapter->unlock) continue;
        for (const auto& level : chapter->levels) {
            if (!level || !level->unlock) continue;
            // The first open level without stars wins. With open levels rated 3, 1 and 0 the third
            // is returned; with only 3 and 1 open, the loop ends and the second is returned as the
            // last open one. If none is open the result is null.
            if (level->starCounts == 0) return level;
            last = level;
        }
    }
    return last;
}

void LevelSelectionUI::OnEnable() {
    for (const Chapter& entry : chapters) {
        Show(entry.UI, false);
        Show(entry.chosen, false);
    }
    // Done before a page is shown, because a LevelSelection card switches the blocker on when it
    // is enabled.
    Show(blocker, false);
    DataManager* dm = DataManager::instance.get();
    if (!dm || !dm->data) return;
    for (const Chapter& entry : chapters)
        for (const auto& saved : dm->data->chapters)
            if (saved && saved->chapterName == entry.name) {
                Show(entry.flag, saved->flagUnlock);
                break;
            }
    // A screen with no chapter chosen shows nothing to tap but the tabs.
    const std::shared_ptr<DataManager::Level> next = LevelToPlay();
    // The first page is the fallback both when no level is open and when the next level's chapter
    // has no page here.
    if (next &&
        std::any_of(chapters.begin(), chapters.end(), [&](const Chapter& e) { return e.name == next->chapterName; }))
        ShowChapter(next->chapterName);
    else if (!chapters.empty())
        ShowChapter(chapters.front().name);
}

void LevelSelectionUI::ShowChapter(const std::string& name) {
    auto page = std::find_if(chapters.begin(), chapters.end(), [&](const Chapter& e) { return e.name == name; });
    if (page == chapters.end()) {
        engine::Debug::LogWarning("Level selection has no chapter page " + name);
        return;
    }
    // The pages lie on top of each other: one left shown under another would take its taps.
    for (auto entry = chapters.begin(); entry != chapters.end(); ++entry) {
        // Positions are compared, not names, so two entries with the same name still leave just
        // the first one shown.
        Show(entry->UI, entry == page);
        Show(entry->chosen, entry == page);
    }
}

}  // namespace Halvex::v1::UI
