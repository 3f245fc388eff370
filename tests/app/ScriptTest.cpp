// Reading automation scripts and command lines.
#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Script.h"

namespace {

TEST(Script, TimedActionsAreReadInFrameOrder) {
    const Script s = parse_script(
        "# a comment\n"
        "at 120 tap Canvas/play\n"
        "key escape\n"
        "at 30 text \"초코 \\\"멍멍\\\"\"\n"
        "at 200 touch 100 200\r\n"
        "at 300 dump-ui ui.json\n"
        "at 400 drag 1500 600 100.5 600 30\n");
    ASSERT_TRUE(s.errors.empty()) << s.errors[0];
    ASSERT_EQ(s.actions.size(), 6u);
    EXPECT_EQ(s.actions[5].args, (std::vector<std::string>{"1500", "600", "100.5", "600", "30"}));
    EXPECT_EQ(s.actions[0].verb, "text");
    EXPECT_EQ(s.actions[0].args[0], "초코 \"멍멍\"");
    EXPECT_EQ(s.actions[1].frame, 120);
    EXPECT_EQ(s.actions[2].verb, "key");
    EXPECT_EQ(s.actions[2].frame, 120) << "a line without 'at' runs on the frame of the line before";
    EXPECT_EQ(s.actions[3].args, (std::vector<std::string>{"100", "200"}));
}

TEST(Script, BadLinesAreReportedWithTheirNumbers) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {{"at x tap a", "line 1"},       {"jump now", "unknown action"},
                          {"at 5 tap", "takes 1"},        {"at 5 text \"open", "unclosed quote"},
                          {"\n\nat -3 key space", "line 3"}, {"touch 1", "takes 2"},
                          {"drag 1 2 3 4", "takes 5"},    {"drag 1 2 3 4 0", "at least 1"},
                          {"drag 1 2 x 4 10", "X1 Y1 X2 Y2 FRAMES"}};
    for (const Case& c : cases) {
        const Script s = parse_script(c.text);
        ASSERT_EQ(s.errors.size(), 1u) << c.text;
        EXPECT_NE(s.errors[0].find(c.error), std::string::npos) << c.text << " -> " << s.errors[0];
    }
}

TEST(Options, TheHarnessFlagsAreRead) {
    const char* argv[] = {"pawdash", "--headless", "--frames", "600", "--seed", "42", "--stage", "2",
                          "--autopilot", "--level", "12", "--screenshot", "90:shot.png", "--size", "2400x1080",
                          "--save-dir", "/tmp/x", "--report", "r.json", "--language", "Korean"};
    const Options o = parse_options(static_cast<int>(std::size(argv)), const_cast<char**>(argv));
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_TRUE(o.headless && o.autopilot);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.stage, 2);
    EXPECT_EQ(o.level, 12);
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].first, 90);
    EXPECT_EQ(o.width, 2400);
    EXPECT_EQ(o.language, "Korean");
    for (const char* bad : {"--stage=1", "--stage", "--frames ten", "--size 10", "--level 99", "--stage 4"}) {
        std::vector<std::string> words{"pawdash"};
        std::string w;
        for (const char* p = bad; ; ++p) {
            if (*p == ' ' || *p == '\0') {
                words.push_back(w);
                w.clear();
                if (!*p) break;
            } else {
                w += *p;
            }
        }
        std::vector<char*> args;
        for (auto& s : words) args.push_back(s.data());
        EXPECT_FALSE(parse_options(static_cast<int>(args.size()), args.data()).error.empty()) << bad;
    }
}

}  // namespace
