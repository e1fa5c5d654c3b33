#include "game/utilities/DateTimeManager.h"

#include <memory>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "game/economy/DailyItem.h"
#include "game/economy/DailyReawrdManager.h"

namespace Halvex::v1::Utilities {

HALVEX_REGISTER(DateTimeManager, engine::Behaviour) { HALVEX_FIELDS(timeServerURL, testing, day, index); }

void DateTimeManager::OnEnable() { StartCoroutine(Check()); }

engine::Coroutine DateTimeManager::Check() {
    co_await engine::WaitForSeconds(kStartDelaySeconds);
    std::unique_ptr<engine::HttpRequest> request = engine::HttpRequest::Get(timeServerURL);
    co_await engine::WaitUntil([&] { return request->isDone(); });
    if (!request->succeeded()) {
        engine::Debug::Log("Time server " + timeServerURL + " did not answer: " + request->error());
        co_return;
    }
    std::optional<engine::DateTime> utc = engine::ParseHttpDate(request->GetResponseHeader("date"));
    if (!utc) {
        engine::Debug::Log("Time server " + timeServerURL + " sent no readable date: '" +
                           request->GetResponseHeader("date") + "'");
        co_return;
    }
    engine::DateTime server = utc->ToLocalTime();
    engine::Debug::Log(server.ToString());
    if (testing) {
        std::optional<engine::DateTime> test = engine::DateTime::TryCreate(2019, 9, day);
        if (!test) {
            engine::Debug::Log("No test date 2019-09-" + std::to_string(day));
            co_return;
        }
        server = *test;
    }
    if (server.Date() != engine::Clock::Today()) {
        engine::Debug::Log("Cheated");
        co_return;
    }
    engine::Debug::Log("Same time");
    engine::Preferences& store = engine::Preferences::Shared();
    // The day last claimed is stored as the claim writes it, in the culture's short date pattern.
    // Only a later day is claimable: moving the clock or the time zone back and forth across
    // midnight never gives one day's reward twice. A stored date that does not read as one (none
    // yet, or one written under another culture) counts as no claim.
    if (std::optional<engine::DateTime> last = engine::Culture::Current().ParseExact(store.GetString("date", ""), "d");
        last && server.Date() <= last->Date())
        co_return;
    DailyReawrdManager* panel = DailyReawrdManager::instance.get();
    if (!panel || panel->items.empty()) co_return;
    index = store.GetInt("index", 0);
    // A position a tampered or older preference file holds outside the cycle starts it again.
    if (index < 0 || index >= static_cast<int>(panel->items.size())) {
        engine::Debug::LogWarning("Stored daily position " + std::to_string(index) + " is outside the " +
                                  std::to_string(panel->items.size()) + " items; using 0");
        index = 0;
    }
    if (DailyItem* item = panel->items[index].get()) {
        item->readyToTook = true;
        item->index = index;
        if (item->itemRay) item->itemRay->SetActive(true);
    }
}

}  // namespace Halvex::v1::Utilities
