// Reading automation scripts and command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Options.h"
#include "app/Script.h"
#include "platform/StoreTestSupport.h"

namespace {

// The script is written out of order on purpose. The result is sorted by frame, and lines of the
// same frame keep their written order: text (30), tap and key (120), touch (200), dump-ui (300),
// key and screenshot (400), drag (500). The indexes below follow that order.
TEST(Script, TimedActionsAreReadInFrameOrder) {
    const Script s = parse_script(
        "# a comment\n"
        "at 120 tap Canvas/play\n"
        "key escape\n"
        "at 30 text \"초코 \\\"멍멍\\\"\"\n"
        "at 200 touch 100 200\r\n"
        "at 300 dump-ui ui.json\n"
        "at 400\n"
        "key up\n"
        "screenshot a.png\n"
        "at 500 drag 1500 600 100 600 30\n");
    ASSERT_TRUE(s.errors.empty()) << s.errors[0];
    // Ten lines give eight actions, as the comment line and the bare "at 400" add none.
    ASSERT_EQ(s.actions.size(), 8u);
    EXPECT_EQ(s.actions[7].args, (std::vector<std::string>{"1500", "600", "100", "600", "30"}));
    EXPECT_EQ(s.actions[0].verb, "text");
    // In the script the argument stands in quotes, with a backslash before each inner quote. The
    // outer quotes and the backslashes go, and the space inside stays part of the one argument.
    EXPECT_EQ(s.actions[0].args[0], "초코 \"멍멍\"");
    EXPECT_EQ(s.actions[1].frame, 120);
    EXPECT_EQ(s.actions[2].verb, "key");
    EXPECT_EQ(s.actions[2].frame, 120) << "a line without 'at' runs on the frame of the line before";
    // This line ends in "\r\n", so the check also shows that the last argument comes out as "200"
    // without the carriage return.
    EXPECT_EQ(s.actions[3].args, (std::vector<std::string>{"100", "200"}));
    EXPECT_EQ(s.actions[5].frame, 400) << "'at FRAME' alone times the lines after it";
    EXPECT_EQ(s.actions[6].frame, 400);
}

TEST(Script, BadLinesAreReportedWithTheirNumbers) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {{"at x tap a", "line 1"},
                          {"at", "line 1"},
                          {"jump now", "unknown action"},
                          {"at 5 tap", "takes 1"},
                          {"at 5 text \"open", "unclosed quote"},
                          {"\n\nat -3 key space", "line 3"},
                          {"touch 1", "takes 2"},
                          {"drag 1 2 3 4", "takes 5"},
                          {"drag 1 2 3 4 0", "FRAMES must be"},
                          {"drag 1 2 x 4 10", "drag: not a whole number: x"}};
    for (const Case& c : cases) {
        const Script s = parse_script(c.text);
        // One bad line gives one message, with no follow-on errors. The assert also guards the
        // errors[0] below, which an empty list doesn't have.
        ASSERT_EQ(s.errors.size(), 1u) << c.text;
        EXPECT_NE(s.errors[0].find(c.error), std::string::npos) << c.text << " -> " << s.errors[0];
    }
}

TEST(Options, TheHarnessFlagsAreRead) {
    const char* argv[] = {"pawdash",   "--headless",  "--frames", "600",      "--seed",       "42",          "--stage",
                          "2",         "--autopilot", "--level",  "12",       "--screenshot", "90:shot.png", "--size",
                          "2400x1080", "--save-dir",  "/tmp/x",   "--report", "r.json",       "--language",  "Korean"};
    // The array has no closing null pointer as main's argv has, so the count alone bounds the
    // reading. Its strings are literals behind a const_cast, so parse_options must not write to
    // them.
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
    // A value has to be a word of its own, so "--stage=1" is refused as "--stage" without a value
    // is. Stage 4 is past the end only while the stage table has three rows.
    for (const char* bad : {"--stage=1", "--stage", "--frames ten", "--size 10", "--level 99", "--stage 4"}) {
        std::vector<std::string> words{"pawdash"};
        std::string w;
        // The end of the string is handled like a space, so the last word is stored before the
        // loop stops: "--frames ten" stores "--frames" at the space and "ten" at the end.
        for (const char* p = bad;; ++p) {
            if (*p == ' ' || *p == '\0') {
                words.push_back(w);
                w.clear();
                if (!*p) break;
            } else {
                w += *p;
            }
        }
        std::vector<char*> args;
        // The pointers are taken only once the list is complete, since a later push_back could
        // move the strings and leave them dangling.
        for (auto& s : words) args.push_back(s.data());
        EXPECT_FALSE(parse_options(static_cast<int>(args.size()), args.data()).error.empty()) << bad;
    }
}

// Splits at single spaces and knows no quotes, so a case can't hold a value with a space in it,
// and two spaces in a row would make an empty word.
Options parse_words(const std::string& line) {
    std::vector<std::string> words{"pawdash"};
    size_t i = 0;
    while (i < line.size()) {
        // After the last word find gives npos, which min cuts to the length. For "--size 16x8192"
        // j is 6, then 14, and i ends at 15, past the end.
        const size_t j = std::min(line.find(' ', i), line.size());
        words.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    std::vector<char*> args;
    for (auto& w : words) args.push_back(w.data());
    return parse_options(static_cast<int>(args.size()), args.data());
}

// Numbers from the command line and from scripts are read whole and checked against their
// range: a value past it is an error that names the input, never a wrap or a cast.
TEST(Options, NumbersOutOfRangeAreErrorsNamingTheInput) {
    struct Case {
        const char* line;
        const char* error;  ///< nullptr: accepted
    };
    // Several values would look valid if cut to 32 bits: 4294967360 is 2^32 + 64 and would pass as
    // a width of 64, and 4294967297 would pass as level or stage 1.
    const Case cases[] = {
        {"--frames 4294967296", "--frames: 4294967296 is not within 0 to 2147483647"},
        {"--frames 99999999999999999999", "--frames: 99999999999999999999 is not within"},
        {"--frames -1", "--frames: -1 is not within"},
        {"--frames 12abc", "--frames: not a whole number: 12abc"},
        {"--frames +5", "--frames: not a whole number"},
        {"--frames 2147483647", nullptr},
        {"--size 4294967360x720", "--size width: 4294967360 is not within 16 to 8192"},
        {"--size 640x9000", "--size height: 9000 is not within 16 to 8192"},
        {"--size 15x720", "--size width: 15 is not within 16 to 8192"},
        {"--size 16x8192", nullptr},
        {"--size 1280", "--size takes WIDTHxHEIGHT"},
        {"--seed -1", "--seed: not a whole number"},
        {"--seed 18446744073709551616", "--seed: not a whole number"},
        {"--seed 18446744073709551615", nullptr},
        {"--texture-limit 255", "--texture-limit: 255 is not within 256 to 16384"},
        {"--texture-limit 4096", nullptr},
        {"--level 51", "--level: 51 is not within 0 to 50"},
        {"--level 4294967297", "--level: 4294967297 is not within 0 to 50"},
        {"--stage 4294967297", "--stage: 4294967297 is not within 1 to 3"},
        {"--stage 0", "--stage: 0 is not within 1 to 3"},
        {"--screenshot 4294967296:a.png", "--screenshot frame: 4294967296 is not within"},
        {"--frame-jitter 101", "--frame-jitter: 101 is not within 0 to 100"},
    };
    for (const Case& c : cases) {
        const Options o = parse_words(c.line);
        // Accepted cases must leave here, as the search below can't take a null pointer.
        if (!c.error) {
            EXPECT_TRUE(o.error.empty()) << c.line << " -> " << o.error;
            continue;
        }
        EXPECT_NE(o.error.find(c.error), std::string::npos) << c.line << " -> " << o.error;
    }
    // Values at the edge must also arrive unchanged; the largest 64-bit seed would not survive a
    // signed or floating-point step.
    EXPECT_EQ(parse_words("--size 16x8192").height, 8192);
    EXPECT_EQ(parse_words("--frame-rate 20 --frame-jitter 5").frame_jitter_ms, 5);
    EXPECT_EQ(parse_words("--seed 18446744073709551615").seed, 18446744073709551615ull);
}

TEST(Script, NumbersOutOfRangeAreErrorsNamingTheInput) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Two kinds of error are told apart: text that isn't plain digits with an optional minus is
    // "not a whole number", while a well-formed number of whatever length is "not within" its
    // range.
    const Case cases[] = {
        {"at 4294967296 tap a", "line 1: frame: 4294967296 is not within 0 to 2147483647"},
        {"at 2147483648 tap a", "frame: 2147483648 is not within"},
        {"at 99999999999999999999999 tap a", "frame: 99999999999999999999999 is not within"},
        {"at -3 key space", "frame: -3 is not within"},
        {"at 1e3 key space", "frame: not a whole number: 1e3"},
        {"at 5 touch 100001 10", "touch: 100001 is not within -100000 to 100000"},
        {"at 5 touch 1e40 10", "touch: not a whole number: 1e40"},
        {"at 5 touch nan 10", "touch: not a whole number: nan"},
        {"at 5 touch 0x10 10", "touch: not a whole number: 0x10"},
        // the same strict reading as frame numbers and the command line
        {"at 5 touch +10 10", "touch: not a whole number: +10"},
        {"at 5 touch 1e2 10", "touch: not a whole number: 1e2"},
        {"at 5 touch 10.0 10", "touch: not a whole number: 10.0"},
        {"at 5 drag 1 2 3 +4 10", "drag: not a whole number: +4"},
    };
    for (const Case& c : cases) {
        const Script s = parse_script(c.text);
        ASSERT_EQ(s.errors.size(), 1u) << c.text;
        EXPECT_NE(s.errors[0].find(c.error), std::string::npos) << c.text << " -> " << s.errors[0];
    }
    // Both ends of each range are themselves allowed.
    const Script last = parse_script("at 2147483647 touch -100000 100000");
    ASSERT_TRUE(last.errors.empty()) << last.errors[0];
    EXPECT_EQ(last.actions[0].frame, 2147483647);
}

TEST(Script, TypedTextIsReadableWhateverTheFileHolds) {
    // a stray byte, an encoded surrogate and a control character each read as U+FFFD
    const Script s = parse_script("text \"a\xff b\xed\xa0\x80 c\x01\"");
    ASSERT_TRUE(s.errors.empty());
    // Each bad byte is replaced by itself, so the three-byte surrogate becomes three marks and the
    // whole text holds five.
    EXPECT_EQ(s.actions[0].args[0], "a\xEF\xBF\xBD b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD c\xEF\xBF\xBD");
}

}  // namespace

// A script larger than any script could be (a wrong path, a device) stops the game at once with a clear
// error, instead of taking all the memory there is.
TEST(Script, AFileBeyondTheLimitIsRefusedWithAClearError) {
    pd::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string big = dir.file("big.txt");
    pd::test::write_file(big, "");
    // resize_file needs a file that exists, hence the empty write before it.
    std::filesystem::resize_file(big, 100u * 1024 * 1024);  // 100 MB (of zeros, without the disk space)
    // /dev/zero never ends, so the limit has to hold while reading too, not just against a file's
    // size.
    for (const std::string& script : {big, std::string("/dev/zero")}) {
        SCOPED_TRACE(script);
        const std::string log = dir.file("log.txt");
        // The shell splits this line, so the paths must hold no spaces. "2>" empties the log on
        // each round, so the second check can't match the first round's message.
        const std::string cmd = std::string(PAWDASH_BINARY) + " --headless --frames 10 --save-dir " + dir.path() +
                                " --script " + script + " 2>" + log;
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        // A missing program would also give a nonzero status, so the message is checked as well.
        EXPECT_NE(WEXITSTATUS(status), 0);
        EXPECT_NE(pd::test::read_file(log).find("the script " + script +
                                                " is larger than 4 MB, the most such a file may hold"),
                  std::string::npos)
            << pd::test::read_file(log);
    }
}
