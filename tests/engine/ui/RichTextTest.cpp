/*
 * These tests check how a string with colour tags is split into runs of text, each with one
 * colour, first through ParseRichText and then through a Text component. Tags that are unclosed,
 * unmatched or not understood stay in the output as ordinary characters.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// Unlike any colour named in the tags, so text that falls back to the base colour can be told
// apart.
const Color kBase{0.2f, 0.2f, 0.2f, 1};
const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1}, kWhite{1, 1, 1, 1};
const Color kLime{0, 1, 0, 1}, kGray{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};

struct Case {
    const char* what;
    const char* text;
    std::vector<TextRun> runs;
};

TEST(RichText, SplitsColourTagsIntoRuns) {
    // In "#0000FF80" the last pair is alpha: hex 80 is 128, so 128 / 255. In the unclosed outer
    // case only the red tag turns into plain text, while the closed blue one inside it still
    // applies. Neighbouring runs merge by colour value, so "red" and "#ff0000" give a single "ab".
    const std::vector<Case> cases{
        {"plain", "12 coins", {{"12 coins", kBase}}},
        {"empty", "", {}},
        {"name", "<color=yellow>5</color> coins", {{"5", kYellow}, {" coins", kBase}}},
        {"name in any case", "HP-40<color=Lime>+30</color>", {{"HP-40", kBase}, {"+30", kLime}}},
        {"#rgb", "<color=#f00>x</color>", {{"x", kRed}}},
        {"#rrggbbaa", "<color=#0000FF80>x</color>", {{"x", {0, 0, 1, 128 / 255.0f}}}},
        {"quoted", "<color=\"red\">x</color>", {{"x", kRed}}},
        {"nested",
         "<color=red>a<color=blue>b</color>c</color>d",
         {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d", kBase}}},
        {"log line", "<color=white>7  >>  </color><color=gray>Saved</color>", {{"7  >>  ", kWhite}, {"Saved", kGray}}},
        {"same colour merges", "<color=red>a</color><color=#ff0000>b</color>", {{"ab", kRed}}},
        {"empty span", "<color=red></color>x", {{"x", kBase}}},
        {"unclosed", "<color=red>abc", {{"<color=red>abc", kBase}}},
        {"stray close", "a</color>b", {{"a</color>b", kBase}}},
        {"unclosed outer", "<color=red>a<color=blue>b</color>", {{"<color=red>a", kBase}, {"b", kBlue}}},
        {"unknown colour", "<color=nope>x</color>", {{"<color=nope>x</color>", kBase}}},
        {"bad hex", "<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
        {"other markup", "<b>bold</b> <3", {{"<b>bold</b> <3", kBase}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseRichText(c.text, kBase), c.runs);
    }
}

TEST(RichText, TextKeepsItsStringAsSet) {
    World world;
    auto* t = GameObject::Create("Label")->AddComponent<Text>();
    t->color = kBase;
    t->text = "Coin : 3<color=Green>+2</color>";
    // Green is the half-bright 128 / 255 shade; the full one is lime.
    EXPECT_EQ(t->Runs(), (std::vector<TextRun>{{"Coin : 3", kBase}, {"+2", {0, 128 / 255.0f, 0, 1}}}));
    EXPECT_EQ(t->text, "Coin : 3<color=Green>+2</color>");
    // Switched off, the same string comes back as one run with its tags visible.
    t->richText = false;
    EXPECT_EQ(t->Runs(), (std::vector<TextRun>{{t->text, kBase}}));
}

}  // namespace
}  // namespace engine::test
