// The game's data files: values outside what their type can hold fall back to the default, with
// a line naming the file, the path and the value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/DataFile.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/ReadFile.h"
#include "platform/StoreTestSupport.h"

namespace {

TEST(DataFile, ValuesOutOfRangeFallBackWithALineNamingThem) {
    pd::log::set_echo(false);
    const pd::DataFile f = pd::DataFile::parse(R"({"a": {"big": 4294967296, "huge": 18446744073709551615,
        "neg": -2147483649, "ok": -2147483648, "far": 1e300, "half": 0.5, "text": "x", "list": [1, 4294967296],
        "words": ["ok", 3], "shown": "a\u0001b"}})");
    ASSERT_TRUE(f.loaded());
    struct Case {
        const char* path;
        const char* logged;  ///< nullptr: read without a word
    };
    const Case ints[] = {{"a.big", "\"a.big\" = 4294967296 is not within"},
                         {"a.huge", "\"a.huge\" = 18446744073709551615 is not within"},
                         {"a.neg", "\"a.neg\" = -2147483649 is not within"},
                         {"a.half", "\"a.half\" = 0.5 is not a whole number"},
                         {"a.text", "\"a.text\" = \"x\" is not a whole number"},
                         {"a.missing", nullptr}};
    for (const Case& c : ints) {
        // Clearing for each case keeps an earlier case's line from satisfying this one. The
        // default 7 is not in the data, so getting 7 means the fallback was used.
        pd::log::clear();
        EXPECT_EQ(f.get_int(c.path, 7), 7) << c.path;
        if (c.logged)
            EXPECT_TRUE(pd::log::contains(c.logged, pd::LogLevel::Error)) << c.path;
        else
            EXPECT_TRUE(pd::log::lines().empty()) << c.path;
    }
    EXPECT_EQ(f.get_int("a.ok", 7), -2147483648);
    pd::log::clear();
    // 1e300 fits a double but is far above the largest float, about 3.4e38.
    EXPECT_EQ(f.get_float("a.far", 1.5f), 1.5f);
    EXPECT_TRUE(pd::log::contains("\"a.far\" = 1e+300 is too large", pd::LogLevel::Error));
    EXPECT_EQ(f.get_float("a.half", 1.5f), 0.5f);
    // One bad item rejects the whole list: the result is the default {9}, not the valid 1 alone.
    EXPECT_EQ(f.get_int_list("a.list", {9}), std::vector<int>{9});
    EXPECT_EQ(f.get_string_list("a.words", {"d"}), std::vector<std::string>{"d"});
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xBD escape.
    EXPECT_EQ(f.get_string("a.shown", ""),
              "a\xEF\xBF\xBD"
              "b")
        << "a control character from a file reads as U+FFFD";
}

}  // namespace

// A data or language file is read up to a limit: a device or a huge file is an error naming it, never all the
// memory there is; the game plays on with the defaults (or English).
TEST(DataFile, FilesBeyondTheReadLimitAreRefused) {
    pd::log::set_echo(false);
    pd::log::clear();
    EXPECT_FALSE(pd::DataFile::load("/dev/zero", "data").loaded());
    EXPECT_TRUE(
        pd::log::contains("data: /dev/zero is larger than 4 MB, the most such a file may hold", pd::LogLevel::Error));

    pd::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    pd::test::write_file(dir.file("English.json"), R"({"Yes": "Yes"})");
    pd::test::write_file(dir.file("Korean.json"), "");
    std::filesystem::resize_file(dir.file("Korean.json"), pd::kReadLimitBytes + 1);
    pd::log::clear();
    pd::Localisation loc;
    EXPECT_TRUE(loc.load(dir.path()));
    EXPECT_TRUE(pd::log::contains("Korean.json is larger than 4 MB", pd::LogLevel::Error));
    std::string text, error;
    EXPECT_FALSE(pd::read_file_limited(dir.file("Korean.json"), text, error));
    EXPECT_TRUE(text.empty());
    pd::test::write_file(dir.file("exact.txt"), std::string(pd::kReadLimitBytes, 'x'));
    EXPECT_TRUE(pd::read_file_limited(dir.file("exact.txt"), text, error)) << error;
    EXPECT_EQ(text.size(), pd::kReadLimitBytes);
}
