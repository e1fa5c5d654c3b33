#pragma once
// A world started as the game starts it, headless: the shipped content installed and the Boot
// scene's persistent managers (the data manager with a fresh save in a temporary folder) past
// their first frame. No request leaves the machine.
#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "game/managers/DataManager.h"
#include "tests/game/managers/TempDataDir.h"

namespace bench {

struct ShippedBoot {
    Halvex::v1::Managers::test::TempDataDir dataDir;  // nothing of a player's save is read
    engine::World world;
    engine::Content content{HALVEX_CONTENT_DIR};

    ShippedBoot() {
        content.Install(world);
        engine::Assets::SetContentDir(HALVEX_CONTENT_DIR);
        world.LoadSceneNow("Boot");
        dm().checkUpgradeURL = "http://127.0.0.1:9/";  // nobody listens
        world.Step();
    }
    Halvex::v1::Managers::DataManager& dm() { return *Halvex::v1::Managers::DataManager::instance; }
};

}  // namespace bench
