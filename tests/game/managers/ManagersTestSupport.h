#pragma once
// Worlds for the managers' tests: a fresh data folder per test, the data manager alone with a
// small configured record, or the game's real first scene from the content folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/io/SaveGraph.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Storage.h"
#include "engine/ui/Text.h"
#include "game/managers/DataManager.h"
#include "game/managers/QKLogger.h"
#include "game/managers/UIManager.h"
#include "tests/game/managers/TempDataDir.h"

namespace Halvex::v1::Managers::test {

using Data = DataManager::Data;
using Chapter = DataManager::Chapter;
using Level = DataManager::Level;
using Props = Characters::Player::CharacterProperties;

// A temporary data folder, set as the game's for the test's lifetime.
// A loopback port nobody listens on at the moment of asking.
inline int FreeLoopbackPort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Spit(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The save data in a file, read with the engine's reader.
inline Data ReadSave(const std::filesystem::path& p) {
    std::string bytes = Slurp(p);
    Data d;
    engine::LoadRecord(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), d);
    return d;
}

inline void WriteSave(const std::filesystem::path& p, const Data& d) {
    std::vector<uint8_t> bytes = engine::SaveRecord(d);
    Spit(p, std::string(bytes.begin(), bytes.end()));
}

inline std::shared_ptr<Level> MakeLevel(const std::string& name, const std::string& next,
                                        const std::string& nextChapter, const std::string& chapter) {
    auto l = std::make_shared<Level>();
    l->levelName = name;
    l->nextLevelName = next;
    l->nextChapterName = nextChapter;
    l->chapterName = chapter;
    return l;
}

inline std::shared_ptr<DataManager::SpellStyle> MakeStyle() {
    auto s = std::make_shared<DataManager::SpellStyle>();
    s->style2 = true;  // an owned style that a new game takes back
    s->style2Cost = 1500;
    s->style3Cost = 3000;
    return s;
}

// A small configured default record: chapters A (A1, A2), B (B1) and C (C1, C2), every level
// locked with stars, chapter C open and flagged, 7 tokens and 555 coins.
inline std::shared_ptr<Data> ConfiguredData() {
    auto d = std::make_shared<Data>();
    d->playerProperties->coin = 555;
    d->tokenAmount = 7;
    const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"A", {"A1", "A2"}}, {"B", {"B1"}}, {"C", {"C1", "C2"}}};
    for (size_t c = 0; c < table.size(); ++c) {
        auto ch = std::make_shared<Chapter>();
        ch->chapterName = table[c].first;
        ch->price = 1000 * static_cast<int>(c);
        const auto& names = table[c].second;
        for (size_t l = 0; l < names.size(); ++l) {
            bool last = l + 1 == names.size();
            auto lv = MakeLevel(names[l], last ? "" : names[l + 1],
                                last && c + 1 < table.size() ? table[c + 1].first : "", ch->chapterName);
            lv->starCounts = 2;
            ch->levels.push_back(lv);
        }
        d->chapters.push_back(ch);
    }
    d->chapters[2]->unlock = true;
    d->chapters[2]->flagUnlock = true;
    d->spell1Style = MakeStyle();
    d->spell2Style = MakeStyle();
    d->spell3Style = MakeStyle();
    return d;
}

// Steps `world` until `done` holds, sleeping a little between frames so that loopback requests
// can complete; fails the test after `limit` of wall time.
inline bool StepUntil(engine::World& world, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void StepFrames(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Step();
}

// Whether the lines appear in `lines` in this order, each as part of one line.
inline ::testing::AssertionResult LinesInOrder(const std::vector<std::string>& lines,
                                               const std::vector<std::string>& wanted) {
    size_t at = 0;
    for (const std::string& w : wanted) {
        while (at < lines.size() && lines[at].find(w) == std::string::npos) ++at;
        if (at == lines.size()) {
            std::string all;
            for (const auto& l : lines) all += "\n  " + l;
            return ::testing::AssertionFailure() << "missing (in order) '" << w << "' in:" << all;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// The data manager on its own object with the logger beside it, built in code. Nothing runs
// until Start() is called.
class DataManagerWorld {
public:
    explicit DataManagerWorld(std::shared_ptr<Data> configured = ConfiguredData()) {
        engine::Debug::Clear();
        engine::GameObject* logObject = world.NewObject("Log", world.activeScene());
        world.AddComponentDormant(logObject, engine::TypeOf<engine::Text>());
        logger = world.AddComponentDormant<QKLogger>(logObject);
        engine::GameObject* g = world.NewObject("DataManager", world.activeScene());
        dm = world.AddComponentDormant<DataManager>(g);
        dm->dataFileName = "save";
        dm->currentVersion = "1.0";
        dm->data = std::move(configured);
        logObject_ = logObject;
        object_ = g;
    }
    // Wakes the objects and runs the first frame, whose Start runs the start-up.
    void Start() {
        world.Awaken(logObject_);
        world.Awaken(object_);
        world.Step();
    }
    std::filesystem::path SaveFile() const { return dir.File("save.QK"); }
    const std::vector<std::string>& Lines() const { return logger->lines(); }

    TempDataDir dir;
    engine::World world;
    DataManager* dm = nullptr;
    QKLogger* logger = nullptr;

private:
    engine::GameObject* logObject_ = nullptr;
    engine::GameObject* object_ = nullptr;
};

// The game's first scene from the content folder, with a fresh data folder. Skips the test
// when the content folder is not known (run through ctest).
class BootWorld {
public:
    BootWorld() {
        engine::Debug::Clear();
        const char* source = std::getenv("HALVEX_SOURCE_DIR");
        if (!source) return;
        contentDir = std::string(source) + "/content";
        engine::Assets::SetContentDir(contentDir);
        content = std::make_unique<engine::Content>(contentDir);
        content->Install(world);
    }
    bool available() const { return content != nullptr; }
    // Creates the first scene; `configure` may change the data manager's settings before it
    // starts.
    void Load(const std::function<void(DataManager&)>& configure = {}) {
        world.LoadSceneNow("Boot");
        if (configure) configure(*DataManager::instance);
    }
    UIManager& ui() const { return *UIManager::instance; }
    DataManager& dm() const { return *DataManager::instance; }
    std::string scene() const { return world.activeScene() ? world.activeScene()->name : ""; }
    engine::GameObject* Find(const std::string& path) const {
        if (world.persistentScene())
            if (engine::GameObject* g = world.FindByPath(*world.persistentScene(), path)) return g;
        return world.FindByPath(*world.activeScene(), path);
    }

    TempDataDir dir;
    engine::World world;
    std::string contentDir;
    std::unique_ptr<engine::Content> content;
};

#define HALVEX_NEED_CONTENT(boot) \
    if (!(boot).available()) GTEST_SKIP() << "HALVEX_SOURCE_DIR is not set (run through ctest)"

}  // namespace Halvex::v1::Managers::test
