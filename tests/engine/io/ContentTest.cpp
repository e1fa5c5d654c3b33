/*
 * Writes scene and prefab JSON to a temporary folder, loads it through Content into a World and
 * checks the objects, the error messages or the state dump that result. Gadget and Slot are small
 * registered types that give the loader numbers, an enum, vectors, references and nested records
 * to fill. Files must be written before the load or reload that reads them. Refused content shows
 * up as a std::runtime_error from LoadSceneNow, or as false with an error text from
 * ReloadActiveScene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/io/Content.h"
#include "engine/io/StateDump.h"

namespace fixture {
// The gap in the values matters: Angry is second in the list but has the value 2, so a loader that
// stored the position would give 1 and fail the comparison.
enum class Mood { Calm = 0, Angry = 2 };
}
HALVEX_ENUM(fixture::Mood, "Mood", Calm, Angry)

namespace engine {
namespace {

// A record held by value in Gadget's list. It lets the tests check references inside list elements
// and error paths such as slots[0].amount.
struct Slot {
    HALVEX_RECORD(Slot)
    std::string label;
    int amount = 0;
    Ref<GameObject> where;
};
HALVEX_REGISTER_RECORD(Slot, "Slot") { HALVEX_FIELDS(label, amount, where); }

// The one component type of these tests. Its references cover an object, a transform, another
// component and a prefab template, which the loader resolves in different ways.
class Gadget : public Behaviour {
    HALVEX_TYPE(Gadget)
public:
    int count = 0;
    float speed = 0;
    fixture::Mood mood = fixture::Mood::Calm;
    Vector3 offset;
    Color tint;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Gadget> peer;
    Ref<GameObject> spawn;
    std::vector<Slot> slots;
};
HALVEX_REGISTER(Gadget, Behaviour) {
    // These names are the keys used in the JSON and printed by the dump. A key that is not
    // registered, such as "colour", is refused.
    HALVEX_FIELDS(count, speed, mood, offset, tint, target, anchor, peer, spawn, slots);
}

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which TearDown deletes whole.
        dir = std::filesystem::temp_directory_path() / ("halvex-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        // The Bot prefab refers to its own child by path and to itself with ".". Tests use it to
        // see whether a placed copy points at its own parts; some overwrite the file.
        Write("prefabs/Bot.json", R"({"name": "Bot", "components": [{"type": "Gadget", "count": 1,
            "target": {"ref": "Arm"}, "peer": {"ref": ".", "component": "Gadget"}}],
            "children": [{"name": "Arm", "position": [1, 0, 0]}]})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it. An existing file is replaced.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // The Content object is gone when this returns, yet the world can still reload the scene
    // later. What Install gives the world must therefore not depend on this local.
    void Load(const std::string& name) {
        Content c(dir.string());
        c.Install(world);
        world.LoadSceneNow(name);
    }
    std::filesystem::path dir;
    World world;
};

TEST_F(ContentTest, LoadsFieldsReferencesAndPrefabOverrides) {
    // One names Two as its peer although Two comes later in the list, so references can only be
    // resolved once all the objects exist. Two also overrides a component field and the active
    // flag of a child from its prefab.
    Write("scenes/Main.json", R"({"objects": [
        {"name": "Base", "position": [0, 1, 0], "children": [{"name": "Socket"}]},
        {"name": "One", "components": [{"type": "Gadget", "count": 3, "speed": 1.5, "mood": "Angry",
            "offset": [1, 2, 3], "tint": "#ff000080", "target": {"ref": "Base"},
            "anchor": {"ref": "Base/Socket"}, "peer": {"ref": "Two"}, "spawn": {"prefab": "Bot"},
            "slots": [{"label": "a", "amount": 2, "where": {"ref": "Base"}}]}]},
        {"prefab": "Bot", "name": "Two", "position": [5, 0, 0],
         "components": [{"type": "Gadget", "count": 7}],
         "overrides": {"Arm": {"active": false}}}
    ]})");
    Load("Main");
    GameObject* one = GameObject::Find("One");
    ASSERT_NE(one, nullptr);
    auto* g = one->GetComponent<Gadget>();
    EXPECT_EQ(g->count, 3);
    EXPECT_EQ(g->mood, fixture::Mood::Angry);
    EXPECT_EQ(g->offset, (Vector3{1, 2, 3}));
    // The last two hex digits are the alpha: 80 is 128, or about 0.502 of 255.
    EXPECT_NEAR(g->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(g->target.get(), GameObject::Find("Base"));
    EXPECT_EQ(g->anchor->gameObject()->name, "Socket");
    ASSERT_EQ(g->slots.size(), 1u);
    EXPECT_EQ(g->slots[0].where.get(), GameObject::Find("Base"));
    // A prefab named in a field gives the template itself; no copy is placed in the scene.
    EXPECT_TRUE(g->spawn->isTemplate());

    GameObject* two = GameObject::Find("Two");
    auto* t = two->GetComponent<Gadget>();
    // The scene's 7 replaces the prefab's 1, while target and peer, which the scene does not
    // mention, keep what the prefab says.
    EXPECT_EQ(t->count, 7);
    EXPECT_EQ(g->peer.get(), t);
    // References inside the template point into the copy.
    EXPECT_EQ(t->target.get(), two->transform()->Find("Arm")->gameObject());
    EXPECT_EQ(t->peer.get(), t);
    EXPECT_FALSE(t->target->activeSelf());
    // Two stands at x = 5 and Arm at x = 1 within it, which makes 6 in the world.
    EXPECT_EQ(t->target->transform()->position(), (Vector3{6, 0, 0}));
}

TEST_F(ContentTest, ReloadReadsEditedFilesAndKeepsTheRunningSceneWhenOneIsBroken) {
    Write("scenes/Main.json", R"({"objects": [{"name": "One", "components": [{"type": "Gadget", "count": 3,
        "spawn": {"prefab": "Bot"}}]}]})");
    Load("Main");
    GameObject* before = GameObject::Find("One");
    Write("scenes/Main.json", R"({"objects": [{"name": "One", "components": [{"type": "Gadget", "count": 4,
        "spawn": {"prefab": "Bot"}}]}]})");
    // The prefab changes along with the scene, so a template kept from the first load would still
    // show a count of 1.
    Write("prefabs/Bot.json", R"({"name": "Bot", "components": [{"type": "Gadget", "count": 9}]})");
    std::string error;
    ASSERT_TRUE(world.ReloadActiveScene(error)) << error;
    GameObject* one = GameObject::Find("One");
    ASSERT_NE(one, nullptr);
    EXPECT_NE(one, before);
    auto* g = one->GetComponent<Gadget>();
    EXPECT_EQ(g->count, 4);
    EXPECT_EQ(g->spawn->GetComponent<Gadget>()->count, 9);  // the template was read again

    // Only the prefab is broken this time. The error must name that file, and must come back
    // through the string, not as an exception.
    Write("prefabs/Bot.json", R"({"name": "Bot", "components": [{"type": "Gadget", "count": "many"}]})");
    EXPECT_FALSE(world.ReloadActiveScene(error));
    EXPECT_NE(error.find("Bot.json"), std::string::npos) << error;
    EXPECT_EQ(GameObject::Find("One"), one);  // the running scene stays, with its template
    // The old template has to stay registered too, since the running scene's spawn field still
    // points at it.
    EXPECT_EQ(world.Template("Bot"), g->spawn.get());
}

// Each row holds a broken scene and a part of the message expected for it. The message must also
// name the scene file, even when the trouble lies in a prefab, as with Ghost.
TEST_F(ContentTest, MalformedDataIsRejectedNamingFileObjectAndField) {
    struct Case {
        const char* what;
        const char* scene;
        const char* expect;
    } cases[] = {
        {"bad JSON", R"({"objects": [ {"name": "A",, } ]})", "invalid JSON"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "object 'A': unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "colour": 1}]}]})",
         "object 'A', component Gadget, unknown field 'colour'"},
        {"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "count": "three"}]}]})",
         "component Gadget, field 'count': expected an integer, got a string"},
        {"bad enum", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "mood": "Sad"}]}]})",
         "field 'mood': 'Sad' is not a member of Mood (Calm, Angry)"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Gadget", "target": {"ref": "Gone"}}]}]}]})",
         "object 'A/B', component Gadget, field 'target': no object at path 'Gone'"},
        {"nested field",
         R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "slots": [{"amount": 1.5}]}]}]})",
         "field 'slots[0].amount': expected an integer"},
        {"unknown prefab", R"({"objects": [{"prefab": "Ghost"}]})", "prefabs/Ghost.json: cannot be read"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A': unknown key 'colour'"},
        {"component missing",
         R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Gadget", "peer": {"ref": "A"}}]}]})",
         "field 'peer': 'A' has no Gadget"},
        {"duplicate field",
         R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "count": 1, "count": 2}]}]})",
         "objects[0].components[0]: the key 'count' appears twice"},
        {"duplicate object key", R"({"objects": [{"name": "A"}, {"name": "B", "name": "C"}]})",
         "objects[1]: the key 'name' appears twice"},
        {"float overflow", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "speed": 1e39}]}]})",
         "object 'A', component Gadget, field 'speed': number out of range for a float"},
        {"vector overflow", R"({"objects": [{"name": "A", "position": [0, -1e39, 0]}]})",
         "object 'A': field 'position[1]': number out of range for a float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("scenes/Bad.json", c.scene);
        // A new world for each row keeps the object count below free of earlier rows.
        World w;
        Content content(dir.string());
        content.Install(w);
        try {
            w.LoadSceneNow("Bad");
            // ADD_FAILURE records the failure without throwing, so the handler below does not
            // swallow it.
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("Bad.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
        // Nothing of the broken scene is left behind.
        int live = 0;
        // Loading may fail after some objects were made, as with a dangling reference in a child,
        // and those must be gone as well.
        w.ForEachObject([&](GameObject*) { ++live; });
        EXPECT_EQ(live, 0);
    }
}

TEST_F(ContentTest, UnknownSceneNamesAreRefusedWithoutTouchingFiles) {
    Content c(dir.string());
    EXPECT_FALSE(c.SceneExists("Missing"));
    // Followed as a path from the scenes folder, this name leads to the Bot.json that SetUp wrote.
    // The refusal therefore has to come from the name and not from a file being absent.
    EXPECT_FALSE(c.SceneExists("../prefabs/Bot"));
    c.Install(world);
    world.LoadScene("Missing");
    // LoadScene only asks for the load; the step carries it out.
    world.Step();
    EXPECT_EQ(world.activeScene()->name, "");
}

TEST_F(ContentTest, DumpShowsFieldsByNameAndReferencesByPath) {
    Write("scenes/Main.json", R"({"objects": [{"name": "Base"},
        {"name": "One", "components": [{"type": "Gadget", "speed": 0.1, "mood": "Angry",
          "target": {"ref": "Base"}, "spawn": {"prefab": "Bot"}}]}]})");
    Load("Main");
    world.Step();
    std::string d = DumpState(world, {});
    // The field is a float, and 0.1f widened to a double would print as 0.10000000149011612. The
    // dump must use the shortest text that gives the float back.
    EXPECT_NE(d.find("\"speed\": 0.1,"), std::string::npos);
    EXPECT_NE(d.find("\"mood\": \"Angry\""), std::string::npos);
    EXPECT_NE(d.find("\"target\": \"Base\""), std::string::npos);
    // A template is marked with "prefab:", which tells it apart from a placed object, shown by its
    // path alone.
    EXPECT_NE(d.find("\"spawn\": \"prefab:Bot\""), std::string::npos);
    EXPECT_NE(d.find("\"scene\": \"Main\""), std::string::npos);
}

TEST_F(ContentTest, PrefabsThatNestThemselvesAreRefusedNamingTheCycle) {
    // Loop contains itself through a plain object. The expected cycle lists prefabs only, so Inner
    // does not appear in it.
    Write("prefabs/Loop.json",
          R"({"name": "Loop", "children": [{"name": "Inner", "children": [{"prefab": "Loop"}]}]})");
    Write("prefabs/A.json", R"({"name": "A", "children": [{"prefab": "B"}]})");
    Write("prefabs/B.json", R"({"name": "B", "children": [{"prefab": "A"}]})");
    // The second case closes the circle over two files: A places B, which places A again.
    for (const auto& [prefab, cycle] :
         {std::pair{"Loop", "prefab cycle: Loop > Loop"}, std::pair{"A", "prefab cycle: A > B > A"}}) {
        SCOPED_TRACE(prefab);
        Write("scenes/Main.json", std::string(R"({"objects": [{"prefab": ")") + prefab + R"("}]})");
        World w;
        Content(dir.string()).Install(w);
        try {
            w.LoadSceneNow("Main");
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(cycle), std::string::npos) << e.what();
        }
    }
}

// Objects nested `depth` deep, each level named L<n>.
std::string Nested(int depth, const std::string& leaf = "") {
    // The opening and closing parts grow side by side in a loop, so great depths need no recursion
    // here. Nested(2) gives L0 holding L1, and the leaf lands in the innermost list of children.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
        close += "]}";
    }
    return open + leaf + close;
}

TEST_F(ContentTest, ContentPastTheDepthAndObjectLimitsIsRefused) {
    // Ten levels of its own. Placed under kMaxDepth - 5 = 59 others they make 69, past the limit
    // of 64, though neither file is too deep by itself.
    Write("prefabs/Tall.json", Nested(10));
    std::string many = R"({"name": "Many", "children": [)";
    // With its root the prefab makes 1001 objects, so the 100 copies built below come to 100100.
    // The scene file holds only 100 entries, which shows that the objects inside prefabs are
    // counted.
    for (int i = 0; i < 1000; ++i) many += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) + R"("})";
    Write("prefabs/Many.json", many + "]}");
    std::string roots;
    // The loop includes its bound and so writes 100001 roots, one more than allowed.
    for (int i = 0; i <= Content::kMaxObjects; ++i) roots += std::string(i ? "," : "") + R"({"name": "R"})";
    std::string copies;
    for (int i = 0; i < Content::kMaxObjects / 1000; ++i) copies += std::string(i ? "," : "") + R"({"prefab": "Many"})";
    struct Case {
        const char* what;
        std::string objects;
        const char* expect;  // nullptr: loads
    } cases[] = {
        {"at the depth limit", Nested(Content::kMaxDepth), nullptr},
        {"one level deeper", Nested(Content::kMaxDepth + 1), "objects nest deeper than 64 levels"},
        {"30000 levels deep", Nested(30000), "objects nest deeper than 64 levels"},
        {"a prefab's own levels count", Nested(Content::kMaxDepth - 5, R"({"prefab": "Tall"})"),
         "(with the prefab's own)"},
        {"too many roots", roots, "the file makes more than 100000 objects"},
        {"too many copies", copies, "the file makes more than 100000 objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("scenes/Big.json", R"({"objects": [)" + c.objects + "]}");
        World w;
        Content(dir.string()).Install(w);
        try {
            w.LoadSceneNow("Big");
            // Only the row without an expected message may get here.
            EXPECT_EQ(c.expect, nullptr) << "loaded";
        } catch (const std::runtime_error& e) {
            ASSERT_NE(c.expect, nullptr) << e.what();
            // The message is cut to 300 characters so that a failure stays readable when the text
            // is very long.
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << std::string(e.what()).substr(0, 300);
            EXPECT_NE(std::string(e.what()).find("Big.json"), std::string::npos);
        }
    }
}

// A prefab named in a field is a reference and does not nest, so this circle must load where the
// cycles of the test above are refused.
TEST_F(ContentTest, APrefabMayReferToItsOwnTemplateFromAField) {
    // A spawner that clones itself, and a nested part that spawns its container.
    Write("prefabs/Spawner.json",
          R"({"name": "Spawner", "components": [{"type": "Gadget", "spawn": {"prefab": "Spawner"}}],
        "children": [{"prefab": "Part"}]})");
    Write("prefabs/Part.json",
          R"({"name": "Part", "components": [{"type": "Gadget", "spawn": {"prefab": "Spawner"}}]})");
    Write("scenes/Main.json", R"({"objects": [{"prefab": "Spawner"}]})");
    Load("Main");
    world.Step();
    GameObject* placed = world.FindByPath(*world.activeScene(), "Spawner");
    ASSERT_NE(placed, nullptr);
    // As every reference inside a copied template, the self-reference follows the copy.
    EXPECT_EQ(world.Template("Spawner")->GetComponent<Gadget>()->spawn.get(), world.Template("Spawner"));
    // The template's field points at the template, but the placed copy's points at the copy, as
    // with any reference inside what is copied.
    EXPECT_EQ(placed->GetComponent<Gadget>()->spawn.get(), placed);
    // The nested Part names its container's prefab, and its reference follows the placed Spawner
    // as well.
    EXPECT_EQ(placed->transform()->Find("Part")->gameObject()->GetComponent<Gadget>()->spawn.get(), placed);
    // The field now leads to a live object, so this clones the placed spawner, and the references
    // must move again to the new copy.
    GameObject* copy = Object::Instantiate(placed->GetComponent<Gadget>()->spawn.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, placed);
    EXPECT_EQ(copy->GetComponent<Gadget>()->spawn.get(), copy);
    EXPECT_EQ(copy->transform()->Find("Part")->gameObject()->GetComponent<Gadget>()->spawn.get(), copy);
}

TEST_F(ContentTest, DumpShowsBrokenNumbersAndBytesVisiblyWithoutFailing) {
    Write("scenes/Main.json", R"({"objects": [{"name": "One", "components": [{"type": "Gadget",
          "slots": [{"label": "x"}]}]}]})");
    Load("Main");
    auto* gadget = world.FindByPath(*world.activeScene(), "One")->GetComponent<Gadget>();
    // JSON has no spelling for NaN or infinity, so these values are set in memory after the load.
    // The dump must write them as strings to remain valid JSON.
    gadget->speed = std::numeric_limits<float>::quiet_NaN();
    gadget->offset = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 0};
    gadget->slots[0].label = "ok\xff\xc3";  // not UTF-8, as a save or a server may hold
    Debug::Log("bad \xfe byte");
    std::string d;
    ASSERT_NO_THROW(d = DumpState(world, {}));
    EXPECT_NE(d.find("\"speed\": \"NaN\""), std::string::npos);
    // The opening quote in the search text keeps "-Infinity" from matching here.
    EXPECT_NE(d.find("\"Infinity\",\n"), std::string::npos);
    EXPECT_NE(d.find("\"-Infinity\",\n"), std::string::npos);
    // Each of the two bad bytes becomes its own U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_NE(d.find("\"label\": \"ok\xef\xbf\xbd\xef\xbf\xbd\""), std::string::npos);
    // Log text is treated differently from fields: the byte becomes the four characters \xfe, and
    // JSON then doubles the backslash.
    EXPECT_NE(d.find("bad \\\\xfe byte"), std::string::npos);
}

}  // namespace
}  // namespace engine
