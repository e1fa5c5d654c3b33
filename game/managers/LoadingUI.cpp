/*
 * Runs the wait between asking for a scene and loading it. Show puts up the UI manager's loading
 * panel, fills in the title and picture, mutes the tagged sources and starts the End coroutine.
 * While End waits, Update moves the progress bar from the time summed in waited_; End then clears
 * waiting_, which stops Update, and loads the menu or the current level.
 */
#include "game/managers/LoadingUI.h"

#include <cctype>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "game/managers/DataManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Managers {

engine::Ref<LoadingUI> LoadingUI::instance;

// `w_duration` is a wait object, and the wait's progress is the screen's own: neither is data.
HALVEX_REGISTER(LoadingUI, engine::Behaviour) {
    HALVEX_FIELDS(duration, title, pictureFrame, picture, progress, levelPictures);
    HALVEX_METHODS(Show);
}

namespace {

// The sound sources of the objects tagged "Audio" on or off.
void SetTaggedAudio(bool on) {
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Audio"))
        if (auto* source = g->GetComponent<engine::AudioSource>()) source->SetEnabled(on);
}

}  // namespace

void LoadingUI::Awake() { instance = this; }

std::string LoadingUI::DisplayName(const std::string& levelName) {
    std::string out;
    for (size_t i = 0; i < levelName.size(); ++i) {
        const char c = levelName[i];
        // Only a capital right after a lowercase letter gets a space, so "Level2Boss" and "ABTest"
        // stay whole. The casts matter because isupper and islower are undefined for negative char
        // values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
            std::islower(static_cast<unsigned char>(levelName[i - 1])))
            out += ' ';
        out += c;
    }
    return out;
}

void LoadingUI::ShowWhatLoads(int id) {
    const DataManager* dm = DataManager::instance.get();
    const std::string level = id == kLevel && dm && dm->currentLevel ? dm->currentLevel->levelName : "";
    if (title) title->text = id == kMainMenu ? "Main menu" : DisplayName(level);
    std::shared_ptr<engine::Sprite> shot;
    // The slash in the suffix makes the whole last part of the name match: "x/TrainingGround" does
    // not serve a level called "Ground". If several sprites match, the last one wins.
    for (const auto& p : levelPictures) {
        const std::string suffix = "/" + level;
        if (p && !level.empty() && p->name.size() > suffix.size() &&
            p->name.compare(p->name.size() - suffix.size(), suffix.size(), suffix) == 0)
            shot = p;
    }
    if (picture) picture->sprite = shot;
    Managers::Show(pictureFrame, shot != nullptr);
    if (progress) progress->SetFillAmount(0);
}

void LoadingUI::Update() {
    if (!waiting_) return;
    waited_ += engine::Time::deltaTime();
    // A zero duration shows a full bar instead of dividing by zero.
    if (progress) progress->SetFillAmount(duration > 0 ? waited_ / duration : 1);
}

void LoadingUI::Start() {
    // Order matters: every tagged source is switched on first, then ApplyMusic switches sources
    // off again if the music setting is off.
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
        // Qualified because the member Show(int) hides the namespace's function of that name.
        Managers::Show(screen.UI, true);
    }
    ShowWhatLoads(id);
    SetTaggedAudio(false);
    waited_ = 0;
    waiting_ = true;
    // Must be set before End starts, since End awaits this object.
    w_duration = engine::WaitForSeconds(duration);
    StartCoroutine(End(id));
}

engine::Coroutine LoadingUI::End(int id) {
    co_await w_duration;
    waiting_ = false;
    if (progress) progress->SetFillAmount(1);
    if (id == kMainMenu) {
        if (UIManager* ui = UIManager::instance.get())
            ui->LoadMenuFirst();
        else
            engine::SceneManager::LoadScene("MainMenu");
        SetTaggedAudio(true);
    } else if (id == kLevel) {
        // The level's manager decides about sound, so the sources stay off.
        DataManager* dm = DataManager::instance.get();
        // Read after the wait, so the level current at this moment is loaded.
        if (dm && dm->currentLevel)
            engine::SceneManager::LoadScene(dm->currentLevel->levelName);
        else
            engine::Debug::LogWarning("No level chosen to load");
    }
}

}  // namespace Halvex::v1::Managers
