// Text from outside the game: strict UTF-8, the characters a name or a label never holds, and
// reports that stay valid JSON whatever bytes they are given.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Report.h"
#include "platform/Utf8.h"

namespace {

// Checks UTF-8 cleaning against a table of good and bad input, then checks that a report built
// from such input still parses as JSON. Both tests build their expected text by counting copies of
// R, so they depend on how many replacements each bad sequence yields.
constexpr const char* R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8, MalformedAndRefusedCharactersReadAsReplacements) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;  ///< sanitize()
    };
    // A malformed sequence costs one R per byte, so the two bytes of a cut-short letter give two.
    // A well-formed but refused character gives a single R: C2 85 is two bytes and one R.
    const Case cases[] = {
        {"plain and Hangul", "Rex \xEB\xB3\xB4\xEB\xA6\xAC", "Rex \xEB\xB3\xB4\xEB\xA6\xAC"},
        {"four-byte letter", "\xF0\x9F\x90\xB6", "\xF0\x9F\x90\xB6"},
        {"stray continuation",
         "a\x80"
         "b",
         std::string("a") + R + "b"},
        {"overlong slash", "\xC0\xAF", std::string(R) + R},
        {"overlong three bytes", "\xE0\x80\xAF", std::string(R) + R + R},
        {"encoded surrogate", "\xED\xA0\x80", std::string(R) + R + R},
        {"past U+10FFFF", "\xF4\x90\x80\x80", std::string(R) + R + R + R},
        {"cut short", "ab\xE3\x81", std::string("ab") + R + R},
        {"C0 and DEL", std::string("a\0b\x1B\x7F", 5), std::string("a") + R + "b" + R + R},
        {"C1 control", "\xC2\x85", R},
        {"non-characters", "\xEF\xB7\x90\xEF\xBF\xBE\xF4\x8F\xBF\xBF", std::string(R) + R + R},
        {"newline", "a\nb", std::string("a") + R + "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pd::utf8::sanitize(c.in), c.out) << c.what;
        EXPECT_TRUE(pd::utf8::valid(pd::utf8::sanitize(c.in))) << c.what;
    }
    EXPECT_EQ(pd::utf8::sanitize("a\nb\tc", /*keep_breaks=*/true), "a\nb\tc");
    EXPECT_FALSE(pd::utf8::valid("\xED\xA0\x80"));
    // The literal is split because a hex escape swallows every hex digit after it: \x01c would be
    // one escape.
    EXPECT_EQ(pd::utf8::sanitize_line("a\xED\xA0\x80"
                                      "b\x01"
                                      "c"),
              "abc")
        << "a text field drops them instead";
}

TEST(Report, AnyBytesInATextStillGiveValidJson) {
    pd::ReportNode root;
    root.set("name", std::string("Rex\xFF\xED\xA0\x80<size=400>\x01\"\\"));
    // No C3 here gets its continuation byte, so each of the 20000 becomes a three-byte R, 60000
    // bytes in all.
    root.set("long", std::string(20000, '\xC3'));
    const std::string json = root.to_json(2);
    ASSERT_TRUE(pd::utf8::valid(json));
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json.substr(0, 200);
    // FF and the three surrogate bytes give four R, while \x01 survives the round trip.
    EXPECT_EQ(doc["name"], std::string("Rex") + R + R + R + R + "<size=400>\x01\"\\");
    EXPECT_EQ(doc["long"].get<std::string>().size(), 20000u * 3);
}

}  // namespace
