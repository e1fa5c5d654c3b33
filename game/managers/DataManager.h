#pragma once
// The game's persistent data, its save file and the start-up sequence.
//
// Start-up: when created, the data manager publishes itself and schedules the version check for
// 0.5 s later; before the first frame it loads the save file (or writes the defaults), keeps
// its object across scene loads and caps the frame rate at 60. The version check waits 2 s,
// asks `checkUpgradeURL` (an HTTP POST with an empty form, answered "version,store link") and
// then opens "StartScreen", shows the upgrade prompt, or shows the retry panel. An empty
// `checkUpgradeURL` means there is no version service: the build counts as current.
//
// The save file is <data folder>/<dataFileName>.QK, one binary object-graph stream of `Data`,
// rewritten whole and atomically by SaveData and SaveCoin, the only writers. A save is a few
// kilobytes; a file past engine::kMaxSaveBytes is not one. A file that cannot be read at all (no
// permission, a FIFO or device, a link to one) is never replaced; one that reads but is malformed
// is kept as .bad (the last three copies) when the next save writes the defaults.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/QualitySettings.h"
#include "game/characters/Player.h"

namespace Halvex::v1::Managers {

class DataManager : public engine::Behaviour {
    HALVEX_TYPE(DataManager)
public:
    // Records are shared: whoever holds one sees every change made through another holder.
    struct SpellStyle {
        HALVEX_RECORD(SpellStyle)
        bool style1 = false;  // owned styles
        bool style2 = false;
        bool style3 = false;
        int style1Cost = 0;  // prices in coins
        int style2Cost = 0;
        int style3Cost = 0;
    };

    struct Level {
        HALVEX_RECORD(Level)
        std::string levelName;        // the key, and the name of the level's scene
        std::string nextLevelName;    // the level after it in the same chapter
        std::string nextChapterName;  // the chapter that winning this level marks as reached
        std::string chapterName;
        int starCounts = 0;  // best rating, 0..3
        bool unlock = false;
    };

    struct Chapter {
        HALVEX_RECORD(Chapter)
        std::string chapterName;  // the key; lookups compare it exactly
        std::vector<std::shared_ptr<Level>> levels;
        bool unlock = false;      // bought and open
        bool flagUnlock = false;  // reached by winning the level before it
        int price = 0;            // coins
    };

    struct Data {
        HALVEX_RECORD(Data)
        std::shared_ptr<Characters::Player::CharacterProperties> playerProperties =
            std::make_shared<Characters::Player::CharacterProperties>();
        std::vector<std::shared_ptr<Chapter>> chapters;
        bool shadow = false;
        bool music = false;
        bool fog = false;
        int resoValue = 0;  // graphics quality step, 0..2
        int shadowResoValue = 0;
        int tokenAmount = 0;
        int spell1StyleIndex = 0;  // selected style of each spell, from 1
        int spell2StyleIndex = 0;
        int spell3StyleIndex = 0;
        std::shared_ptr<SpellStyle> spell1Style;
        std::shared_ptr<SpellStyle> spell2Style;
        std::shared_ptr<SpellStyle> spell3Style;
    };

    static engine::Ref<DataManager> instance;

    std::string checkUpgradeURL;
    // The render quality of each settings step (resoValue 0..2), selected at start-up.
    std::vector<std::shared_ptr<engine::QualityProfile>> qualityProfiles;
    // The live data; the scene's value is the configured default, replaced by a loaded file.
    std::shared_ptr<Data> data = std::make_shared<Data>();
    std::string dataFileName;
    std::string currentVersion;
    bool EraseDataOnLoad = false;  // developer switch: start from the defaults every time
    bool unlockAllLevel = false;   // developer switch: every level playable with three stars
    bool godMode = false;          // developer switch: huge stats and currencies
    // The chapter and level being played: records inside data->chapters, not copies.
    std::shared_ptr<Chapter> currentChapter;
    std::shared_ptr<Level> currentLevel;
    bool forceSaving = false;  // developer switch: save on every frame

    // Writes the save file. With `handle` false inside a level, the saved stats become the live
    // hero's stats object first, so the level's coins, experience and potions are saved too.
    void SaveData(bool handle);
    // SaveData, then tells `saved` whether the file was written: at once when the save cannot
    // start, else once the writer is done (on a later frame in a window playing in real time).
    void SaveDataThen(bool handle, std::function<void(bool saved)> saved);
    // Copies only the live hero's coins into the saved stats, then writes the save file.
    void SaveCoin();
    // Lowers one count of the hero's stats (coins, potions) by `amount` on the live record and on
    // the saved one. After a full save inside a level the two are one record: it is lowered once.
    // Writes nothing; the caller saves.
    void LowerLiveAndSaved(Characters::Player::CharacterProperties& live,
                           int Characters::Player::CharacterProperties::*count, int amount);
    void LoadData();
    // Selects the stored quality step; runs at start-up, whatever the first scene.
    void ApplyQuality();
    // Switches off every sound source present now when the stored music setting is off; runs for
    // each scene as it starts.
    void ApplyMusic();
    void Initialize();
    void UpgradeGame();
    void TryToConnect();
    void CheckUpdate();
    // Resets the data to a new game's, saves, then applies the developer switches.
    void InitData();
    // Applies the developer switches to the data in memory.
    void Cheat();
    // The level of the current chapter named by the current level's nextLevelName; none when
    // there is no such level (or no current chapter or level).
    std::shared_ptr<Level> NextLevel() const;
    // The chapter named by the current level's nextChapterName, or none.
    std::shared_ptr<Chapter> NextChapter() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Coroutine IECheckUpgrade();
    // Whether the game still shows the scene it started in. The version check steers only the
    // start-up screens: a run that went straight to another scene (--scene) stays there, and the
    // check's answer is only logged.
    bool StillStartingUp() const;
    // Opens the start screen for the current version, else shows the upgrade prompt for `link`.
    void ShowVersionResult(bool current, const std::string& link);
    // Serialises `data` into the save file (creating the data folder when needed); `saved`, when
    // given, is told the outcome.
    void WriteFile(std::function<void(bool saved)> saved = {});
    void OnActiveSceneChanged(const std::string& to);

    std::string filePath;
    std::string updateURL;
    std::string startScene_;
    // Writes a save problem to the on-screen log, the debug log and stderr. The same problem again
    // (a full disk under saves every frame) is only counted; the count is told when the problems
    // end: another problem, a save that works, or the end of the run.
    void ReportSaveProblem(const std::string& message);
    void EndSaveProblems();
    std::string lastSaveProblem_;
    long long saveProblemRepeats_ = 0;

    // A save file that was read but is malformed (or too large to be one) is renamed aside by
    // the next save instead of being overwritten, so that nothing the player had is lost
    // without a trace.
    bool setAsideOnSave_ = false;
    // Why the save file could not be read at all; while set, nothing is saved over it.
    std::string readFailure_;
    engine::CoroutineId check_;
};

}  // namespace Halvex::v1::Managers
