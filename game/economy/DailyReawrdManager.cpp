/*
 * Drives the daily reward panel and keeps the claim in the shared preferences. Open and Close set
 * the animator state, and a coroutine hides the panel after closing. The claim functions are
 * static and need no panel: StoredClaim takes a snapshot, which StoreClaim puts back when writing
 * fails.
 */
#include "game/economy/DailyReawrdManager.h"

#include "engine/platform/Preferences.h"
#include "game/economy/DailyItem.h"
#include "game/managers/UIRecords.h"

engine::Ref<DailyReawrdManager> DailyReawrdManager::instance;

HALVEX_REGISTER(DailyReawrdManager, engine::Behaviour) {
    HALVEX_FIELDS(items, taken, ani);
    HALVEX_METHODS(Open, Close, Save);
}

void DailyReawrdManager::Awake() { instance = this; }

void DailyReawrdManager::Open() {
    gameObject()->SetActive(true);
    Halvex::v1::Managers::SetState(ani, 1);
}

void DailyReawrdManager::Close() {
    Halvex::v1::Managers::SetState(ani, 2);
    if (gameObject()->activeInHierarchy()) StartCoroutine(HideAfterClose());
}

engine::Coroutine DailyReawrdManager::HideAfterClose() {
    co_await engine::WaitForSeconds(kCloseSeconds);
    gameObject()->SetActive(false);
}

void DailyReawrdManager::Save(int index) {
    engine::Preferences& store = engine::Preferences::Shared();
    store.SetInt("index", index);
    // A failed save is in the platform log; the position still counts for this session.
    (void)store.Save();
}

namespace {

// Changes the keys without saving, which is left to the caller. Absent fields delete their key, so
// restoring a snapshot from before the first claim leaves no key behind.
void Put(engine::Preferences& store, const DailyReawrdManager::Claim& claim) {
    if (claim.date)
        store.SetString("date", *claim.date);
    else
        store.DeleteKey("date");
    if (claim.index)
        store.SetInt("index", *claim.index);
    else
        store.DeleteKey("index");
}

}  // namespace

DailyReawrdManager::Claim DailyReawrdManager::StoredClaim() {
    const engine::Preferences& store = engine::Preferences::Shared();
    Claim claim;
    // HasKey tells a missing key from a stored index 0, which is a real cycle position.
    if (store.HasKey("date")) claim.date = store.GetString("date");
    if (store.HasKey("index")) claim.index = store.GetInt("index");
    return claim;
}

bool DailyReawrdManager::StoreClaim(const Claim& claim) {
    engine::Preferences& store = engine::Preferences::Shared();
    // Must be read before Put overwrites the keys, or there would be nothing to restore.
    const Claim before = StoredClaim();
    Put(store, claim);
    if (store.Save()) return true;
    Put(store, before);
    return false;
}
