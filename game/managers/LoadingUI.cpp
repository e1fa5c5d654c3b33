#include "game/managers/LoadingUI.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/media/AudioSource.h"
#include "game/managers/DataManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Managers {

engine::Ref<LoadingUI> LoadingUI::instance;

// `w_duration` is a wait object, not data, and has no registered form.
HALVEX_REGISTER(LoadingUI, engine::Behaviour) {
    t.Field("duration", &LoadingUI::duration);
    t.Method("Show", &LoadingUI::Show);
}

namespace {

// The sound sources of the objects tagged "Audio" on or off.
void SetTaggedAudio(bool on) {
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Audio"))
        if (auto* source = g->GetComponent<engine::AudioSource>()) source->SetEnabled(on);
}

}  // namespace

void LoadingUI::Awake() { instance = this; }

void LoadingUI::Start() {
    engine::SceneManager::OnSceneLoadFailed(this, [](const std::string&, const std::string&) {
        SetTaggedAudio(true);
        if (DataManager* dm = DataManager::instance.get()) dm->ApplyMusic();
    });
}

void LoadingUI::Show(int id) {
    if (UIManager* ui = UIManager::instance.get()) {
        UIManager::LoadingUI& screen = ui->loadingUI;
        if (screen.baseBg && !screen.bgs.empty())
            screen.baseBg->sprite = screen.bgs[engine::Random::Range(0, static_cast<int>(screen.bgs.size()))];
        Managers::Show(screen.UI, true);
    }
    SetTaggedAudio(false);
    w_duration = engine::WaitForSeconds(duration);
    StartCoroutine(End(id));
}

engine::Coroutine LoadingUI::End(int id) {
    co_await w_duration;
    if (id == kMainMenu) {
        if (UIManager* ui = UIManager::instance.get())
            ui->LoadMenuFirst();
        else
            engine::SceneManager::LoadScene("MainMenu");
        SetTaggedAudio(true);
    } else if (id == kLevel) {
        // The level's manager decides about sound, so the sources stay off.
        DataManager* dm = DataManager::instance.get();
        if (dm && dm->currentLevel)
            engine::SceneManager::LoadScene(dm->currentLevel->levelName);
        else
            engine::Debug::LogWarning("No level chosen to load");
    }
}

}  // namespace Halvex::v1::Managers
