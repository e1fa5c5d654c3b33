#pragma once
// The loading screen that stands between the menus and the scene they open: shown with a random
// background and silenced, it waits `duration` seconds and then opens what it was asked to. It is
// hidden by whoever receives the new scene (the main menu's activation, or the level manager).
// When that scene cannot be loaded, the UI manager takes the screen down and the sound it
// silenced comes back, as the music setting allows.
//
// For a level it also shows the level's name and its picture (the sprite of `levelPictures`
// whose name ends in "/<levelName>", in `pictureFrame`; no such sprite hides the frame), and
// `progress` fills as the wait goes by.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Halvex::v1::Managers {

class LoadingUI : public engine::Behaviour {
    HALVEX_TYPE(LoadingUI)
public:
    // What Show opens once the screen has stood for `duration`.
    static constexpr int kLevel = 1;     // the data manager's current level
    static constexpr int kMainMenu = 2;  // "MainMenu", with the tagged sound sources back on

    static engine::Ref<LoadingUI> instance;

    float duration = 0;  // seconds
    engine::Ref<engine::Text> title;
    engine::Ref<engine::GameObject> pictureFrame;
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Image> progress;
    std::vector<std::shared_ptr<engine::Sprite>> levelPictures;

    // Shows the loading screen, then opens what `id` names; any other id only shows the screen.
    void Show(int id);

    // A level's name as a player reads it: "TrainingGround" is "Training Ground".
    static std::string DisplayName(const std::string& levelName);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Coroutine End(int id);
    void ShowWhatLoads(int id);

    engine::WaitForSeconds w_duration{0};
    float waited_ = 0;
    bool waiting_ = false;
};

}  // namespace Halvex::v1::Managers
