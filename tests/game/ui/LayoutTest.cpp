#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/media/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIService.h"
#include "game/managers/QKLogger.h"
#include "game/ui/PauseMenu.h"
#include "tests/game/managers/ManagersTestSupport.h"

namespace Halvex::v1::Managers::test {
namespace {

// A widget a player sees: an active object with a visible picture or a text.
struct Shown {
    engine::GameObject* object;
    std::string path;
    engine::Rect rect;
    bool control;  // a button, toggle or slider: never a backdrop
};

std::string PathOf(engine::GameObject* g) {
    std::string path = g->name;
    for (engine::Transform* t = g->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

bool Visible(engine::GameObject* g) {
    for (const auto& c : g->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* text = dynamic_cast<engine::Text*>(c.get())) {
            if (!text->text.empty() && text->color.a > 0.02f) return true;
        } else if (auto* graphic = dynamic_cast<engine::Graphic*>(c.get()); graphic && graphic->color.a > 0.02f) {
            return true;
        }
    }
    return false;
}

bool Holds(const engine::Rect& outer, const engine::Rect& inner) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMax() <= outer.yMax() + e;
}

void Collect(engine::GameObject* g, std::vector<Shown>& out) {
    if (!g->activeInHierarchy()) return;
    auto* rt = g->GetComponent<engine::RectTransform>();
    if (rt && Visible(g)) {
        const engine::Rect r = rt->ScreenRect();
        auto* s = g->GetComponent<engine::Selectable>();
        if (r.width >= 1 && r.height >= 1) out.push_back({g, PathOf(g), r, s && s->isActiveAndEnabled()});
    }
    for (engine::Transform* c : g->transform()->children()) Collect(c->gameObject(), out);
}

bool Opaque(const Shown& s) {
    auto* image = s.object->GetComponent<engine::Image>();
    return image && image->isActiveAndEnabled() && image->color.a >= 0.95f;
}

bool Above(engine::GameObject* ancestor, engine::GameObject* g) {
    for (engine::Transform* t = g->transform()->parent(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// In drawing order (canvases by sorting order, each parents first); what a screen-wide dimming
// layer or picture (a cinematic) covers belongs to the screen below, so only the topmost layer
// and what follows it count, and a widget that an opaque picture drawn later wholly covers (a
// chapter's cover over its level buttons) is not seen.
std::vector<Shown> ShownWidgets() {
    std::vector<engine::Canvas*> roots;
    for (engine::Canvas* c : engine::Object::FindObjectsOfType<engine::Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Shown> out;
    for (engine::Canvas* c : roots) Collect(c->gameObject(), out);
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    for (size_t i = out.size(); i-- > 0;) {
        auto* image = out[i].object->GetComponent<engine::Image>();
        auto* picture = out[i].object->GetComponent<engine::RawImage>();
        const bool covers = (image && image->color.a >= 0.3f) || (picture && picture->color.a >= 0.3f);
        if (covers && !out[i].control && Holds(out[i].rect, screen)) {
            out.erase(out.begin(), out.begin() + static_cast<long>(i));
            break;
        }
    }
    std::vector<Shown> seen;
    for (size_t i = 0; i < out.size(); ++i) {
        bool covered = false;
        for (size_t j = i + 1; j < out.size() && !covered; ++j)
            covered = Opaque(out[j]) && Holds(out[j].rect, out[i].rect) && !Above(out[i].object, out[j].object);
        if (!covered) seen.push_back(out[i]);
    }
    return seen;
}

// Every pair of shown widgets that overlap although neither is the other's child nor its
// backdrop (a picture that is not a control and wholly holds the other). A widget counts
// with the rectangle its layout gives it, whatever part of it its text fills.
std::vector<std::string> Overlaps() {
    std::vector<Shown> shown = ShownWidgets();
    std::vector<std::string> out;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            const float w = std::min(a.rect.xMax(), b.rect.xMax()) - std::max(a.rect.x, b.rect.x);
            const float h = std::min(a.rect.yMax(), b.rect.yMax()) - std::max(a.rect.y, b.rect.y);
            if (w <= 0.5f || h <= 0.5f) continue;
            if (Above(a.object, b.object) || Above(b.object, a.object)) continue;
            if ((!a.control && Holds(a.rect, b.rect)) || (!b.control && Holds(b.rect, a.rect))) continue;
            out.push_back(a.path + " and " + b.path);
        }
    return out;
}

// A text in a box (a picture that is no control and does not span the screen) keeps this margin,
// in canvas units, from the box's left and right edges, so a long line never touches them.
constexpr float kBoxPadding = 8;

std::vector<std::string> UnpaddedTexts() {
    std::vector<std::string> out;
    const float screen = static_cast<float>(engine::Screen::width());
    for (const Shown& w : ShownWidgets()) {
        auto* text = w.object->GetComponent<engine::Text>();
        engine::Transform* parent = w.object->transform()->parent();
        if (!text || !parent) continue;
        engine::GameObject* box = parent->gameObject();
        auto* image = box->GetComponent<engine::Image>();
        auto* rt = box->GetComponent<engine::RectTransform>();
        if (!image || !image->isActiveAndEnabled() || image->color.a <= 0.02f || !rt ||
            box->GetComponent<engine::Selectable>())
            continue;
        const engine::Rect b = rt->ScreenRect();
        if (b.width >= 0.9f * screen) continue;
        const float m = kBoxPadding * rt->canvas()->EffectiveScale() - 0.5f;
        if (w.rect.x < b.x + m || w.rect.xMax() > b.xMax() - m) out.push_back(w.path);
    }
    return out;
}

// The UI's type sizes (canvas units): caption (log, version), small (hints, notes), body
// (buttons, messages), heading (amounts, dialog texts), title (panel titles).
constexpr int kTypeSizes[] = {14, 18, 22, 28, 36};

struct Resolution {
    int width, height;
};
constexpr Resolution kResolutions[] = {{1280, 720}, {1920, 1080}, {2400, 1080}};

class Screens {
public:
    explicit Screens(Resolution r) {
        engine::Screen::SetSize(r.width, r.height);
        label = std::to_string(r.width) + "x" + std::to_string(r.height);
    }
    void Click(const std::string& path) {
        engine::GameObject* g = boot.Find(path);
        ASSERT_NE(g, nullptr) << path;
        ASSERT_TRUE(boot.world.GetService<engine::UIService>().Click(g)) << path;
    }
    // A click, then the frames the screen takes to settle.
    void Tap(const std::string& path, int frames) {
        Click(path);
        StepFrames(boot.world, frames);
    }
    // A key pressed for a frame, then the frames the screen takes to settle.
    void Press(engine::KeyCode key, int frames) {
        engine::Input::SetKey(key, true);
        boot.world.Step();
        engine::Input::SetKey(key, false);
        StepFrames(boot.world, frames);
    }
    // No overlaps, every text in a box clear of its edges, and every shown text in one of the UI's
    // type sizes.
    void Expect(const std::string& screen) {
        for (const std::string& o : Overlaps()) ADD_FAILURE() << label << ", " << screen << ": " << o;
        for (const std::string& t : UnpaddedTexts())
            ADD_FAILURE() << label << ", " << screen << ": " << t << " touches its box's edge";
        for (const Shown& w : ShownWidgets())
            if (auto* text = w.object->GetComponent<engine::Text>();
                text && std::find(std::begin(kTypeSizes), std::end(kTypeSizes), text->fontSize) == std::end(kTypeSizes))
                ADD_FAILURE() << label << ", " << screen << ": " << w.path << " has type size " << text->fontSize;
    }

    BootWorld boot;
    std::string label;
};

const char* const kLevels = "MenuCanvas/LevelSelection";

// The HUD's buttons lie as the keys do: the spells 1, 2, 3 from left to right (as the keys 1, 2,
// 3) and the health potion left of the mana potion (Q and E), each judged by what it calls.
void ExpectHudButtonsInTheKeysOrder(Screens& s) {
    std::map<std::string, float> left;  // "UseSpell 0" (the first spell), "UseHealth": the button's left edge
    for (engine::Button* b : s.boot.Find("Canvas/GameUI")->GetComponentsInChildren<engine::Button>())
        for (const engine::PersistentCall& call : b->onClick.persistentCalls) {
            std::string name = call.method;
            if (name == "UseSpell") name.append(" ").append(std::to_string(call.intArgument));
            left[name] = b->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect().x;
        }
    for (const char* name : {"UseSpell 0", "UseSpell 1", "UseSpell 2", "UseHealth", "UseMana"})
        ASSERT_EQ(left.count(name), 1u) << name;
    EXPECT_LT(left["UseSpell 0"], left["UseSpell 1"]) << s.label;
    EXPECT_LT(left["UseSpell 1"], left["UseSpell 2"]) << s.label;
    EXPECT_LT(left["UseHealth"], left["UseMana"]) << s.label;
}

// Every screen a player reaches, walked by clicks from the start screen, at each resolution.
TEST(Layout, NoTwoShownWidgetsOverlapOnAnyScreenAtEachResolution) {
    const std::string card = std::string(kLevels) + "/Pages/Valley/Card";
    for (Resolution r : kResolutions) {
        Screens s(r);
        HALVEX_NEED_CONTENT(s.boot);
        s.boot.Load();
        StepFrames(s.boot.world, 170);
        ASSERT_EQ(s.boot.scene(), "StartScreen");
        s.Expect("start screen");
        s.Tap("Canvas/MainMenuUI/PlayButton", 120);
        ASSERT_EQ(s.boot.scene(), "MainMenu");
        s.Expect("main menu");
        s.Tap("MenuCanvas/SettingsButton", 30);
        s.Expect("settings");
        s.Tap("MenuCanvas/Settings/ControlsButton", 2);
        s.Expect("controls");
        s.Click("Canvas/ControlsUI/Box/BackButton");
        s.Tap("MenuCanvas/Settings/CloseButton", 30);
        s.Tap("ShopCamera/MenuEntries/ShopButton", 30);
        s.Expect("shop");
        s.Tap("Canvas/MainMenuUI/Menu/Shop/CloseButton", 30);
        s.Tap("ShopCamera/MenuEntries/UpgradesButton", 90);
        s.Expect("upgrades");
        s.Tap("ShopCamera/UpgradeCanvas/BackButton", 90);
        s.Tap("ShopCamera/MenuEntries/StylesButton", 30);
        s.Expect("spell styles");
        s.Tap("MenuCanvas/SpellStyles/CloseButton", 30);
        s.Tap("ShopCamera/MenuEntries/DailyButton", 30);
        s.Expect("daily reward");
        s.Tap("MenuCanvas/DailyReward/CloseButton", 30);
        s.Expect("main menu again");
        s.Tap("MenuCanvas/ContinueButton", 30);
        s.Expect("the play dialog Continue opens");
        s.Click(std::string(kLevels) + "/PlayDialog/CloseButton");
        s.Tap(std::string(kLevels) + "/CloseButton", 30);
        s.Tap("MenuCanvas/LevelsButton", 10);
        s.Expect("level selection");
        s.Tap(std::string(kLevels) + "/Tabs/ValleyTab", 30);
        s.Expect("chapter cover");
        s.Tap(card + "/Cover", 30);
        s.Expect("chapter levels");
        s.Tap(card + "/Levels/TrainingGround", 10);
        s.Expect("play dialog");
        s.Click(std::string(kLevels) + "/PlayDialog/CloseButton");
        s.Tap(card + "/CloseCard", 30);
        s.Expect("chapter cover over its levels");
        s.Tap(card + "/Cover", 30);
        s.Tap(card + "/Levels/TrainingGround", 10);
        s.Tap(std::string(kLevels) + "/PlayDialog/PlayButton", 2);
        s.Expect("loading");
        StepFrames(s.boot.world, 150);
        ASSERT_EQ(s.boot.scene(), "TrainingGround");
        s.Expect("opening clip");
        s.Click("Canvas/Cinematic/SkipButton");
        StepFrames(s.boot.world, 2);
        s.Expect("level HUD");
        ExpectHudButtonsInTheKeysOrder(s);
        // A tutorial line at the top while the on-screen log shows a fresh line.
        QKLogger::instance->WriteLog("Coins +10", QKLogger::LogType::Debug);
        s.boot.Find("Canvas/Info")->SetActive(true);
        s.boot.Find("Canvas/Info/Text")->GetComponent<engine::Text>()->text = "Drag the joystick to move";
        StepFrames(s.boot.world, 2);
        s.Expect("level HUD with a tutorial line and a log line");
        s.boot.Find("Canvas/Info")->SetActive(false);
        s.Tap("Canvas/GameUI/PauseButton", 2);
        s.Expect("pause");
        s.Tap("Canvas/PauseUI/Box/SettingsButton", 2);
        s.Expect("pause settings");
        s.Click("Canvas/ControlsUI/Box/BackButton");
        s.Click("Canvas/PauseUI/Box/ResumeButton");
        s.boot.ui().SwitchUImode(UIMode::Win);
        StepFrames(s.boot.world, 2);
        s.Expect("win panel");
        s.boot.ui().SwitchUImode(UIMode::Lose);
        StepFrames(s.boot.world, 2);
        s.Expect("lose panel");
        s.boot.ui().LoadMenu(false);
        StepFrames(s.boot.world, 60);
        ASSERT_EQ(s.boot.scene(), "MainMenu");
        s.Tap("Canvas/MainMenuUI/Menu/Buttons/LuckySpinButton", 60);
        ASSERT_EQ(s.boot.scene(), "LuckySpin");
        s.Expect("lucky spin");
    }
}

// The main menu's panels, each opened by its button: the root of what it shows and the frames
// it takes to settle (the upgrades turn the camera).
struct Panel {
    const char* name;
    const char* button;
    const char* root;
    int frames;
};
constexpr Panel kPanels[] = {
    {"settings", "MenuCanvas/SettingsButton", "MenuCanvas/Settings", 30},
    {"shop", "ShopCamera/MenuEntries/ShopButton", "Canvas/MainMenuUI/Menu/Shop", 30},
    {"upgrades", "ShopCamera/MenuEntries/UpgradesButton", "ShopCamera/UpgradeCanvas", 90},
    {"spell styles", "ShopCamera/MenuEntries/StylesButton", "MenuCanvas/SpellStyles", 30},
    {"daily reward", "ShopCamera/MenuEntries/DailyButton", "MenuCanvas/DailyReward", 30},
    {"level selection", "MenuCanvas/LevelsButton", "MenuCanvas/LevelSelection", 30},
};

bool Within(engine::GameObject* root, engine::GameObject* g) { return g && (g == root || Above(root, g)); }

// An open panel owns the screen: a tap on any other widget lands on the panel, the keys reach
// none of them, and Escape closes it, giving back the main menu.
void ExpectOwnsTheScreen(Screens& s, const Panel& panel, const std::string& screen) {
    engine::GameObject* root = s.boot.Find(panel.root);
    ASSERT_NE(root, nullptr) << panel.root;
    ASSERT_TRUE(root->activeInHierarchy()) << s.label << ", " << screen;
    auto& ui = s.boot.world.GetService<engine::UIService>();
    for (engine::Selectable* w : engine::Object::FindObjectsOfType<engine::Selectable>()) {
        if (!w->isActiveAndEnabled() || Within(root, w->gameObject())) continue;
        const engine::Rect r = w->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
        engine::GameObject* hit = ui.Raycast({r.x + r.width / 2, r.y + r.height / 2});
        EXPECT_TRUE(Within(root, hit)) << s.label << ", " << screen << ": a tap on " << PathOf(w->gameObject())
                                       << " reaches " << (hit ? PathOf(hit) : "nothing");
    }
    for (engine::Selectable* w : ui.focus().Reachable())
        EXPECT_TRUE(Within(root, w->gameObject()))
            << s.label << ", " << screen << ": the keys reach " << PathOf(w->gameObject());
    s.Press(engine::KeyCode::Escape, panel.frames);
    EXPECT_FALSE(root->activeInHierarchy()) << s.label << ", " << screen << ": Escape leaves it open";
    EXPECT_TRUE(s.boot.Find("Canvas/MainMenuUI/Menu/Buttons")->activeInHierarchy()) << s.label << ", " << screen;
}

// What a panel leaves behind (the upgrades' camera turn and the swap of their widgets, a
// panel's closing animation) changes no other panel: each is laid out and owns the screen after
// every other one was visited.
TEST(Layout, EachMenuPanelOwnsTheScreenAfterEveryOtherPanelWasVisited) {
    for (Resolution r : kResolutions) {
        Screens s(r);
        HALVEX_NEED_CONTENT(s.boot);
        s.boot.Load();
        StepFrames(s.boot.world, 170);
        s.Tap("Canvas/MainMenuUI/PlayButton", 120);
        ASSERT_EQ(s.boot.scene(), "MainMenu");
        for (const Panel& before : kPanels)
            for (const Panel& panel : kPanels) {
                if (&before == &panel) continue;
                const std::string screen = std::string(panel.name) + " after " + before.name;
                s.Tap(before.button, before.frames);
                ExpectOwnsTheScreen(s, before, std::string(before.name) + " before " + panel.name);
                s.Tap(panel.button, panel.frames);
                s.Expect(screen);
                ExpectOwnsTheScreen(s, panel, screen);
            }
    }
}

// A moment of a level's fight: the widgets its events show together, each with the text they
// write there (empty: the text as shipped), over the HUD or, for a talk or a boss's entrance,
// instead of it.
struct Widget {
    const char* path;
    const char* text = "";
};
struct FightState {
    const char* level;
    const char* moment;
    std::vector<Widget> shown;
    bool hidesHud = false;
};

const std::vector<FightState>& FightStates() {
    static const std::vector<FightState> states = {
        {"TrainingGround", "a lever's hint, a chest's reward and the mana notice",
         {{"Canvas/Info/Text", "Strike the lever with the sword to open the gate"},
          {"Canvas/GameUI/ChestRewardUI/Text", "You got a health potion"},
          {"Canvas/GameUI/ManaWarning"}}},
        {"RiverCrossing", "the wave fight at the blocker", {{"Canvas/GameUI/ManaWarning"}}},
        {"StoneGate", "a stone to pull by the hut's door, the stick just taken",
         {{"Canvas/GameUI/PullButton"}, {"Canvas/GameUI/EnterTagiRoomButton"}, {"Canvas/GameUI/Stats/StickIcon"},
          {"Canvas/GameUI/PutStickButton"}, {"Canvas/GameUI/ItemUI"},
          {"Canvas/Info/Text", "Pull the stones onto the plates"}}},
        {"StoneGate", "a stone pulled out of the hut, the two-leaf door without the stick",
         {{"Canvas/GameUI/ReleaseBlockButton"}, {"Canvas/GameUI/ExitTagiRoomButton"}, {"Canvas/GameUI/GateDoorInfo"}}},
        {"StoneGate", "the elder's talk",
         {{"Canvas/OneTimeTalk/Message", "Stones and plates, a handle, and a stick from the Tagi hut."}}, true},
        {"StoneGate", "the sage's pages", {{"Canvas/NatInformation/Message", "The sage to the west repeats what he knows."}},
         true},
        {"NatSayarShrine", "the boss fight", {{"Canvas/GameUI/BossUI"}, {"Canvas/GameUI/ManaWarning"}}},
        {"NatSayarShrine", "the boss's entrance", {{"Canvas/BossIntroUI/Text", "Nat Sayar, keeper of the shrine"}}, true},
        {"PayitPeak", "the boss fight at a loaded crossbow",
         {{"Canvas/GameUI/BossUI"}, {"Canvas/GameUI/PullCrossBowButton"}, {"Canvas/GameUI/ManaWarning"}}},
        {"PayitPeak", "the crossbow drawn", {{"Canvas/GameUI/BossUI"}, {"Canvas/GameUI/ReleaseCrossBowButton"}}},
        {"EscortPath", "the companion's offer", {{"Canvas/GameUI/GirlUI/Info", "Walk me to the shrine and I will pay you."}}},
        {"EscortPath", "the companion fallen", {{"Canvas/GameUI/ChallengeFailedUI"}, {"Canvas/GameUI/ManaWarning"}}},
        {"EscortPath", "the companion's reward", {{"Canvas/GirlUIComplete/Reward", "300"}}},
        {"HogRidge", "the saddle fight and its chest", {{"Canvas/GameUI/ChestRewardUI/Text", "You got 50 coins"}}},
        {"SunkenHall", "the hall's fight", {{"Canvas/GameUI/ManaWarning"}}},
        {"TwinGates", "a gate handle's hint", {{"Canvas/Info/Text", "Strike the handle to lift the gate"}}},
        {"LastStand", "the courtyard waves", {{"Canvas/GameUI/ManaWarning"}}},
        {"Wave Terrain", "a wave beginning", {{"Canvas/WaveUI/WaveCountUI/Count", "Wave 12 begin !"}}},
    };
    return states;
}

// Shows `g` and every parent up to the persistent canvas, as the events that drive it do; adds
// what it turned on to `turnedOn`.
void ShowUp(engine::GameObject* g, std::vector<engine::GameObject*>& turnedOn) {
    for (engine::Transform* t = g->transform(); t && t->parent(); t = t->parent())
        if (!t->gameObject()->activeSelf()) {
            t->gameObject()->SetActive(true);
            turnedOn.push_back(t->gameObject());
        }
}

// Each level's HUD in the moments its fights show, straight from the level's scene.
TEST(Layout, NoTwoShownWidgetsOverlapInAnyLevelsFightAtEachResolution) {
    for (Resolution r : kResolutions) {
        Screens s(r);
        HALVEX_NEED_CONTENT(s.boot);
        s.boot.Load([](DataManager& dm) { dm.checkUpgradeURL = "http://127.0.0.1:9/"; });
        // The start-up's version check ends (its fade curtain goes) before the first level opens.
        StepFrames(s.boot.world, 60);
        ASSERT_FALSE(s.boot.Find("Canvas/MainMenuUI/Fade/Curtain")->activeInHierarchy());
        for (const FightState& state : FightStates()) {
            SCOPED_TRACE(std::string(state.level) + ", " + state.moment);
            if (s.boot.scene() != state.level) {
                s.boot.world.LoadScene(state.level);
                StepFrames(s.boot.world, 3);
                ASSERT_EQ(s.boot.scene(), state.level);
                if (engine::GameObject* clip = s.boot.Find("Canvas/Cinematic"); clip && clip->activeInHierarchy())
                    s.Click("Canvas/Cinematic/SkipButton");
                StepFrames(s.boot.world, 2);
            }
            // A fresh log line as a fight writes them (coins, experience).
            QKLogger::instance->WriteLog("Coins +25", QKLogger::LogType::Debug);
            StepFrames(s.boot.world, 1);
            // Shown and judged at once: the level's events would hide what the hero is not near.
            std::vector<engine::GameObject*> turnedOn;
            for (const Widget& w : state.shown) {
                engine::GameObject* g = s.boot.Find(w.path);
                ASSERT_NE(g, nullptr) << w.path;
                if (*w.text) g->GetComponent<engine::Text>()->text = w.text;
                ShowUp(g, turnedOn);
            }
            s.boot.ui().ToggleInGameUI(!state.hidesHud);
            s.Expect(std::string(state.level) + ", " + state.moment);
            // What the moment shows is seen (no curtain or clip left over it), and so is the HUD.
            const std::vector<Shown> seen = ShownWidgets();
            auto isSeen = [&](const std::string& path) {
                return std::any_of(seen.begin(), seen.end(), [&](const Shown& w) { return w.path == path; });
            };
            for (const Widget& w : state.shown) EXPECT_TRUE(isSeen(w.path)) << s.label << ": " << w.path;
            EXPECT_EQ(isSeen("Canvas/GameUI/AttackButton"), !state.hidesHud) << s.label;
            for (engine::GameObject* g : turnedOn) g->SetActive(false);
            s.boot.ui().ToggleInGameUI(true);
        }
    }
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
