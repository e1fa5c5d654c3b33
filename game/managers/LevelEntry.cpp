/*
 * Looks up a configured chapter and level by name, makes them the current selection and loads the
 * scene, falling through to a log line when nothing matches.
 */
#include "game/managers/LevelEntry.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "game/managers/DataManager.h"

namespace Halvex::v1::Managers {

HALVEX_REGISTER(LevelEntry, engine::Behaviour) {
    t.Field("chapterName", &LevelEntry::chapterName);
    t.Field("levelName", &LevelEntry::levelName);
    t.Method("Open", &LevelEntry::Open);
}

void LevelEntry::Open() {
    DataManager* dm = DataManager::instance.get();
    if (dm && dm->data)
        for (const auto& chapter : dm->data->chapters) {
            // Names must match exactly. A matching chapter without the level does not end the
            // search, so a later chapter of the same name is looked through too.
            if (!chapter || chapter->chapterName != chapterName) continue;
            for (const auto& level : chapter->levels) {
                if (!level || level->levelName != levelName) continue;
                // The selection is set before the load is requested, so it already names the level
                // when its scene comes up.
                dm->currentChapter = chapter;
                dm->currentLevel = level;
                engine::SceneManager::LoadScene(levelName);
                return;
            }
        }
    engine::Debug::Log("No level " + levelName + " in chapter " + chapterName);
}

}  // namespace Halvex::v1::Managers
