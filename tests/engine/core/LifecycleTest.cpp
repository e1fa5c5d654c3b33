/*
 * Checks the order in which a World calls behaviours as objects are woken, switched on and off,
 * cloned, destroyed, carried over a scene load and paused. Probes write their calls to one shared
 * journal, and most tests compare it with an exact list, while update counters show who ran in a
 * frame. The usual path is to build objects, add probes dormant, call Awaken on the root and then
 * Step the world. Start and the updates come from Step, not from Awaken.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Probe.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

// The probe is added dormant so that its label is in place before Awake writes it to the journal.
// The caller must wake the object afterwards with Awaken.
Probe* AddProbe(World& w, GameObject* go, const std::string& label) {
    auto* p = w.AddComponentDormant<Probe>(go);
    p->label = label;
    return p;
}

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is one static list for the whole process, so entries of an earlier test would
    // otherwise show up in this one.
    void SetUp() override { Journal().clear(); }
    World world;
};

TEST_F(LifecycleTest, AwakeAndOnEnableOfAHierarchyRunBeforeAnyStart) {
    GameObject* a = world.NewObject("A", world.activeScene());
    GameObject* b = world.NewObject("B", nullptr, a->transform());
    AddProbe(world, a, "a");
    AddProbe(world, b, "b");
    // Waking the root is enough: its child B is woken with it, parent first.
    world.Awaken(a);
    world.Step();
    std::vector<std::string> want{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"};
    EXPECT_EQ(Journal(), want);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* a = world.NewObject("A", world.activeScene());
    a->SetActive(false);
    Probe* p = AddProbe(world, a, "a");
    world.Awaken(a);
    world.Step();
    // Neither Awaken nor a step reaches a behaviour on an inactive object, so even Awake waits for
    // the first SetActive(true).
    EXPECT_TRUE(Journal().empty());
    a->SetActive(true);
    world.Step();
    std::vector<std::string> want{"a.Awake", "a.OnEnable", "a.Start"};
    EXPECT_EQ(Journal(), want);
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotStartUntilEnabled) {
    GameObject* a = world.NewObject("A", world.activeScene());
    Probe* p = AddProbe(world, a, "a");
    p->SetEnabled(false);
    world.Awaken(a);
    world.Step();
    // Being disabled holds back OnEnable, Start and the updates, but not Awake, which depends on
    // the object being active.
    EXPECT_EQ(Journal(), std::vector<std::string>{"a.Awake"});
    EXPECT_EQ(p->updates, 0);
    p->SetEnabled(true);
    world.Step();
    std::vector<std::string> want{"a.Awake", "a.OnEnable", "a.Start"};
    EXPECT_EQ(Journal(), want);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(p->fixedUpdates, 1);
}

TEST_F(LifecycleTest, APhaseCallsWhatIsOnWhenItsTurnComesAndNeverATemplate) {
    GameObject* template_ = world.NewTemplate("Template");
    Probe* dormant = AddProbe(world, template_, "template");
    GameObject* a = world.NewObject("A", world.activeScene());
    GameObject* b = world.NewObject("B", world.activeScene());
    Probe* first = AddProbe(world, a, "a");
    Probe* second = AddProbe(world, b, "b");
    world.Awaken(a);
    world.Awaken(b);
    world.Step();
    ASSERT_EQ(second->updates, 1);

    struct Frame {
        const char* what;
        std::function<void()> action;  // by the first behaviour, in its Update
        int secondUpdates;
    };
    // The counts are running totals that start from the one update above. The first probe acts
    // before the second has its turn in the same frame: switching it off leaves the total at 1,
    // switching it on again gives 2 in that very frame, and the object's own switch then gives 2
    // and 3 in the same way.
    const Frame frames[] = {
        {"switched off before its turn", [&] { second->SetEnabled(false); }, 1},
        {"switched on again before its turn", [&] { second->SetEnabled(true); }, 2},
        {"its object switched off", [&] { b->SetActive(false); }, 2},
        {"its object switched on", [&] { b->SetActive(true); }, 3},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        first->onUpdate = f.action;
        world.Step();
        EXPECT_EQ(second->updates, f.secondUpdates);
    }
    // One step before the table and one for each of its four rows.
    EXPECT_EQ(first->updates, 5);
    EXPECT_EQ(dormant->updates + dormant->fixedUpdates, 0);
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRepointsInternalReferences) {
    GameObject* t = world.NewTemplate("T");
    GameObject* child = world.NewTemplate("Child", t->transform());
    GameObject* outside = world.NewObject("Outside", world.activeScene());
    world.Awaken(outside);
    Probe* p = AddProbe(world, t, "t");
    Probe* c = AddProbe(world, child, "c");
    // Two references point inside the template and one outside it. The copy must turn the first
    // two to its own child and keep the third as it is.
    p->other = child;
    p->buddy = c;
    c->other = outside;
    GameObject* copy = Object::Instantiate(t, Vector3{1, 2, 3}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "T(Clone)");
    auto* cp = copy->GetComponent<Probe>();
    GameObject* cchild = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(cp->other.get(), cchild);
    EXPECT_EQ(cp->buddy.get(), cchild->GetComponent<Probe>());
    EXPECT_EQ(cchild->GetComponent<Probe>()->other.get(), outside);
    EXPECT_EQ(copy->transform()->position(), (Vector3{1, 2, 3}));
    // No step has run, so Instantiate itself wakes the copy. The entries carry the template's
    // labels because label is a copied field.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"t.Awake", "t.OnEnable", "c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRefsReadNone) {
    GameObject* a = world.NewObject("A", world.activeScene());
    GameObject* b = world.NewObject("B", nullptr, a->transform());
    AddProbe(world, b, "b");
    world.Awaken(a);
    Ref<GameObject> ra(a), rb(b);
    world.Step();
    // The delay of 0.5 s runs out on the 30th step, as it does at 60 steps a second, so the object
    // must still be found after 29.
    Object::Destroy(a, 0.5f);
    for (int i = 0; i < 29; ++i) world.Step();
    EXPECT_TRUE(ra);
    EXPECT_NE(GameObject::Find("A"), nullptr);
    world.Step();
    // Destroying the parent takes the child along, and both references then read as none though
    // nothing cleared them.
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(Journal().back(), "b.OnDestroy");
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsAndNotifiesAfterWakingOrOnFailure) {
    world.sceneExists = [](const std::string& n) { return n == "Next"; };
    // The builder only creates dormant objects. The world wakes them after it returns, which is
    // why n.Awake appears in the journal without a call to Awaken here.
    world.sceneBuilder = [](World& w, const std::string& name, Scene& scene) {
        GameObject* g = w.NewObject("InNext", &scene);
        AddProbe(w, g, "n");
    };
    GameObject* keep = world.NewObject("Keep", world.activeScene());
    GameObject* drop = world.NewObject("Drop", world.activeScene());
    AddProbe(world, keep, "keep");
    AddProbe(world, drop, "drop");
    world.Awaken(keep);
    world.Awaken(drop);
    Object::DontDestroyOnLoad(keep);
    std::string change;
    // Both listeners are tied to the persistent object, which is still there when the second load
    // reports its change.
    world.OnActiveSceneChanged(keep, [&](const std::string&, const std::string& to) {
        change = to;
        Journal().push_back("changed");
    });
    std::vector<std::string> failed;
    world.OnSceneLoadFailed(
        keep, [&](const std::string& name, const std::string& error) { failed.push_back(name + ": " + error); });
    // This step lets the probes start, and the clear then leaves only what the loads cause.
    world.Step();
    Journal().clear();
    // A failed load reaches the failure listener during the step, and the running scene keeps its
    // objects.
    world.LoadScene("Nowhere");
    world.Step();
    EXPECT_NE(GameObject::Find("Drop"), nullptr);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], "Nowhere: Scene 'Nowhere' couldn't be loaded: there is no such scene in the content");
    EXPECT_TRUE(change.empty());
    world.LoadScene("Next");
    world.Step();
    EXPECT_EQ(GameObject::Find("Drop"), nullptr);
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    EXPECT_EQ(change, "Next");
    EXPECT_EQ(failed.size(), 1u);
    // The old scene is torn down first, then the new objects wake, and only then does the listener
    // hear of the change. The persistent probe has no entry, and n.Start waits for the next step.
    std::vector<std::string> want{"drop.OnDisable", "drop.OnDestroy", "n.Awake", "n.OnEnable", "changed"};
    EXPECT_EQ(Journal(), want);
    world.Step();
    EXPECT_EQ(Journal().back(), "n.Start");
}

TEST_F(LifecycleTest, SendMessageCallsRegisteredMethodWithCoercedArgument) {
    GameObject* a = world.NewObject("A", world.activeScene());
    AddProbe(world, a, "a");
    world.Awaken(a);
    Journal().clear();
    // The float 2.0 reaches PingWith as the int 2, hence "Ping2". The result is 1 when a method
    // was found and 0 for an unknown name.
    EXPECT_EQ(a->SendMessage("PingWith", Arg{2.0f}), 1);
    EXPECT_EQ(a->SendMessage("Ping"), 1);
    EXPECT_EQ(a->SendMessage("Missing"), 0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Ping2", "a.Ping"}));
}

TEST_F(LifecycleTest, APausedWorldCountsFramesButStopsGameTimeAndAllButTheMarkedBehaviours) {
    for (World::TimeMode mode : {World::TimeMode::Fixed, World::TimeMode::Real}) {
        SCOPED_TRACE(mode == World::TimeMode::Fixed ? "fixed" : "real");
        World w;
        w.SetTimeMode(mode);
        // The scene load at the end of the loop needs a builder, though it has nothing to add.
        w.sceneBuilder = [](World&, const std::string&, Scene&) {};
        GameObject* g = w.NewObject("G", w.activeScene());
        Probe* game = AddProbe(w, g, "game");
        Probe* menu = AddProbe(w, g, "menu");
        menu->runsWhilePaused = true;
        w.Awaken(g);
        w.Step();
        // 0.05 s is three steps of 1/60 s. It would fall due within the 30 paused steps if game
        // time ran on, and does so within the four steps after the pause.
        game->Invoke("Ping", 0.05f);
        Journal().clear();
        const double time = w.time();
        const int64_t frame = w.frameCount();
        w.SetPaused(true);
        int actions = 0;
        for (int i = 0; i < 30; ++i) {
            w.QueueAction([&] { ++actions; });
            w.Step(1.0 / 60.0);
        }
        EXPECT_EQ(w.frameCount(), frame + 30);
        EXPECT_DOUBLE_EQ(w.time(), time);
        EXPECT_EQ(w.deltaTime(), 0.0);
        EXPECT_EQ(actions, 30);  // scripted input still lands
        EXPECT_EQ(game->updates, 1);
        EXPECT_EQ(game->fixedUpdates, 1);
        // One update before the pause and one for each of the 30 paused steps; the unmarked probe
        // stays at its first.
        EXPECT_EQ(menu->updates, 31);
        EXPECT_TRUE(Journal().empty());  // the invoke waits
        w.SetPaused(false);
        for (int i = 0; i < 4; ++i) w.Step(1.0 / 60.0);
        EXPECT_EQ(game->updates, 5);
        EXPECT_NEAR(w.time(), time + 4.0 / 60.0, 1e-9);
        EXPECT_EQ(Journal(), std::vector<std::string>{"game.Ping"});
        // A scene load ends a pause.
        w.SetPaused(true);
        w.LoadScene("Next");
        w.Step();
        EXPECT_FALSE(w.paused());
    }
}

}  // namespace
}  // namespace engine::test
