/*
 * Plays small controllers in a real World, frame by frame, and checks which animation events
 * arrive, on which frame and in what order, along with the state, time and poses the animator
 * reports. MakeRig builds the animated object, the test sets parameters and steps the world, and
 * the recorder's handlers write to one shared log through Note. That log and the Debug lines
 * outlive a world, so tests that compare them clear them first. Expected frames count from 1 at 60
 * frames a second: a state entered on frame 1 is at clip time 0 there and reaches time t on frame
 * 1 + 60t.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FixtureDir.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorService.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::test {

// Every received event as "<frame> <label>:<event>".
std::vector<std::string>& Heard() {
    // A single log for the whole program, handed out by reference so that tests can both clear it
    // and compare it.
    static std::vector<std::string> log;
    return log;
}

void Note(const std::string& label, const std::string& what) {
    // The frame number is read when the handler runs, so a line proves when the event was
    // delivered, not just that it was.
    Heard().push_back(std::to_string(Time::frameCount()) + " " + (label.empty() ? "" : label + ":") + what);
}

// Listens for the events of the test clips and logs them under its label, which tells several
// recorders apart in the one log. An empty label leaves the prefix out, giving "25 Hit 3" instead
// of "25 a:Hit 3".
class AnimRecorder : public Behaviour {
    HALVEX_TYPE(AnimRecorder)
public:
    std::string label;
    // Runs after each event is noted; lets a test act from inside a handler.
    std::function<void(AnimRecorder&, const std::string& event)> then;

    void Begin() { Heard_("Begin"); }
    void Hit(int n) { Heard_("Hit " + std::to_string(n)); }
    void Step(std::string foot) { Heard_("Step " + foot); }
    void End() { Heard_("End"); }
    void LoopEnd() { Heard_("LoopEnd"); }
    void Opened() { Heard_("Opened"); }

private:
    void Heard_(const std::string& what) {
        // Noted before the hook runs, so an event stays in the log even when the hook throws,
        // destroys the object or switches the animator off.
        Note(label, what);
        if (then) then(*this, what);
    }
};
HALVEX_REGISTER(AnimRecorder, Behaviour) {
    HALVEX_FIELDS(label);
    HALVEX_METHODS(Begin, Hit, Step, End, LoopEnd, Opened);
}

// Receives Hit as a float: event arguments convert as for buttons.
class FloatListener : public Behaviour {
    HALVEX_TYPE(FloatListener)
public:
    void Hit(float v) { Note("float", "Hit " + std::to_string(v)); }
};
HALVEX_REGISTER(FloatListener, Behaviour) { t.Method("Hit", &FloatListener::Hit); }

// Takes Hit with an argument an int cannot become.
class TextListener : public Behaviour {
    // Its Hit never shows up in the log: the clip's int cannot be turned into a string, so the
    // call is refused and a Debug line is written instead.
    HALVEX_TYPE(TextListener)
public:
    void Hit(std::string s) { Note("text", "Hit " + s); }
};
HALVEX_REGISTER(TextListener, Behaviour) { t.Method("Hit", &TextListener::Hit); }

// Has no methods at all, so it stands for a behaviour that an event must pass over, or for an
// object on which nobody listens.
class Bystander : public Behaviour {
    HALVEX_TYPE(Bystander)
};
HALVEX_REGISTER(Bystander, Behaviour) {}

namespace {

using Controller = AnimatorController;

// Plain pointers to objects the World owns. They are good only while that world lives and the
// object has not been destroyed; a test that destroys it holds a Ref instead.
struct Rig {
    GameObject* go;
    Animator* animator;
    AnimRecorder* recorder;
};

// A live object "name" with children Body/Sword and Hinge, a recorder and an animator playing
// `controller`.
Rig MakeRig(World& w, std::shared_ptr<Controller> controller, const std::string& label = "",
            const std::string& name = "Hero") {
    GameObject* go = w.NewObject(name, w.activeScene());
    GameObject* body = w.NewObject("Body", nullptr, go->transform());
    w.NewObject("Sword", nullptr, body->transform());
    w.NewObject("Hinge", nullptr, go->transform());
    // Both components are added dormant and woken only by Awaken below, so the label and the
    // controller are already in place when they start.
    auto* rec = w.AddComponentDormant<AnimRecorder>(go);
    rec->label = label;
    auto* anim = w.AddComponentDormant<Animator>(go);
    anim->controller = std::move(controller);
    w.Awaken(go);
    return {go, anim, rec};
}

std::shared_ptr<Controller> Fixture(const std::string& name) {
    // The content directory is global to the program, so it is pointed at the fixtures before the
    // first load and left alone afterwards.
    if (Assets::contentDir() != FixtureDir()) Assets::SetContentDir(FixtureDir());
    return Assets::Load<Controller>("controller/" + name);
}

void Steps(World& w, int frames) {
    for (int i = 0; i < frames; ++i) w.Step();
}

using Lines = std::vector<std::string>;

TEST(Animator, EventsFireOnTheirFramesOncePerPass) {
    struct Case {
        const char* name;
        int state;
        float speed;
        int frames;
        Lines want;
    };
    // Frames follow from event time over total speed. Hit sits at 0.4 s: 24 frames at speed 1, so
    // frame 25; 12 at speed 2, so frame 13; 48 at clip speed 0.5, so frame 49. Clip and animator
    // speeds multiply, so 0.5 and 2 give frame 25 again. At speed 90 a frame covers 1.5 loops of
    // one second: frame 2 passes 0.5, wraps at 1, and lands exactly on 1.5, which still counts.
    const Case cases[] = {
        {"one-shot clip", 1, 1, 150, {"1 Begin", "25 Hit 3", "61 End"}},
        {"animator speed 2", 1, 2, 150, {"1 Begin", "13 Hit 3", "31 End"}},
        {"clip speed 0.5", 3, 1, 200, {"49 Hit 3"}},
        {"clip speed 0.5, animator speed 2", 3, 2, 200, {"25 Hit 3"}},
        // An event at the length of a loop fires at each wrap, before the next loop's events at 0.
        {"loop",
         2,
         1,
         121,
         {"1 Step left", "31 Step right", "61 LoopEnd", "61 Step left", "91 Step right", "121 LoopEnd",
          "121 Step left"}},
        {"loop at speed 0", 2, 0, 100, {"1 Step left"}},
        {"several loops in a frame",
         2,
         90,
         2,
         {"1 Step left", "2 Step right", "2 LoopEnd", "2 Step left", "2 Step right"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Heard().clear();
        World w;
        Rig r = MakeRig(w, Fixture("Hero"));
        r.animator->SetInteger("State", k.state);
        r.animator->speed = k.speed;
        Steps(w, k.frames);
        EXPECT_EQ(Heard(), k.want);
    }
}

TEST(Animator, StateLeftBeforeAnEventsTimeNeverFiresIt) {
    Heard().clear();
    World w;
    Rig r = MakeRig(w, Fixture("Hero"));
    r.animator->SetInteger("State", 1);
    Steps(w, 10);  // frames 1-10 in Attack
    r.animator->SetInteger("State", 0);
    // Attack is left on frame 11, well before its Hit on frame 25, and these 60 frames run past
    // the time at which Hit and End would have come.
    Steps(w, 60);
    EXPECT_EQ(r.animator->currentStateName(), "Idle");
    EXPECT_EQ(Heard(), (Lines{"1 Begin"}));
    // Coming back restarts the clip from 0.
    r.animator->SetInteger("State", 1);
    Steps(w, 30);  // frames 71-100
    // The second pass starts on frame 71, so Hit comes 24 frames later, on 95. Had the clip
    // resumed where it was left, there would be no second Begin.
    EXPECT_EQ(Heard(), (Lines{"1 Begin", "71 Begin", "95 Hit 3"}));
}

TEST(Animator, SettingAParameterToItsCurrentValueDoesNotRestart) {
    Heard().clear();
    World w;
    Rig r = MakeRig(w, Fixture("Hero"));
    r.animator->SetInteger("State", 1);
    r.animator->SetBool("Grounded", true);
    Steps(w, 10);
    for (int i = 0; i < 20; ++i) {
        r.animator->SetInteger("State", 1);
        // A round trip between two frames is never seen: selection happens once per frame.
        r.animator->SetInteger("State", 0);
        r.animator->SetInteger("State", 1);
        r.animator->SetBool("Grounded", true);
        w.Step();
    }
    EXPECT_EQ(Heard(), (Lines{"1 Begin", "25 Hit 3"}));
    EXPECT_EQ(r.animator->currentStateName(), "Attack");
    // Thirty frames have been played and the first one shows time 0, so the one-second clip stands
    // at 29/60. A restart anywhere in the loop would leave it lower.
    EXPECT_NEAR(r.animator->normalizedTime(), 29.0 / 60.0, 1e-9);
}

TEST(Animator, FloatParameterDrivesTheDoorClip) {
    Heard().clear();
    World w;
    Rig r = MakeRig(w, Fixture("Door"));
    Transform* hinge = r.go->transform()->Find("Hinge");
    struct Frame {
        float blend;
        float angle;
    };
    // The clip's normalized time follows Blend (clamped); "Opened" at the clip's end fires each
    // time the door reaches it going forward.
    const Frame frames[] = {{0, 0}, {0.5f, 45}, {1, 90}, {1, 90}, {0.5f, 45}, {1.5f, 90}, {0.25f, 22.5f}};
    // The hinge turns 90 degrees over the clip, so Blend 0.5 gives 45. Frame 4 stays at the end
    // without a second Opened, frame 5 moves back without one, and frame 6 reaches the end again,
    // 1.5 being clamped to 1.
    for (const Frame& f : frames) {
        r.animator->SetFloat("Blend", f.blend);
        w.Step();
        SCOPED_TRACE("frame " + std::to_string(w.frameCount()));
        EXPECT_NEAR(hinge->localEulerAngles().y, f.angle, 1e-3);
        EXPECT_NEAR(r.animator->normalizedTime(), std::min(f.blend, 1.0f), 1e-6);
    }
    EXPECT_EQ(Heard(), (Lines{"3 Opened", "6 Opened"}));
    // Time alone does not move a driven clip.
    Steps(w, 60);
    EXPECT_NEAR(hinge->localEulerAngles().y, 22.5f, 1e-3);
}

TEST(Animator, TracksFollowPlaybackTime) {
    World w;
    Rig r = MakeRig(w, Fixture("Hero"));
    r.animator->SetInteger("State", 2);  // Walk: Body rises 2 units a loop, Sword shows after 0.5 s
    Transform* body = r.go->transform()->Find("Body");
    GameObject* sword = body->Find("Sword")->gameObject();
    // The state is entered at the first frame, at clip time 0.
    struct Frame {
        int frame;
        float y;
        bool sword;
    };
    // Body is at 2 * (frame - 1) / 60: 0.5 on frame 16 and 59/30 on frame 60. Frame 61 is the
    // wrap, where the pose goes back to that of time 0 and the sword is hidden again.
    const Frame frames[] = {{1, 0, false}, {16, 0.5f, false}, {31, 1, true}, {60, 59.0f / 30, true}, {61, 0, false}};
    for (const Frame& f : frames) {
        while (w.frameCount() < f.frame) w.Step();
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        EXPECT_NEAR(body->localPosition().y, f.y, 1e-4);
        EXPECT_EQ(sword->activeSelf(), f.sword);
    }
}

TEST(Animator, DeactivationResetsPlaybackAndKeepsParameters) {
    const std::pair<const char*, std::function<void(Rig&, bool)>> ways[] = {
        {"object", [](Rig& r, bool on) { r.go->SetActive(on); }},
        {"component", [](Rig& r, bool on) { r.animator->SetEnabled(on); }},
    };
    for (const auto& [name, setActive] : ways) {
        SCOPED_TRACE(name);
        Heard().clear();
        World w;
        Rig r = MakeRig(w, Fixture("Hero"));
        r.animator->SetInteger("State", 1);
        Steps(w, 30);
        EXPECT_EQ(r.animator->currentStateName(), "Attack");
        setActive(r, false);
        // Checked before any further step: the reset happens in the call that switches the
        // animator off, not at the next frame.
        EXPECT_EQ(r.animator->currentStateName(), "Idle");
        EXPECT_EQ(r.animator->normalizedTime(), 0.0);
        EXPECT_EQ(r.animator->GetInteger("State"), 1);
        Steps(w, 10);  // frames 31-40: nothing plays
        setActive(r, true);
        Steps(w, 30);  // frames 41-70: Attack afresh
        // State is still 1, so Attack is entered again with no new SetInteger. It starts from 0 on
        // frame 41 and hits on frame 65; the ten idle frames add nothing.
        EXPECT_EQ(Heard(), (Lines{"1 Begin", "25 Hit 3", "41 Begin", "65 Hit 3"}));
    }
}

TEST(Animator, HandlersMayDeactivateDestroyOrRetargetTheirAnimator) {
    // State defaults to 1, so Busy starts on the first frame without a parameter being set. Two
    // events share time 0, so that whatever the handler of the first does can be seen to stop the
    // second or let it through.
    auto busy = Controller::Parse(R"({
        "parameters": [{"name": "State", "type": "int", "default": 1}],
        "states": [{"name": "Idle", "clip": {"length": 1}},
                   {"name": "Busy", "conditions": {"State": 1},
                    "clip": {"length": 1, "events": [{"time": 0, "function": "Begin"},
                                                     {"time": 0, "function": "Hit", "int": 1},
                                                     {"time": 0.5, "function": "End"}]}}]})",
                                  "busy.json");
    auto hero = Fixture("Hero");
    struct Case {
        const char* name;
        std::function<void(AnimRecorder&)> onBegin;
        Lines want;
        const char* stateAfter;  // nullptr: the animator is gone
        const char* logged = nullptr;
    };
    const Case cases[] = {
        {"deactivate the object", [](AnimRecorder& a) { a.gameObject()->SetActive(false); }, {"1 Begin"}, "Idle"},
        {"disable the animator",
         [](AnimRecorder& a) { a.GetComponent<Animator>()->SetEnabled(false); },
         {"1 Begin"},
         "Idle"},
        // Destruction waits for the end of the frame, so the frame's events still play out.
        {"destroy the object",
         [](AnimRecorder& a) { Object::Destroy(a.gameObject()); },
         {"1 Begin", "1 Hit 1"},
         nullptr},
        // Parameters are read once per frame, at selection.
        {"change a parameter",
         [](AnimRecorder& a) { a.GetComponent<Animator>()->SetInteger("State", 0); },
         {"1 Begin", "1 Hit 1"},
         "Idle"},
        {"swap the controller",
         [&](AnimRecorder& a) { a.GetComponent<Animator>()->controller = hero; },
         {"1 Begin"},
         "Idle"},
        // Re-enabled in the handler: playback restarts at the next frame.
        {"disable and enable",
         [](AnimRecorder& a) {
             auto* anim = a.GetComponent<Animator>();
             anim->SetEnabled(false);
             anim->SetEnabled(true);
         },
         {"1 Begin", "2 Begin", "2 Hit 1", "32 End"},
         "Busy"},
        {"throw",
         [](AnimRecorder&) { throw std::runtime_error("boom"); },
         {"1 Begin", "1 Hit 1", "31 End"},
         "Busy",
         "animation event Begin on Hero: boom"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Heard().clear();
        Debug::Clear();
        World w;
        Rig r = MakeRig(w, busy);
        // A Ref turns false once the object is destroyed, where the raw pointer in the rig would
        // dangle.
        Ref<Animator> anim = r.animator;
        int begins = 0;
        r.recorder->then = [&](AnimRecorder& a, const std::string& event) {
            // Only the first Begin acts. In the case that disables and enables, the restart sends
            // Begin again, and acting on that one too would restart the clip on each frame so that
            // it never reached End.
            if (event == "Begin" && begins++ == 0) k.onBegin(a);
        };
        Steps(w, 60);
        EXPECT_EQ(Heard(), k.want);
        if (k.stateAfter) {
            ASSERT_TRUE(anim);
            EXPECT_EQ(anim->currentStateName(), k.stateAfter);
        } else {
            EXPECT_FALSE(anim);
        }
        // A handler's exception does not leave the animator: it is logged with the event and the
        // object's name, and the events after it still fire.
        if (k.logged) {
            EXPECT_THAT(Debug::Lines(), ::testing::Contains(::testing::HasSubstr(k.logged)));
        }
    }
}

TEST(Animator, EventsReachEveryBehaviourThatHasTheMethod) {
    Heard().clear();
    Debug::Clear();
    World w;
    GameObject* go = w.NewObject("Hero", w.activeScene());
    // The order of this list is the order in which the behaviours hear an event, so the float
    // listener is placed between the two recorders to make it visible in the log.
    for (const TypeDesc* t : {TypeOf<Bystander>(), TypeOf<AnimRecorder>(), TypeOf<FloatListener>(),
                              TypeOf<TextListener>(), TypeOf<AnimRecorder>()})
        w.AddComponentDormant(go, t);
    auto recorders = go->GetComponents<AnimRecorder>();
    recorders[0]->label = "a";
    recorders[1]->label = "b";
    recorders[1]->SetEnabled(false);  // disabled behaviours hear events too
    auto* anim = w.AddComponentDormant<Animator>(go);
    anim->controller = Fixture("Hero");
    anim->SetInteger("State", 1);
    w.Awaken(go);
    Steps(w, 25);
    // Begin reaches only the recorders, which alone have it. Hit goes to a, then to the float
    // listener, then to b: the refused call on the text listener between them does not end the
    // delivery.
    EXPECT_EQ(Heard(), (Lines{"1 a:Begin", "1 b:Begin", "25 a:Hit 3", "25 float:Hit 3.000000", "25 b:Hit 3"}));
    EXPECT_THAT(Debug::Lines(), ::testing::Contains(::testing::HasSubstr("TextListener.Hit takes string")));
}

TEST(Animator, AnEventWithoutReceiversIsLoggedOnce) {
    Debug::Clear();
    World w;
    // Two objects share one controller, and in 130 frames each fires Step on frames 1, 31, 61, 91
    // and 121. Those ten failed deliveries must leave a single line, so the log is kept down
    // across objects as well as across loops.
    for (const char* name : {"A", "B"}) {
        GameObject* go = w.NewObject(name, w.activeScene());
        w.AddComponentDormant(go, TypeOf<Bystander>());
        auto* anim = w.AddComponentDormant<Animator>(go);
        anim->controller = Fixture("Hero");
        anim->SetInteger("State", 2);
        w.Awaken(go);
    }
    Steps(w, 130);
    int lines = 0;
    // Counts only lines about Step, since the loop's LoopEnd finds no receiver either.
    for (const std::string& l : Debug::Lines()) lines += l.find("method 'Step'") != std::string::npos;
    EXPECT_EQ(lines, 1) << ::testing::PrintToString(Debug::Lines());
}

TEST(Animator, AnimatorsAdvanceInCreationOrder) {
    Heard().clear();
    World w;
    auto hero = Fixture("Hero");
    Rig a = MakeRig(w, hero, "a", "A");
    Rig b = MakeRig(w, hero, "b", "B");
    // Re-enabling must not move A behind B.
    a.animator->SetEnabled(false);
    a.animator->SetEnabled(true);
    a.animator->SetInteger("State", 1);
    b.animator->SetInteger("State", 1);
    w.Step();
    EXPECT_EQ(Heard(), (Lines{"1 a:Begin", "1 b:Begin"}));
    // Switching A off and on must neither drop it from the service nor enter it twice.
    EXPECT_EQ(w.GetService<AnimatorService>().count(), 2u);
}

TEST(Animator, BadParameterNamesAreLoggedOnceAndIgnored) {
    Debug::Clear();
    World w;
    Rig r = MakeRig(w, Fixture("Hero"));
    // Repeated so that a line logged per call would show: six bad calls, two different mistakes,
    // two lines.
    for (int i = 0; i < 3; ++i) {
        r.animator->SetFloat("State", 2);  // an int parameter
        r.animator->SetInteger("Stat", 2);
    }
    EXPECT_EQ(r.animator->GetInteger("State"), 0);
    EXPECT_FALSE(r.animator->GetBool("Stat"));
    Lines want{"Error: Animator on Hero: controller 'controller/Hero': parameter 'State' is int, not float",
               "Error: Animator on Hero: controller 'controller/Hero' has no parameter 'Stat'"};
    // The whole log is compared, so the GetBool on the unknown name just above must not add a line
    // of its own.
    EXPECT_EQ(Debug::Lines(), want);
}

TEST(Animator, ControllerIsAnAssetFieldAndCopiesStartFromDefaults) {
    const TypeDesc* t = TypeOf<Animator>();
    const FieldDesc* field = t->FindField("controller");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->type->assetKind, "controller");
    ASSERT_TRUE(t->FindField("speed"));

    World w;
    // Starts without a controller, so that it can be assigned through the field's type
    // description, by way of setAsset, instead of directly.
    Rig r = MakeRig(w, nullptr);
    auto hero = Fixture("Hero");
    ASSERT_TRUE(field->type->setAsset(field->access(static_cast<Component*>(r.animator)), hero));
    EXPECT_EQ(r.animator->controller, hero);
    r.animator->speed = 0.5f;
    r.animator->SetInteger("State", 1);
    w.Step();
    GameObject* copy = Object::Instantiate(r.go);
    auto* copied = copy->GetComponent<Animator>();
    EXPECT_EQ(copied->controller, r.animator->controller);
    EXPECT_EQ(copied->speed, 0.5f);
    // The copy takes over the controller and the speed, which are fields, but not the value set at
    // run time: State is back at its default of 0, and so the copy idles while the original
    // attacks.
    EXPECT_EQ(copied->GetInteger("State"), 0);
    w.Step();
    EXPECT_EQ(r.animator->currentStateName(), "Attack");
    EXPECT_EQ(copied->currentStateName(), "Idle");
}

}  // namespace
}  // namespace engine::test
