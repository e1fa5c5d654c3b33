/*
 * Ends a level by combining a one-second coroutine with a per-frame check. CountSecond advances
 * the time quests, while Update refreshes the health quests, the glow and the distance to the
 * hero. Coming close sets a latch that starts a frame count, and Win then scores the quests from
 * the values gathered so far. Win sets levelDone, which stops both Update and the coroutine, so
 * the result stays fixed; only ShowReward runs on to change the summary text.
 */
#include "game/events/CheckPoint.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "game/characters/Player.h"
#include "game/managers/DataManager.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

using Managers::DataManager;
using Managers::GameManager;
using Managers::UIManager;
using Quest = CheckPoint::Quest;

HALVEX_REGISTER_RECORD(Quest::TimeQuestSetting, "CheckPoint.Quest.TimeQuestSetting") {
    HALVEX_FIELDS(targetMinute, targetSecond);
}

HALVEX_REGISTER_RECORD(Quest::HealthRemainQuestSetting, "CheckPoint.Quest.HealthRemainQuestSetting") {
    HALVEX_FIELDS(remainPercent);
}

HALVEX_REGISTER_RECORD(Quest, "CheckPoint.Quest") {
    HALVEX_FIELDS(currentHealthPercent, currentMinute, currentSecond, questType, timeQuestSetting,
                  healthRemainQuestSetting);
}

// `waitSecond` is a wait object, not data, and has no registered form.
HALVEX_REGISTER(CheckPoint, engine::Behaviour) {
    HALVEX_FIELDS(distance, activateDistance, enter, quests, levelDone, starCount, gameManager, uiManager, mr, timer);
}

void Quest::UpdateTimer() {
    if (questType != QuestType::Time) return;
    // The carry keeps currentSecond within 0..59, which PassTimeTarget relies on: after 1:59 the
    // clock reads 2:00.
    if (++currentSecond == 60) {
        ++currentMinute;
        currentSecond = 0;
    }
}

void Quest::UpdatePercent() {
    if (questType != QuestType::HealthRemain) return;
    Characters::Player* hero = GameManager::LevelHero();
    // A maximum of zero would divide by zero. On this return the last percentage is kept.
    if (!hero || !hero->cProps || hero->cProps->maxHealth <= 0) return;
    // Health 50 of 80 is 62.5 percent and is stored as 62.
    currentHealthPercent = static_cast<int>(hero->baseProperties.health / hero->cProps->maxHealth * 100);
}

bool Quest::PassTimeTarget() const {
    // Seconds count only when the minutes are equal. For a target of 3:00, 2:59 passes and 3:00
    // fails.
    return currentMinute < timeQuestSetting.targetMinute ||
           (currentMinute == timeQuestSetting.targetMinute && currentSecond < timeQuestSetting.targetSecond);
}

// The percentage is already truncated, so with a target of 50 a hero at 50.9 percent fails and one
// at 51 passes.
bool Quest::PassHealthPercent() const { return currentHealthPercent > healthRemainQuestSetting.remainPercent; }

bool Quest::Passed() const { return questType == QuestType::HealthRemain ? PassHealthPercent() : PassTimeTarget(); }

std::string Quest::Describe() const {
    if (questType == QuestType::HealthRemain)
        return "Finish with more than " + std::to_string(healthRemainQuestSetting.remainPercent) + " % health";
    const int second = timeQuestSetting.targetSecond;
    // A single-digit second gets a leading zero, so 3 minutes 5 seconds reads 3:05.
    return "Reach the checkpoint in under " + std::to_string(timeQuestSetting.targetMinute) + ":" +
           (second < 10 ? "0" : "") + std::to_string(second);
}

namespace {

// A win panel line: a green tick for a quest met, a red cross for one missed.
std::string QuestLine(bool met, const std::string& quest) {
    return (met ? "<color=#7ee07e>\u2713</color> " : "<color=#ff7070>\u2717</color> ") + quest;
}

}  // namespace

void CheckPoint::Start() {
    uiManager = UIManager::instance;
    gameManager = GameManager::instance;
    mr = GetComponent<engine::MeshRenderer>();
    if (uiManager) {
        // Win only switches stars on, so they must all be off beforehand.
        for (const auto& star : uiManager->winUI.stars) Managers::Show(star, false);
        for (const auto& line : uiManager->winUI.quests) Managers::SetText(line, "");
    }
    StartCoroutine(CountSecond());
}

engine::Coroutine CheckPoint::CountSecond() {
    while (true) {
        co_await waitSecond;
        // Tested after the wait, so a second that ends after the win is not added to the quests.
        if (levelDone) co_return;
        for (Quest& quest : quests) quest.UpdateTimer();
    }
}

void CheckPoint::Update() {
    if (levelDone) return;
    for (Quest& quest : quests) quest.UpdatePercent();
    Characters::Player* hero = GameManager::LevelHero();
    if (!hero) return;
    distance = engine::Vector3::Distance(transform()->position(), hero->transform()->position());

    if (mr) {
        if (std::shared_ptr<engine::Material> glow = mr->material()) {
            float value = glow->GetFloat(kGlowProperty);
            float dt = engine::Time::deltaTime();
            bool near = distance < activateDistance;
            // The glow covers a fraction of the remaining gap each frame, fading faster than it
            // rises. Near the hero, a 0.02 s frame gives 0.016, lifting a glow of 0 to about
            // 0.021. The clamp stops a long frame from overshooting: beyond 0.5 s the fading
            // factor would exceed 1.
            float factor = engine::Mathf::Clamp01(near ? 0.8f * dt : 2.0f * dt);
            float target = near ? kGlowMax : 0.0f;
            glow->SetFloat(kGlowProperty, value + (target - value) * factor);
        }
    }

    // Coming this close once is enough. With an activateDistance of 6, the hero must get within 3
    // units; after that `enter` keeps the count running even if the hero walks away.
    if (distance < 0.5f * activateDistance) {
        if (uiManager) uiManager->ToggleInGameUI(false);
        enter = true;
    } else if (!enter) {
        return;
    }
    if (++timer > kWinFrames) {
        Win();
        timer = 0;
    }
}

void CheckPoint::Win() {
    Characters::Player* hero = GameManager::LevelHero();
    int coins = hero && hero->cProps ? hero->cProps->coin : 0;
    int initial = gameManager ? gameManager->initialCoin : 0;
    int exp = hero ? hero->totalExp : 0;
    if (hero) hero->PlayWon();
    if (uiManager) {
        Managers::Show(uiManager->winUI.UI, true);
        // A level begun with 120 coins and ended with 150 shows 120 and a green +30; ShowReward
        // later replaces this with 150.
        Managers::SetText(uiManager->winUI.information, "Coin : " + std::to_string(initial) + "<color=Green>+" +
                                                            std::to_string(coins - initial) +
                                                            "</color>\nTotal Exp : " + std::to_string(exp));
    }
    StartCoroutine(ShowReward());

    if (DataManager* dm = DataManager::instance.get()) {
        if (dm->currentLevel) dm->currentLevel->unlock = true;
        if (auto next = dm->NextLevel()) next->unlock = true;
        if (auto chapter = dm->NextChapter()) chapter->flagUnlock = true;
    }

    // Reaching the checkpoint is the first star, and each of the first two quests can add one.
    // Passing only one of two gives 2 stars, so a level with a single quest cannot give 3.
    starCount = 1;
    std::vector<std::string> lines;
    for (size_t i = 0; i < quests.size() && i < 2; ++i) {
        const bool passed = quests[i].Passed();
        if (passed) ++starCount;
        lines.push_back(QuestLine(passed, quests[i].Describe()));
    }
    // Added after the quest lines, so it moves up when the level has fewer than two quests.
    lines.push_back(QuestLine(true, kReachQuest));
    if (uiManager) {
        // Stars light up from the first slot by number, not by which quest was met.
        for (size_t i = 0; i < uiManager->winUI.stars.size() && i < static_cast<size_t>(starCount); ++i)
            Managers::Show(uiManager->winUI.stars[i], true);
        for (size_t i = 0; i < uiManager->winUI.quests.size() && i < lines.size(); ++i)
            Managers::SetText(uiManager->winUI.quests[i], lines[i]);
    }

    // Only a better result is stored: a replay worth 1 star leaves an earlier 3 in place.
    if (DataManager* dm = DataManager::instance.get())
        if (dm->currentLevel && dm->currentLevel->starCounts < starCount) dm->currentLevel->starCounts = starCount;
    levelDone = true;
}

// The summary first shows what the level added, then settles on the plain totals.
engine::Coroutine CheckPoint::ShowReward() {
    co_await engine::WaitForSeconds(3.0f);
    if (!uiManager) co_return;
    Characters::Player* hero = GameManager::LevelHero();
    // Coins and experience are read again after the wait, so the totals are those of that moment.
    int coins = hero && hero->cProps ? hero->cProps->coin : 0;
    int exp = hero ? hero->totalExp : 0;
    Managers::SetText(uiManager->winUI.information,
                      "Coin : " + std::to_string(coins) + "\nTotal Exp : " + std::to_string(exp));
}

}  // namespace Halvex::v1::Events
