/*
 * Exercises the calls that widgets make when clicked, from the JSON scene that binds them to the
 * recorded effect. The fixture writes the scene to a scratch folder, loads it into a fresh world
 * and keeps the recorder that the bindings target. Tests then click widgets by path through the UI
 * service, or invoke a binding directly, and compare the strings the recorder gathered in order.
 * The table test also reads the debug log, where refused calls must name their target.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/io/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIService.h"

namespace engine::test {
namespace {

// Stands in for a game manager whose operations widgets call.
class UIRecorder : public Behaviour {
    HALVEX_TYPE(UIRecorder)
public:
    // One entry per call, name and argument in one string, so a single comparison covers the
    // method, its argument and the order of calls.
    std::vector<std::string> calls;
    void Play(int level) { calls.push_back("Play " + std::to_string(level)); }
    void SetMusic(bool on) { calls.push_back(std::string("SetMusic ") + (on ? "on" : "off")); }
    // std::to_string prints a float with six decimals, so 0.5 is recorded as "SetVolume 0.500000".
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
    void Greet(std::string who) { calls.push_back("Greet " + who); }
    void Ping() { calls.push_back("Ping"); }
};
// Bindings name their method by string, so a method that the scene or the table test calls must be
// listed here. "Jump" is absent from the list and serves as the unknown method.
HALVEX_REGISTER(UIRecorder, Behaviour) { HALVEX_METHODS(Play, SetMusic, SetVolume, Greet, Ping); }

// The tests depend on these paths and values. AttackButton stores the int 2, recorded as "Play 2";
// LockedButton would leave "Play 9" if a click got through; MusicToggle starts on and stores no
// argument, so what SetMusic receives is the toggle's new value.
constexpr const char* kScene = R"({"objects": [
  {"name": "Managers", "children": [{"name": "UIManager", "components": [{"type": "UIRecorder"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "GameUI", "components": [{"type": "RectTransform"}], "children": [
      {"name": "AttackButton", "components": [
         {"type": "RectTransform"}, {"type": "Image"},
         {"type": "Button", "onClick": [
           {"target": {"ref": "Managers/UIManager"}, "component": "UIRecorder", "method": "Play", "int": 2}]}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Attack"}]}]},
      {"name": "LockedButton", "components": [
         {"type": "RectTransform"},
         {"type": "Button", "interactable": false, "onClick": [
           {"target": {"ref": "Managers/UIManager"}, "component": "UIRecorder", "method": "Play", "int": 9}]}]},
      {"name": "MusicToggle", "components": [
         {"type": "RectTransform"},
         {"type": "Toggle", "isOn": true, "onValueChanged": [
           {"target": {"ref": "Managers/UIManager"}, "component": "UIRecorder", "method": "SetMusic"}]}]}
    ]}
  ]}
]})";

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process reuse the name, which works because TearDown removes the
        // folder.
        dir = std::filesystem::temp_directory_path() / ("halvex-ui-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        // The temporary stream closes at the end of this statement, so the scene is fully on disk
        // before it is loaded.
        std::ofstream(dir / "scenes" / "Main.json") << kScene;
        Content(dir.string()).Install(world);
        world.LoadSceneNow("Main");
        // Borrowed from the loaded scene; it must be looked up after the load, since the object
        // does not exist before.
        recorder = At("Managers/UIManager")->GetComponent<UIRecorder>();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    GameObject* At(const std::string& path) { return world.FindByPath(*world.activeScene(), path); }
    bool Click(const std::string& path) { return world.GetService<UIService>().Click(At(path)); }

    std::filesystem::path dir;
    World world;
    UIRecorder* recorder = nullptr;
};

TEST_F(ButtonTest, ClickByPathCallsTheBoundMethodWithItsArgument) {
    EXPECT_TRUE(Click("Canvas/GameUI/AttackButton"));
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Play 2"});
    // A click on the button's label is the button's.
    EXPECT_TRUE(Click("Canvas/GameUI/AttackButton/Label"));
    EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(ButtonTest, DumpsShowThePersistentCalls) {
    nlohmann::json dump = nlohmann::json::parse(DumpState(world, {}));
    nlohmann::json calls;
    for (auto& o : dump["objects"])
        if (o["path"] == "Canvas/GameUI/AttackButton")
            for (auto& c : o["components"])
                if (c["type"] == "Button") calls = c["fields"]["onClick"];
    // If the button is missing from the dump, calls stays a null JSON value of size 0, and the
    // assertion stops the test before calls[0] is read.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["target"], "Managers/UIManager");
    EXPECT_EQ(calls[0]["method"], "Play");
    EXPECT_EQ(calls[0]["int"], 2);
}

TEST_F(ButtonTest, ListenersRunAfterThePersistentCalls) {
    auto* button = At("Canvas/GameUI/AttackButton")->GetComponent<Button>();
    button->onClick.AddListener([&] { recorder->calls.push_back("listener"); });
    EXPECT_TRUE(Click("Canvas/GameUI/AttackButton"));
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // separate macro arguments.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Play 2", "listener"}));
}

TEST_F(ButtonTest, NonInteractableDisabledOrInactiveWidgetsIgnoreClicks) {
    EXPECT_FALSE(Click("Canvas/GameUI/LockedButton"));
    EXPECT_FALSE(world.GetService<UIService>().Click(nullptr));

    GameObject* attack = At("Canvas/GameUI/AttackButton");
    attack->GetComponent<Button>()->SetEnabled(false);
    EXPECT_FALSE(Click("Canvas/GameUI/AttackButton"));
    // Enabled again so that the next refusal can come only from the inactive parent, not from the
    // button itself.
    attack->GetComponent<Button>()->SetEnabled(true);
    At("Canvas/GameUI")->SetActive(false);
    EXPECT_FALSE(Click("Canvas/GameUI/AttackButton"));
    // Checked once at the end: a call let through by an earlier refused click would still be in
    // the list.
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ButtonTest, ToggleClickPassesItsNewValue) {
    auto* toggle = At("Canvas/GameUI/MusicToggle")->GetComponent<Toggle>();
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    EXPECT_TRUE(Click("Canvas/GameUI/MusicToggle"));
    EXPECT_FALSE(toggle->isOn());
    toggle->SetIsOn(false);  // no change, no notification
    toggle->SetIsOn(true);
    // Three changes are attempted but two are recorded: the click turns the toggle from on to off,
    // the repeated false is silent, and true is reported again. The listener hears the same two
    // values.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"SetMusic off", "SetMusic on"}));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(ButtonTest, PersistentCallArgumentsFollowTheMethodAndMode) {
    using Mode = PersistentCall::Mode;
    struct Case {
        const char* what;
        const char* method;
        Mode mode;
        Arg eventValue;
        const char* want;  // nullptr: refused and logged
    };
    // Fills every stored argument with a value unlike the event values in the table, so the
    // recorded string shows which source was used. For SetMusic, "on" means the stored true and
    // "off" the event's false.
    auto call = [&](const Case& c) {
        PersistentCall p;
        p.target = recorder->gameObject();
        p.component = "UIRecorder";
        p.method = c.method;
        p.mode = c.mode;
        p.intArgument = 4;
        p.floatArgument = 2.5f;
        p.boolArgument = true;
        p.stringArgument = "hero";
        return p.Invoke(c.eventValue);
    };
    // In Auto mode an event value that fits the parameter wins, otherwise the stored argument of
    // the parameter's kind is used: Play given the event 0.5 still records 4. A fixed mode ignores
    // the event. Int 4 widens to 4.0 for SetVolume, but float 2.5 is refused for Play because it
    // has a fraction.
    const std::vector<Case> cases{
        {"stored int", "Play", Mode::Auto, {}, "Play 4"},
        {"stored string", "Greet", Mode::Auto, {}, "Greet hero"},
        {"no argument", "Ping", Mode::Auto, true, "Ping"},
        {"event bool", "SetMusic", Mode::Auto, false, "SetMusic off"},
        {"event float", "SetVolume", Mode::Auto, 0.5f, "SetVolume 0.500000"},
        {"stored over event with another kind", "Play", Mode::Auto, 0.5f, "Play 4"},
        {"forced stored bool", "SetMusic", Mode::Bool, false, "SetMusic on"},
        {"int into float", "SetVolume", Mode::Int, {}, "SetVolume 4.000000"},
        {"fractional float into int", "Play", Mode::Float, {}, nullptr},
        {"event value of the wrong kind", "Play", Mode::EventValue, std::string("x"), nullptr},
        {"unknown method", "Jump", Mode::Auto, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->calls.clear();
        // Cleared for each case, so the last log line read below cannot be left over from an
        // earlier refusal.
        Debug::Clear();
        EXPECT_EQ(call(c), c.want != nullptr);
        if (c.want) {
            EXPECT_EQ(recorder->calls, std::vector<std::string>{c.want});
        } else {
            EXPECT_TRUE(recorder->calls.empty());
            ASSERT_FALSE(Debug::Lines().empty());
            EXPECT_NE(Debug::Lines().back().find("UIRecorder." + std::string(c.method) + " on Managers/UIManager"),
                      std::string::npos);
        }
    }
}

TEST_F(ButtonTest, ABrokenCallDoesNotStopTheOthers) {
    auto* button = At("Canvas/GameUI/AttackButton")->GetComponent<Button>();
    PersistentCall broken;
    broken.component = "UIRecorder";
    broken.method = "Ping";  // no target
    // Placed first, so "Play 2" can be recorded only if the calls continue past the failed one.
    button->onClick.persistentCalls.insert(button->onClick.persistentCalls.begin(), broken);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Play 2"});
}

}  // namespace
}  // namespace engine::test
