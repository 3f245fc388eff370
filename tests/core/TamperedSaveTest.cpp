// Saves edited by hand or damaged, played by the real game: the save is written through the real
// store in a temporary folder, the headless game starts on it, and the report and the screen say
// what the player gets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "platform/Store.h"
#include "platform/StoreTestSupport.h"
#include "platform/Utf8.h"

namespace {

using nlohmann::json;

struct Played {
    json report;
    json ui;          ///< dump-ui of the last frame
    std::string raw;  ///< the report's bytes
    std::string log;  ///< the game's log lines (stderr)
};

/// Edits the closed save file by hand, as a player with a database tool would.
void edit_save(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : sql);
    sqlite3_free(error);
    sqlite3_close(db);
}

/// Writes the save with `fill` (and then `sql`, when given, straight into the file), then plays
/// `frames` frames headless (straight into a run with `stage`), with `script` lines added, and
/// reads the report and the UI dump at the end.
Played play(const std::function<void(pd::Store&)>& fill, int frames, bool stage, const std::string& script = "",
            const char* sql = nullptr) {
    pd::test::TempDir dir;
    {
        const auto store = pd::open_sqlite_store(dir.path());
        fill(*store);
    }
    if (sql) edit_save(dir.file("save.db"), sql);
    pd::test::write_file(dir.file("s.txt"),
                         script + "at " + std::to_string(frames - 1) + " dump-ui " + dir.file("ui.json") + "\n");
    const std::string cmd = std::string(PAWDASH_BINARY) + " --headless --save-dir " + dir.path() + " --frames " +
                            std::to_string(frames) + (stage ? " --stage 1" : "") + " --script " + dir.file("s.txt") +
                            " --report " + dir.file("r.json") + " 2>" + dir.file("log.txt");
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Played p;
    p.raw = pd::test::read_file(dir.file("r.json"));
    p.log = pd::test::read_file(dir.file("log.txt"));
    p.report = json::parse(p.raw, nullptr, false);
    p.ui = json::parse(pd::test::read_file(dir.file("ui.json")), nullptr, false);
    return p;
}

std::string ui_text(const json& ui, const std::string& path) {
    if (ui.is_discarded()) return "(no dump)";
    for (const json& item : ui["ui"])
        if (item["path"] == path) return item["text"].get<std::string>();
    return "(no " + path + ")";
}

constexpr std::int64_t kMaxGolds = std::numeric_limits<std::int64_t>::max();

TEST(TamperedSave, ValuesLoadWithinTheirRangesAndMaxHealthStaysAtMost2500) {
    struct Case {
        const char* what;
        std::function<void(pd::Store&)> fill;
        std::int64_t golds, diamonds, level;
        const char* breed;
        const char* logged;         ///< a line naming the key and what it held (nullptr: none expected)
        const char* sql = nullptr;  ///< written into the file after `fill`: values the game's own writes cannot hold
    };
    const auto nothing = [](pd::Store&) {};
    const Case cases[] = {
        {"level 2^31-1", [](pd::Store& s) { s.set_int("User_level", 2147483647); }, 1000, 5, 50, "Maltese",
         "store: \"User_level\" holds the integer 2147483647; limited to 50"},
        {"level -1", [](pd::Store& s) { s.set_int("User_level", -1); }, 1000, 5, 1, "Maltese",
         "store: \"User_level\" holds the integer -1; limited to 1"},
        {"level 999999", [](pd::Store& s) { s.set_int("User_level", 999999); }, 1000, 5, 50, "Maltese",
         "limited to 50"},
        {"golds INT64_MAX", [](pd::Store& s) { s.set_string("Golds", "9223372036854775807"); }, kMaxGolds, 5, 1,
         "Maltese", nullptr},
        {"golds past 64 bits", [](pd::Store& s) { s.set_string("Golds", "99999999999999999999"); }, kMaxGolds, 5, 1,
         "Maltese", "store: \"Golds\" holds the text \"99999999999999999999\""},
        {"golds negative", [](pd::Store& s) { s.set_string("Golds", "-500"); }, 0, 5, 1, "Maltese",
         "store: \"Golds\" holds the text \"-500\" (4 bytes); limited to 0"},
        {"golds INT64_MIN", [](pd::Store& s) { s.set_string("Golds", "-9223372036854775808"); }, 0, 5, 1, "Maltese",
         "limited to 0"},
        {"diamonds negative", [](pd::Store& s) { s.set_int("Diamonds", -7); }, 1000, 0, 1, "Maltese",
         "store: \"Diamonds\" holds the integer -7; limited to 0"},
        {"golds as an integer", [](pd::Store& s) { s.set_int("Golds", 4321); }, 4321, 5, 1, "Maltese",
         "store: \"Golds\" holds the integer 4321; read as 4321"},
        {"golds as an integer past 32 bits", nothing, 5000000000, 5, 1, "Maltese",
         "store: \"Golds\" holds the integer 5000000000; read as 5000000000",
         "INSERT INTO kv VALUES('Golds', 5000000000)"},
        {"golds as the integer INT64_MAX", nothing, kMaxGolds, 5, 1, "Maltese", "read as 9223372036854775807",
         "INSERT INTO kv VALUES('Golds', 9223372036854775807)"},
        {"golds as a negative integer", nothing, 0, 5, 1, "Maltese",
         "store: \"Golds\" holds the integer -5000000000; limited to 0", "INSERT INTO kv VALUES('Golds', -5000000000)"},
        {"diamonds and level as text",
         [](pd::Store& s) {
             s.set_string("Diamonds", "42");
             s.set_string("User_level", "7");
         },
         1000, 42, 7, "Maltese", "store: \"User_level\" holds the text \"7\" (1 bytes); read as 7"},
        {"words where numbers belong",
         [](pd::Store& s) {
             s.set_string("User_level", "max");
             s.set_string("Golds", "12abc");
         },
         1000, 5, 1, "Maltese", "store: \"User_level\" holds the text \"max\" (3 bytes); not a whole number; using 1"},
        {"breed by number", [](pd::Store& s) { s.set_int("Breed", 1); }, 1000, 5, 1, "Beagle",
         "store: \"Breed\" holds the integer 1; read as Beagle"},
        {"no such breed",
         [](pd::Store& s) {
             s.set_string("Breed", "Poodle");
             s.set_int("User_level", 50);
         },
         1000, 5, 50, "Maltese", "store: \"Breed\" holds the text \"Poodle\""},
    };
    for (const Case& c : cases) {
        const Played p = play(c.fill, 3, /*stage=*/true, "", c.sql);
        ASSERT_FALSE(p.report.is_discarded()) << c.what;
        const json& player = p.report["player"];
        EXPECT_EQ(player["golds"].get<std::int64_t>(), c.golds) << c.what;
        EXPECT_EQ(player["diamonds"].get<std::int64_t>(), c.diamonds) << c.what;
        EXPECT_EQ(player["user_level"].get<std::int64_t>(), c.level) << c.what;
        EXPECT_EQ(player["breed"], c.breed) << c.what;
        // the upgrade panel's figure and the run's own both come from the level as loaded
        const std::int64_t hp = 500 + 40 * c.level;
        EXPECT_EQ(player["max_hp"].get<std::int64_t>(), hp) << c.what;
        EXPECT_EQ(p.report["run"]["max_health"].get<std::int64_t>(), hp) << c.what;
        EXPECT_LE(p.report["run"]["health"].get<std::int64_t>(), 2500) << c.what;
        if (c.logged) {
            EXPECT_NE(p.log.find(c.logged), std::string::npos) << c.what << "\n" << p.log;
        }
    }
}

TEST(TamperedSave, TheCountersShowTheTopCountNeverANegativeOne) {
    const Played p = play(
        [](pd::Store& s) {
            s.set_string("Golds", "9223372036854775807");
            s.set_int("Diamonds", 2147483647);
        },
        400, /*stage=*/false);
    EXPECT_EQ(p.report["scene"], "Game");
    EXPECT_EQ(ui_text(p.ui, "TopBar/Bar/Golds"), "9,223,372,036,854,775,807");
    EXPECT_EQ(ui_text(p.ui, "TopBar/Bar/Diamonds"), "2,147,483,647");
}

TEST(TamperedSave, HostileNamesStayBoundedLiteralAndValidInTheReport) {
    struct Case {
        const char* what;
        std::string stored;
        std::string shown;  ///< on the lobby's badge, after UpperFirst
    };
    const std::string R = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"mark-up", "<size=400>rex", "<size=400>re"},
        // the expected texts begin as strings: GCC 12 misreports a literal joined in front (its bug 105651)
        {"20,000 characters", std::string(20000, 'w'), std::string("W") + std::string(11, 'w')},
        {"control characters", "Re\x01x\x1B[2J", std::string("Re") + R + "x" + R + "[2j"},
        {"a surrogate", "Rex\xED\xA0\x80", std::string("Rex") + R + R + R},
        {"invalid UTF-8", "\xFF\xFEgo", R + R + "go"},
    };
    for (const Case& c : cases) {
        const Played p = play([&](pd::Store& s) { s.set_string("Dog_name", c.stored); }, 400, /*stage=*/false);
        ASSERT_TRUE(pd::utf8::valid(p.raw)) << c.what;
        ASSERT_FALSE(p.report.is_discarded()) << c.what;
        const std::string name = p.report["player"]["dog_name"];
        EXPECT_LE(pd::utf8::length(name), 12) << c.what;
        EXPECT_EQ(ui_text(p.ui, "Lobby/Badge/Name"), c.shown) << c.what;
        EXPECT_NE(p.log.find("store: \"Dog_name\" holds the text"), std::string::npos) << c.what;
    }
}

// A name stored as a number (by hand, or by another tool) is still a name: its digits, as long as a typed one.
TEST(TamperedSave, ANumericNameIsHeldToTheLengthOfATypedOne) {
    const Played p = play([](pd::Store&) {}, 400, /*stage=*/false, "",
                          "INSERT OR REPLACE INTO kv(key, value) VALUES('Dog_name', -9223372036854775807)");
    EXPECT_EQ(p.report["player"]["dog_name"], "-92233720368");
    EXPECT_EQ(ui_text(p.ui, "Lobby/Badge/Name"), "-92233720368");
    EXPECT_NE(p.log.find("store: \"Dog_name\" holds the integer"), std::string::npos) << p.log;
}

// The player renames the dog through the dialog, as on a phone: the popup opens empty, the name
// is held to 12 characters and the badge shows its tags as letters.
TEST(TamperedSave, ANameTypedWithMarkUpIsShownAsTyped) {
    const Played p = play([](pd::Store&) {}, 420, /*stage=*/false,
                          "at 400 tap Lobby/Badge/Rename\n"
                          "at 403 tap Lobby/NameDialog/Body/Field\n"
                          "at 405 text \"<size=400>sir barksalot the third\"\n"
                          "at 407 tap Lobby/NameDialog/Body/Ok\n");
    EXPECT_EQ(p.report["player"]["dog_name"], "<size=400>si");
    EXPECT_EQ(ui_text(p.ui, "Lobby/Badge/Name"), "<size=400>si");
}

}  // namespace
