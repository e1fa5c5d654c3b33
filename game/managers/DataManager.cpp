/*
 * Keeps progress and settings in one Data record, loads it at startup, writes it back on request,
 * and checks the game's version against a server. Awake schedules the check, which ends in the
 * start screen, the upgrade panel or the no-connection notice; Start loads or resets the record
 * and applies its settings. Every save goes through WriteFile, which makes the bytes at once and
 * leaves the disk to a service. What loading noted in readFailure_ and setAsideOnSave_ decides
 * there how the old file is treated.
 */
#include "game/managers/DataManager.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <iostream>
#include <span>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/SaveGraph.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Http.h"
#include "engine/platform/HttpService.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Storage.h"
#include "game/managers/GameManager.h"
#include "game/managers/QKLogger.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Managers {

using Characters::Player;
using LogType = QKLogger::LogType;

engine::Ref<DataManager> DataManager::instance;

HALVEX_REGISTER_RECORD(DataManager::SpellStyle, "DataManager.SpellStyle") {
    t.FullName("Halvex.v1.Managers.DataManager+SpellStyle");
    HALVEX_FIELDS(style1, style2, style3, style1Cost, style2Cost, style3Cost);
}

HALVEX_REGISTER_RECORD(DataManager::Level, "DataManager.Level") {
    t.FullName("Halvex.v1.Managers.DataManager+Level");
    HALVEX_FIELDS(levelName, nextLevelName, nextChapterName, chapterName, starCounts, unlock);
}

HALVEX_REGISTER_RECORD(DataManager::Chapter, "DataManager.Chapter") {
    t.FullName("Halvex.v1.Managers.DataManager+Chapter");
    HALVEX_FIELDS(chapterName, levels, unlock, flagUnlock, price);
}

HALVEX_REGISTER_RECORD(DataManager::Data, "DataManager.Data") {
    t.FullName("Halvex.v1.Managers.DataManager+Data");
    HALVEX_FIELDS(playerProperties, chapters, shadow, music, fog, resoValue, shadowResoValue, tokenAmount,
                  spell1StyleIndex, spell2StyleIndex, spell3StyleIndex, spell1Style, spell2Style, spell3Style);
}

HALVEX_REGISTER(DataManager, engine::Behaviour) {
    HALVEX_FIELDS(checkUpgradeURL, qualityProfiles, data, dataFileName, currentVersion, EraseDataOnLoad, unlockAllLevel,
                  godMode, currentChapter, currentLevel, filePath, updateURL, forceSaving);

    HALVEX_METHODS(SaveData, SaveCoin, LoadData, ApplyQuality, ApplyMusic, Initialize, UpgradeGame, TryToConnect,
                   CheckUpdate, InitData, Cheat);
}

namespace {

void WriteLog(const std::string& message, LogType type) {
    if (QKLogger* logger = QKLogger::instance.get()) logger->WriteLog(message, type);
}

// The live hero's stats while a level runs, else none.
std::shared_ptr<Player::CharacterProperties> LiveStats() {
    Player* hero = GameManager::LevelHero();
    return hero ? hero->cProps : nullptr;
}

// Parts of `text` between commas, as many as there are (one for a text without a comma).
std::vector<std::string> SplitAtCommas(const std::string& text) {
    // Starting with one empty part makes parts[0] exist for any text: "" gives one empty part, and
    // "a,,b" gives "a", "" and "b".
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The stream format allows a null in any reference; the game's data does not, except for the
// spell-style records.
void CheckComplete(const DataManager::Data& d) {
    // A throw from here lands in LoadData, which keeps the data it had and marks the file to be
    // set aside. The loops in InitData rely on these checks, as they follow the pointers without
    // testing them.
    if (!d.playerProperties) throw std::runtime_error("the save data has no hero stats");
    for (const auto& chapter : d.chapters) {
        if (!chapter) throw std::runtime_error("the save data has an empty chapter entry");
        for (const auto& level : chapter->levels)
            if (!level) throw std::runtime_error("chapter " + chapter->chapterName + " has an empty level entry");
    }
}

}  // namespace

void DataManager::Awake() {
    instance = this;
    // Remembered before any waiting, because StillStartingUp compares against it to tell whether
    // the game has moved on.
    startScene_ = engine::SceneManager::GetActiveScene().name;
    Invoke("CheckUpdate", 0.5f);
}

void DataManager::Start() {
    // Must come first: the two calls after it read data, which Initialize may replace with the
    // loaded record.
    Initialize();
    ApplyQuality();
    ApplyMusic();
    engine::SceneManager::OnActiveSceneChanged(
        this, [this](const std::string&, const std::string& to) { OnActiveSceneChanged(to); });
}

void DataManager::Update() {
    if (forceSaving) SaveData(false);
}

// Settles the save path, then resets the data or loads it. Folder and lock problems are reported
// but do not stop startup.
void DataManager::Initialize() {
    const std::filesystem::path dir = engine::Storage::DataDir();
    // Without any data folder the save would land at the file system's root: refuse instead.
    filePath = dir.empty() ? std::string() : (dir / (dataFileName + ".QK")).string();
    DontDestroyOnLoad(gameObject());
    engine::Time::SetTargetFrameRate(60);
    if (filePath.empty()) {
        ReportSaveProblem(
            "No data folder: set HOME, XDG_DATA_HOME or HALVEX_DATA_DIR (or pass --data-dir); "
            "progress will not be saved");
    } else {
        if (engine::FileStatus lock = engine::Storage::LockDataDir(dir); !lock)
            ReportSaveProblem("Saves may be lost: " + lock.error());
        if (int stale = engine::Storage::RemoveStaleTemporaries(dir, dataFileName + ".QK"); stale > 0)
            engine::Debug::Log("Removed " + std::to_string(stale) + " temporary files of interrupted saves in " +
                               dir.string());
    }
    if (EraseDataOnLoad) {
        WriteLog("Data erase to default !! [Path]" + filePath, LogType::Warning);
        InitData();
        return;
    }
    WriteLog("Loading data from " + filePath, LogType::Debug);
    try {
        if (engine::Storage::Exists(filePath)) {
            LoadData();
            Cheat();
        } else {
            WriteLog("Data file doesn't exit, current data will be overwitten by default one !!", LogType::Error);
            InitData();
        }
    } catch (const std::exception& e) {
        WriteLog(std::string("An error encounter !! [Reason] ") + e.what(), LogType::Error);
    }
}

// Tells three outcomes apart. A file that cannot be read sets readFailure_, which makes WriteFile
// refuse to save. A file that is too large or malformed sets setAsideOnSave_, so the next save
// renames it first. A good file replaces data; in the other two cases data stays as it was.
void DataManager::LoadData() {
    std::string bytes;
    engine::FileStatus read = engine::Storage::ReadFile(filePath, bytes, engine::kMaxSaveBytes);
    if (!read && read.errorCode() != EFBIG) {
        // Not read at all (permissions, not a file): what it holds is unknown, so it is never
        // replaced; this session plays on the defaults without saving.
        readFailure_ = read.error();
        ReportSaveProblem("Cannot read the save file, so it is kept as it is and nothing is saved this session: " +
                          read.error());
        return;
    }
    try {
        if (!read) throw std::runtime_error(read.error());
        // Filled apart from data, so a record that fails halfway, or fails CheckComplete, leaves
        // the one in use untouched.
        auto loaded = std::make_shared<Data>();
        engine::LoadRecord(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), *loaded);
        CheckComplete(*loaded);
        data = loaded;
        WriteLog("Data loaded from " + filePath, LogType::Debug);
    } catch (const std::exception& e) {
        setAsideOnSave_ = engine::Storage::Exists(filePath);
        WriteLog(std::string("Cannot load data from file !!  [Reason] ") + e.what(), LogType::Error);
    }
}

void DataManager::ApplyQuality() {
    if (!data || qualityProfiles.empty()) return;
    if (!engine::QualitySettings::SetProfiles(qualityProfiles, data->resoValue))
        engine::Debug::LogWarning("DataManager: qualityProfiles has an empty entry; quality left as it is");
}

void DataManager::ApplyMusic() {
    if (!data || data->music) return;
    // Only the sources present now: one-shot sounds made later play regardless.
    for (engine::AudioSource* source : engine::Object::FindObjectsOfType<engine::AudioSource>())
        source->SetEnabled(false);
}

void DataManager::SaveData(bool handle) { SaveDataThen(handle, {}); }

void DataManager::SaveDataThen(bool handle, std::function<void(bool saved)> saved) {
    // With handle false the live hero's stats object becomes the record's own, so from then on
    // both are one object. With handle true, or with no level running, the record is written as it
    // stands.
    if (!handle && data)
        if (auto live = LiveStats()) data->playerProperties = live;
    WriteFile(std::move(saved));
}

void DataManager::SaveCoin() {
    // Only the coins cross over, so while the record has a stats object of its own, the rest of
    // the level's changes stay out of the file.
    if (auto live = LiveStats())
        if (data && data->playerProperties) data->playerProperties->coin = live->coin;
    WriteFile();
}

void DataManager::LowerLiveAndSaved(Player::CharacterProperties& live, int Player::CharacterProperties::*count,
                                    int amount) {
    // The argument count picks which counter to lower. After SaveData(false) live and saved can be
    // the same object, and the pointer test keeps it from paying twice: lowering 10 by 3 gives 7,
    // not 4. Separate objects lose 3 each.
    live.*count -= amount;
    Player::CharacterProperties* saved = data ? data->playerProperties.get() : nullptr;
    if (saved && saved != &live) saved->*count -= amount;
}

void DataManager::ReportSaveProblem(const std::string& message) {
    // A save that keeps failing the same way is written out once and then only counted. Five equal
    // reports give one message now and a later line saying it happened 4 more times.
    if (message == lastSaveProblem_) {
        ++saveProblemRepeats_;
        return;
    }
    EndSaveProblems();
    lastSaveProblem_ = message;
    WriteLog(message, LogType::Error);
    engine::Debug::LogError(message);
    std::cerr << "halvex: " << engine::Debug::Printable(message) << '\n';
}

// Closes a run of equal problems: when a different one comes up, when a save succeeds and on
// destruction. Clearing the message makes the same problem count as new next time.
void DataManager::EndSaveProblems() {
    if (saveProblemRepeats_ > 0) {
        const std::string line =
            "The save problem above happened " + std::to_string(saveProblemRepeats_) + " more times";
        WriteLog(line, LogType::Error);
        engine::Debug::LogError(line);
        std::cerr << "halvex: " << line << '\n';
    }
    lastSaveProblem_.clear();
    saveProblemRepeats_ = 0;
}

void DataManager::OnDestroy() { EndSaveProblems(); }

// Checks that a save is possible, makes the bytes and queues them. Each failed check throws to the
// catch at the end, which reports it and answers false; the outcome of the write itself arrives
// through the lambda. An empty saved means nobody waits for the answer.
void DataManager::WriteFile(std::function<void(bool saved)> saved) {
    try {
        if (!data) throw std::runtime_error("there is no data to save");
        if (filePath.empty()) throw std::runtime_error("there is no data folder");
        if (!readFailure_.empty())
            throw std::runtime_error("the save file could not be read and is kept as it is (" + readFailure_ + ")");
        // The bytes are made before this call returns, so changes to the record after it do not
        // reach this save; InitData relies on that.
        std::vector<uint8_t> bytes = engine::SaveRecord(*data);
        engine::FileStatus status = engine::Storage::CreateFolder(std::filesystem::path(filePath).parent_path());
        if (status && setAsideOnSave_) {
            // Best effort: a failure to set the old file aside must not cost the player this save.
            // Earlier copies move on to .bad.1 and .bad.2.
            engine::FileStatus aside = engine::Storage::RenameAside(filePath, ".bad");
            engine::Debug::Log(aside ? "Unreadable save file kept as " + filePath + ".bad"
                                     : "Cannot keep the unreadable save file: " + aside.error());
            // Cleared whether or not the rename worked: the next save should find a file written
            // here, which must not be moved aside as unreadable.
            setAsideOnSave_ = false;
        }
        if (!status) throw std::runtime_error(status.error());
        // The flush to disk takes milliseconds: the bytes are made here, written off the frame.
        auto& writer = engine::World::current()->GetService<engine::FileWriterService>().writer;
        // The lambda holds a Ref because the write may finish after the manager is gone; the
        // caller still gets its answer then. It captures saved by copy, so the catch below can use
        // its own if Write throws.
        writer.Write(
            filePath, std::string(bytes.begin(), bytes.end()),
            [self = engine::Ref<DataManager>(this), path = filePath, saved](const engine::FileStatus& written) {
                if (DataManager* dm = self.get()) {
                    if (written) {
                        dm->EndSaveProblems();
                        WriteLog("Data saved to " + path, LogType::Debug);
                    } else {
                        dm->ReportSaveProblem(std::string("Cannot save data to file !!  [Reason] ") + written.error());
                    }
                }
                if (saved) saved(written.ok());
            });
    } catch (const std::exception& e) {
        ReportSaveProblem(std::string("Cannot save data to file !!  [Reason] ") + e.what());
        if (saved) saved(false);
    }
}

// Resets progress, stats and settings in place. The chapter list keeps its names, prices and
// order; only star counts and locks in it change.
void DataManager::InitData() {
    if (!data) data = std::make_shared<Data>();
    if (!data->playerProperties) data->playerProperties = std::make_shared<Player::CharacterProperties>();
    Player::CharacterProperties& p = *data->playerProperties;
    p.runSpeed = 6.5f;
    p.lookSpeed = 40;
    p.pullSpeed = 2;
    p.attackExitTime = 0.6f;
    p.doDamageTime = 0.4f;
    p.level = 1;
    p.nextExp = 10;
    p.exp = 0;
    p.manaPortionAmount = 10;
    p.healthPortionAmount = 10;
    p.maxHealth = 1000;
    p.maxMana = 1000;
    p.mana = p.maxMana;
    p.baseDamage = 23;
    p.coin = 2300;
    p.gen = 10;
    p.battlePoint = 0;

    data->spell1StyleIndex = 1;
    data->spell2StyleIndex = 1;
    data->spell3StyleIndex = 1;
    for (const auto& style : {data->spell1Style, data->spell2Style, data->spell3Style}) {
        if (!style) continue;
        style->style1 = true;
        style->style2 = false;
        style->style3 = false;
    }

    for (const auto& chapter : data->chapters)
        for (const auto& level : chapter->levels) {
            level->starCounts = 0;
            level->unlock = false;
        }
    // The second chapter's first level is open already, so it is playable once that chapter
    // is bought.
    for (size_t c = 0; c < 2 && c < data->chapters.size(); ++c)
        if (!data->chapters[c]->levels.empty()) data->chapters[c]->levels[0]->unlock = true;
    if (!data->chapters.empty()) data->chapters[0]->unlock = true;

    data->shadow = true;
    data->music = true;
    data->fog = true;
    data->resoValue = 2;
    data->shadowResoValue = 2;

    WriteLog("properties set to default", LogType::Warning);
    // Saved before Cheat, so this save holds the defaults and not the cheat values.
    SaveData(false);
    Cheat();
}

void DataManager::Cheat() {
    // Changes the record in memory without saving, so a later save writes what is set here. It
    // runs after a load and after a reset because both would overwrite its values.
    if (!data) return;
    if (unlockAllLevel)
        for (const auto& chapter : data->chapters)
            for (const auto& level : chapter->levels) {
                level->starCounts = 3;
                level->unlock = true;
            }
    if (godMode && data->playerProperties) {
        Player::CharacterProperties& p = *data->playerProperties;
        p.baseDamage = 10000000;
        p.coin = 1000000000;
        p.level = 99;
        p.maxMana = 1000000;
        p.maxHealth = 10000000;
        p.manaPortionAmount = 99;
        p.battlePoint = 99;
        p.healthPortionAmount = 99;
    }
}

// Searches only the current chapter and returns the first match, or null when none has the name;
// NextChapter does the same over all chapters.
std::shared_ptr<DataManager::Level> DataManager::NextLevel() const {
    if (!currentChapter || !currentLevel) return nullptr;
    for (const auto& level : currentChapter->levels)
        if (level && level->levelName == currentLevel->nextLevelName) return level;
    return nullptr;
}

std::shared_ptr<DataManager::Chapter> DataManager::NextChapter() const {
    if (!currentLevel || !data) return nullptr;
    for (const auto& chapter : data->chapters)
        if (chapter && chapter->chapterName == currentLevel->nextChapterName) return chapter;
    return nullptr;
}

void DataManager::CheckUpdate() {
    // A retry while a check is still waiting replaces it, so one answer is handled once.
    StopCoroutine(check_);
    check_ = StartCoroutine(IECheckUpgrade());
}

void DataManager::TryToConnect() {
    if (UIManager* ui = UIManager::instance.get()) Show(ui->mainMenuUI.noConnectionUI, false);
    CheckUpdate();
}

void DataManager::UpgradeGame() {
    // Only http, https and market links are opened; anything else is refused and logged.
    engine::OpenUrl(updateURL);
}

// Waits, asks the server and acts on an answer of the form version,link. Each path that touches
// the screen first asks StillStartingUp, because the scene may have changed during the waits. An
// empty answer counts as no connection and ends the check; TryToConnect starts a new one.
engine::Coroutine DataManager::IECheckUpgrade() {
    co_await engine::WaitForSeconds(2);
    if (checkUpgradeURL.empty()) {
        engine::Debug::Log("No version endpoint; version " + currentVersion + " counts as current");
        if (StillStartingUp()) ShowVersionResult(true, "");
        co_return;
    }
    // Requests advance only while the frame loop polls them.
    engine::World::current()->GetService<engine::HttpService>();
    std::unique_ptr<engine::HttpRequest> request = engine::HttpRequest::Post(checkUpgradeURL, {});
    co_await engine::WaitUntil([&request] { return request->isDone(); });
    const std::string& body = request->text();
    engine::Debug::Log(body);
    if (!request->succeeded()) engine::Debug::Log("Version check failed: " + request->error());
    if (body.empty()) {
        engine::Debug::Log("No internet connections");
        if (!StillStartingUp()) co_return;
        UIManager* ui = UIManager::instance.get();
        if (ui) {
            Show(ui->mainMenuUI.fade, false);
            Show(ui->mainMenuUI.noConnectionUI, true);
        }
        co_return;
    }
    std::vector<std::string> parts = SplitAtCommas(body);
    if (!StillStartingUp()) co_return;
    // Versions are compared as plain text, so "1.0" and "1.00" differ. For "1.1,abc" with
    // currentVersion "1.0" the call gets false and "abc"; without a comma the link is empty.
    ShowVersionResult(parts[0] == currentVersion, parts.size() > 1 ? parts[1] : std::string());
}

bool DataManager::StillStartingUp() const {
    const std::string now = engine::SceneManager::GetActiveScene().name;
    if (now == startScene_) return true;
    engine::Debug::Log("The version check leaves scene " + now + " as it is");
    return false;
}

// A matching version goes on to the start screen. Any other keeps the scene, puts up the upgrade
// panel and stores the link for UpgradeGame. Without a UI the scene is still loaded or the link
// still stored.
void DataManager::ShowVersionResult(bool current, const std::string& link) {
    UIManager* ui = UIManager::instance.get();
    if (ui) Show(ui->mainMenuUI.fade, false);
    if (current) {
        engine::SceneManager::LoadScene("StartScreen");
    } else {
        if (ui) {
            Show(ui->upgradeUI.checkingUI, true);
            Show(ui->upgradeUI.UI, true);
        }
        engine::Debug::Log("Upgrade URL : " + link);
        updateURL = link;
    }
    if (ui) SetText(ui->mainMenuUI.version, "ver " + currentVersion);
}

void DataManager::OnActiveSceneChanged(const std::string& to) {
    // Repeated for each new scene, whose own audio sources the earlier pass could not have
    // reached.
    ApplyMusic();
    if (to != "StartScreen") return;
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    Show(ui->upgradeUI.UI, false);
    Show(ui->upgradeUI.checkingUI, false);
    ui->SwitchUImode(UIMode::Play);
    Show(ui->mainMenuUI.fade, true);
}

}  // namespace Halvex::v1::Managers
