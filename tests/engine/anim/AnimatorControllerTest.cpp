/*
 * Checks how controller JSON becomes parameters, states, clips and tracks, and how these answer
 * queries without a running world. The parser tests pass inline text under the file name t.json;
 * the asset tests load from the fixture folder, which must be set before the load. Problems are
 * reported by throwing std::runtime_error, and the error tests compare its text, so the wording
 * and the JSON paths in it are part of what is checked. Parsed parameters and states are referred
 * to by index.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FixtureDir.h"
#include "engine/anim/AnimatorController.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;
using Controller = AnimatorController;

// Returns the parser's message, or a marker that matches none of the expected messages when the
// JSON is accepted, so a missing error fails with readable text. Other exception types aren't
// caught here and fail the test itself.
std::string ErrorOf(const std::string& json) {
    try {
        Controller::Parse(json, "t.json");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(AnimatorController, LoadsFromTheAnimatorsFolderThroughAssets) {
    Assets::SetContentDir(FixtureDir());
    auto c = Assets::Load<Controller>("controller/Hero");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->assetPath, "controller/Hero");
    ASSERT_EQ(c->parameters().size(), 2u);
    EXPECT_EQ(c->parameters()[1].type, Controller::ParamType::Bool);
    // Defaults are stored as double whatever the parameter's type, so true reads back as 1.0.
    EXPECT_EQ(c->parameters()[1].defaultValue, 1.0);
    EXPECT_EQ(c->states()[static_cast<size_t>(c->defaultState())].name, "Idle");
    // Events are kept in time order whatever order the file lists them in.
    const auto& events = c->states()[1].clip.events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].function, "Begin");
    EXPECT_EQ(events[1].function, "Hit");
    EXPECT_EQ(std::get<int>(events[1].argument), 3);
    EXPECT_EQ(events[2].function, "End");
    // A second load while c is held must give the same shared object, not a newly parsed one.
    EXPECT_EQ(Assets::Load<Controller>("controller/Hero"), c);
}

TEST(AnimatorController, SelectsTheFirstMatchingStateElseTheDefault) {
    // File order decides between matches: with State 2 and Speed 0.3 both Attack and Walk hold,
    // and Attack comes first. Idle has no conditions, so it is the fallback although it is listed
    // before the rest. Comparisons within one object must all hold, which lets Band accept 5 and 7
    // but not 6 or 8.
    auto c = Controller::Parse(R"({
        "parameters": [{"name": "State", "type": "int"}, {"name": "Speed", "type": "float"},
                       {"name": "Dead", "type": "bool"}],
        "states": [
            {"name": "Idle", "clip": {"length": 1}},
            {"name": "Dead", "conditions": {"Dead": true}, "clip": {"length": 1}},
            {"name": "Run", "conditions": {"Speed": {">": 0.5}}, "clip": {"length": 1}},
            {"name": "Attack", "conditions": {"State": 2, "Speed": {"<=": 0.5}}, "clip": {"length": 1}},
            {"name": "Walk", "conditions": {"Speed": {">": 0.1}}, "clip": {"length": 1}},
            {"name": "Band", "conditions": {"State": {">=": 5, "!=": 6, "<": 8}}, "clip": {"length": 1}}
        ]})",
                               "t.json");
    struct Case {
        int state;
        float speed;
        bool dead;
        const char* want;
    };
    // The Speed 0.1f case needs the threshold compared at float precision. Widened to double, 0.1f
    // is about 0.1000000015, which is greater than the double 0.1 and would select Walk instead of
    // Idle.
    const Case cases[] = {
        {0, 0, false, "Idle"},      {0, 1, true, "Dead"},    {0, 1, false, "Run"},     {0, 0.3f, false, "Walk"},
        {2, 0.3f, false, "Attack"}, {2, 0.8f, false, "Run"}, {0, 0.1f, false, "Idle"}, {5, 0, false, "Band"},
        {6, 0, false, "Idle"},      {7, 0, false, "Band"},   {8, 0, false, "Idle"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.want) + " for State=" + std::to_string(k.state) +
                     " Speed=" + std::to_string(k.speed) + " Dead=" + std::to_string(k.dead));
        // Select takes one double per parameter, placed at the parameter's own index, so each
        // value goes through FindParameter; a bool becomes 0 or 1.
        std::vector<double> values(3);
        values[static_cast<size_t>(c->FindParameter("State"))] = k.state;
        values[static_cast<size_t>(c->FindParameter("Speed"))] = k.speed;
        values[static_cast<size_t>(c->FindParameter("Dead"))] = k.dead;
        EXPECT_EQ(c->states()[static_cast<size_t>(c->Select(values))].name, k.want);
    }
}

TEST(AnimatorController, RejectsMalformedControllersNamingTheJsonPath) {
    const std::string params =
        R"("parameters": [{"name": "State", "type": "int"}, {"name": "Blend", "type": "float"}])";
    // Wraps one or more comma-separated states in a controller with the shared parameters, so
    // states[0] in a message is the first state passed in.
    auto withState = [&](const std::string& state) { return "{" + params + R"(, "states": [)" + state + "]}"; };
    struct Case {
        std::string json;
        std::string message;
    };
    // Some texts have several faults and settle which one is reported. The misspelt lenght gives
    // the unknown key, not the missing length, and two parameters named P are reported before the
    // empty state list. A path ends at the value at fault: keys[1][0] is the second key's time,
    // 0.2, which is less than the 0.5 before it.
    const Case cases[] = {
        {R"({"states": [)", "t.json: invalid JSON"},
        {R"({"parameters": []})", "t.json: missing \"states\""},
        {R"({"states": []})", "t.json: states: a controller needs at least one state"},
        {R"({"state": [], "states": []})", "t.json: state: unknown key (expected one of: parameters, states)"},
        {withState(R"({"name": "A", "clip": {}})"), "t.json: states[0].clip: missing \"length\""},
        {withState(R"({"name": "A", "clip": {"lenght": 1}})"), "t.json: states[0].clip.lenght: unknown key"},
        {withState(R"({"name": "A", "clip": {"length": -1}})"), "states[0].clip.length: must not be negative"},
        {withState(R"({"name": "A", "clip": {"length": "1"}})"),
         "states[0].clip.length: expected a number, found \"1\""},
        {withState(R"({"name": "A", "clip": {"length": 1, "events": [{"time": 2, "function": "F"}]}})"),
         "states[0].clip.events[0].time: 2 is past the clip's length 1"},
        {withState(R"({"name": "A", "clip": {"length": 1, "events": [{"time": 0, "function": ""}]}})"),
         "states[0].clip.events[0].function: must not be empty"},
        {withState(
             R"({"name": "A", "clip": {"length": 1, "events": [{"time": 0, "function": "F", "int": 1, "string": "x"}]}})"),
         "states[0].clip.events[0]: an event takes at most one argument"},
        {withState(R"({"name": "A", "conditions": {"Speed": 1}, "clip": {"length": 1}})"),
         "states[0].conditions.Speed: no parameter named \"Speed\""},
        {withState(R"({"name": "A", "conditions": {"Blend": 1}, "clip": {"length": 1}})"),
         "states[0].conditions.Blend: a float parameter needs a comparison"},
        {withState(R"({"name": "A", "conditions": {"State": 1.5}, "clip": {"length": 1}})"),
         "states[0].conditions.State: expected an integer, found 1.5"},
        {withState(R"({"name": "A", "conditions": {"State": {"=>": 1}}, "clip": {"length": 1}})"),
         "states[0].conditions.State.=>: unknown comparison"},
        {withState(R"({"name": "A", "clip": {"length": 1, "drivenBy": "State"}})"),
         "states[0].clip.drivenBy: parameter \"State\" is not a float"},
        {withState(R"({"name": "A", "clip": {"length": 1}}, {"name": "B", "clip": {"length": 1}})"),
         "states[1]: state \"B\" has no conditions, but \"A\" is already the default state"},
        {withState(R"({"name": "A", "conditions": {"State": 1}, "clip": {"length": 1}})"),
         "states: no default state (a state without conditions)"},
        {withState(
             R"({"name": "A", "clip": {"length": 1}}, {"name": "A", "conditions": {"State": 1}, "clip": {"length": 1}})"),
         "states[1].name: state \"A\" is defined twice"},
        {R"({"parameters": [{"name": "P", "type": "int"}, {"name": "P", "type": "bool"}], "states": []})",
         "parameters[1].name: parameter \"P\" is defined twice"},
        {R"({"parameters": [{"name": "P", "type": "string"}], "states": []})",
         "parameters[0].type: \"string\" is not a parameter type"},
        {R"({"parameters": [{"name": "P", "type": "bool", "default": 1}], "states": []})",
         "parameters[0].default: expected true or false, found 1"},
        {withState(
             R"({"name": "A", "clip": {"length": 1, "tracks": [{"path": "B", "property": "rotation", "keys": [[0, 1, 2, 3]]}]}})"),
         "states[0].clip.tracks[0].property: \"rotation\" is not an animated property"},
        {withState(
             R"({"name": "A", "clip": {"length": 1, "tracks": [{"path": "B", "property": "localScale", "keys": [[0, 1, 1, 1], [1, 2, 2]]}]}})"),
         "states[0].clip.tracks[0].keys[1]: expected [time, x, y, z], found [1,2,2]"},
        {withState(
             R"({"name": "A", "clip": {"length": 1, "tracks": [{"path": "B", "property": "active", "keys": [[0.5, 1], [0.2, 0]]}]}})"),
         "states[0].clip.tracks[0].keys[1][0]: key times must not decrease"},
        {withState(
             R"({"name": "A", "clip": {"length": 1, "tracks": [{"path": "B", "property": "active", "keys": []}]}})"),
         "states[0].clip.tracks[0].keys: a track needs at least one key"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.json);
        // A substring match, so entries that leave out the file prefix still check the path and
        // the text.
        EXPECT_THAT(ErrorOf(k.json), HasSubstr(k.message));
    }
}

TEST(AnimatorController, AcceptsCommentsAndFillsDefaults) {
    auto c = Controller::Parse(R"({
        // Parameters without a default start at zero.
        "parameters": [{"name": "Amount", "type": "float"}],
        "states": [{"name": "Still", "clip": {"length": 0, "loop": true}}]
    })",
                               "t.json");
    EXPECT_EQ(c->parameters()[0].defaultValue, 0.0);
    const Controller::Clip& clip = c->states()[0].clip;
    EXPECT_EQ(clip.speed, 1.0);
    // drivenBy is a parameter index, so -1 means that no parameter drives the clip.
    EXPECT_EQ(clip.drivenBy, -1);
    // The JSON asks for a loop, but wrapping needs a positive length, so the parser clears the
    // flag.
    EXPECT_FALSE(clip.loop) << "a clip of length 0 cannot loop";
}

TEST(AnimatorController, BrokenFilesAreReportedWithTheirPath) {
    Assets::SetContentDir(FixtureDir());
    struct Case {
        const char* asset;
        std::vector<std::string> parts;
    };
    // Messages name the file below the content folder, animators/Broken.json, although the asset
    // is asked for as controller/Broken. Names that climb out of the folder or start with a slash
    // are refused as names instead of being reported as files that cannot be opened.
    const Case cases[] = {
        {"controller/Broken",
         {"animators/Broken.json: states[0].clip.events[0].time: 0.75 is past the clip's length 0.5"}},
        {"controller/Missing", {"animators/Missing.json: cannot open the controller file"}},
        {"controller/../animators/Hero", {"not a valid controller name"}},
        {"controller//etc/passwd", {"not a valid controller name"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.asset);
        std::string message;
        try {
            // The untyped load has to find the controller loader from the controller/ prefix. If
            // it throws nothing, message is not filled and the checks below fail.
            Assets::Load(k.asset);
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        for (const std::string& part : k.parts) EXPECT_THAT(message, HasSubstr(part));
    }
}

TEST(AnimatorController, TracksInterpolateBetweenKeysAndHoldOutside) {
    auto c = Controller::Parse(R"({"states": [{"name": "A", "clip": {"length": 2, "tracks": [
        {"path": "", "property": "localPosition", "keys": [[0.5, 0, 0, 0], [1, 10, -2, 4], [1, 20, 0, 0], [2, 30, 0, 0]]},
        {"path": "", "property": "active", "keys": [[0, 1], [1, 0]]}]}}]})",
                               "t.json");
    const auto& tracks = c->states()[0].clip.tracks;
    struct Case {
        double time;
        float x, y, active;
    };
    // Two keys at one time make a jump: from the first key's value to the second's.
    const Case cases[] = {{0, 0, 0, 1},  {0.5, 0, 0, 1},  {0.75, 5, -1, 1}, {0.999, 9.98f, -1.996f, 1},
                          {1, 20, 0, 0}, {1.5, 25, 0, 0}, {3, 30, 0, 0}};
    // At 0.75 the first segment is half done: (0.75 - 0.5) / (1 - 0.5) = 0.5 gives x = 5 and y =
    // -1. At 1 the later key of the pair wins, so x is 20. The active track steps instead of
    // blending: still 1 at 0.999, then 0 at 1. Before the first key and after the last, that key's
    // value holds.
    for (const Case& k : cases) {
        SCOPED_TRACE("t=" + std::to_string(k.time));
        float v[3], a[3];
        tracks[0].Sample(k.time, v);
        tracks[1].Sample(k.time, a);
        EXPECT_NEAR(v[0], k.x, 1e-3);
        EXPECT_NEAR(v[1], k.y, 1e-3);
        EXPECT_EQ(a[0], k.active);
    }
}

}  // namespace
}  // namespace engine::test
