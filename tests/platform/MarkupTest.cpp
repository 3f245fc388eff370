/*
 * Feeds marked-up strings to parse_markup and compares the runs of text that come back, with their
 * colour, size and bold flag. A Case pairs an input with its expected runs, and gtest turns every
 * row of the table into a test of its own named after the case. Two separate tests cover
 * strip_markup and parse_color.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Markup.h"

namespace pd {
namespace {

constexpr Color kBase = Color::white();
constexpr float kSize = 30;
constexpr Color kRed = Color::rgba8(255, 0, 0);
constexpr Color kBlue = Color::rgba8(0, 0, 255);

// The defaults are the base style handed to the parser, so a row states just what differs: {"c"}
// means base colour and size, not bold. The fields are filled in order, so a bold run has to spell
// out colour and size first.
struct Expected {
    std::string text;
    Color color = kBase;
    float size = kSize;
    bool bold = false;
};

struct Case {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string input;
    std::vector<Expected> runs;
};

// gtest prints a parameter through this operator; without it a failure would show the raw bytes of
// the Case.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class MarkupCase : public ::testing::TestWithParam<Case> {};

TEST_P(MarkupCase, ParsesIntoRuns) {
    const Case& c = GetParam();
    const std::vector<TextRun> runs = parse_markup(c.input, kBase, kSize);
    // An ASSERT, because the loop indexes both lists by the same number and would read past the
    // shorter one.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        EXPECT_EQ(runs[i].text, c.runs[i].text);
        // Colour channels are fractions, such as 128 / 255, so they are compared with a small
        // tolerance; size and bold must match exactly.
        EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-4);
        EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-4);
        EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-4);
        EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-4);
        EXPECT_EQ(runs[i].size, c.runs[i].size);
        EXPECT_EQ(runs[i].bold, c.runs[i].bold);
    }
}

// Colour and size are closed independently: in the crossed row </color> ends the red, and b keeps
// size 20 in the base colour. A tag with a bad value stays as text, yet its known closer is
// dropped, whereas an unknown tag keeps its closer too. Neighbouring text of the same style forms
// one run, as in "ab", and tags with nothing between them give none.
INSTANTIATE_TEST_SUITE_P(
    Table, MarkupCase,
    ::testing::Values(
        Case{"plain", "Sophia", {{"Sophia"}}}, Case{"empty", "", {}},
        Case{"one_colour", "a<color=#FF0000>b</color>c", {{"a"}, {"b", kRed}, {"c"}}},
        Case{"colour_with_alpha", "<color=#0000FF80>x</color>", {{"x", Color::rgba8(0, 0, 255, 128)}}},
        Case{"quoted_colour", "<color=\"#0000ff\">x</color>", {{"x", kBlue}}},
        Case{"named_colour_any_case", "<COLOR=Red>x</COLOR>", {{"x", kRed}}},
        Case{"level_label", "<size=17>LV.</size> 12", {{"LV.", kBase, 17}, {" 12"}}},
        Case{"colour_and_size_nested",
             "<color=red>a<size=50>b</size>c</color>d",
             {{"a", kRed}, {"b", kRed, 50}, {"c", kRed}, {"d"}}},
        Case{"crossed_closers_pop_their_own_kind",
             "<color=red><size=20>a</color>b</size>c",
             {{"a", kRed, 20}, {"b", kBase, 20}, {"c"}}},
        Case{"unclosed_keeps_style_to_the_end", "x<color=blue>rest of it", {{"x"}, {"rest of it", kBlue}}},
        Case{"stray_closer_dropped", "a</color>b</size>", {{"ab"}}},
        Case{"bad_colour_left_as_text", "<color=#zz0000>x</color>", {{"<color=#zz0000>x"}}},
        Case{"bad_colour_length_left_as_text", "<color=#12345>x", {{"<color=#12345>x"}}},
        Case{"bad_size_left_as_text", "<size=big>x</size>", {{"<size=big>x"}}},
        Case{"lone_angle_brackets", "a < b <3 c<", {{"a < b <3 c<"}}},
        Case{"unknown_tag_left_as_text", "<foo>x</foo>", {{"<foo>x</foo>"}}},
        Case{"tag_broken_by_another_angle", "<color=<b>x", {{"<color=", kBase, kSize}, {"x", kBase, kSize, true}}},
        Case{"bold", "<b>x</b>y", {{"x", kBase, kSize, true}, {"y"}}},
        Case{"only_tags", "<color=red></color><size=9></size>", {}},
        Case{"utf8_passes_through", "<color=red>멍멍</color>!", {{"멍멍", kRed}, {"!"}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Markup, StripMarkupKeepsWhatThePlayerReads) {
    EXPECT_EQ(strip_markup("<size=35>LV.</size> 7"), "LV. 7");
    EXPECT_EQ(strip_markup("1 < 2 <unknown>"), "1 < 2 <unknown>");
}

TEST(Markup, ParseColorForms) {
    EXPECT_EQ(parse_color("#fff"), Color::white());
    EXPECT_EQ(parse_color("'#000000'"), (Color{0, 0, 0, 1}));
    EXPECT_EQ(parse_color("green"), Color::rgba8(0, 128, 0));
    // Bad input gives an empty result and not black, so a caller can tell it from a real colour.
    EXPECT_FALSE(parse_color("#"));
    EXPECT_FALSE(parse_color("chartreuse-ish"));
    EXPECT_FALSE(parse_color(""));
}

}  // namespace
}  // namespace pd
