// The language a player picks in the settings is the game's from then on: at once, and from the
// first frame of the next start; a start with --language shows that language instead, for that
// start only, and keeps the player's choice.
#include <nlohmann/json.hpp>

#include "app/Headless.h"

namespace {

using headless::TempDir;

nlohmann::json read_json(const headless::fs::path& p) {
    nlohmann::json j = nlohmann::json::parse(headless::slurp(p), nullptr, false);
    EXPECT_TRUE(j.is_object()) << p << " was written";
    return j.is_object() ? j : nlohmann::json::object();
}

/// What the dump says the object at `path` reads.
std::string text_at(const nlohmann::json& dump, const std::string& path) {
    for (const auto& e : dump.value("ui", nlohmann::json::array()))
        if (e.value("path", "") == path) return e.value("text", "");
    return "(not on screen)";
}

std::string term(const char* language, const char* key) {
    return read_json(headless::fs::path(PAWDASH_ASSETS_DIR) / "lang" / (std::string(language) + ".json"))
        .value(key, "");
}

TEST(LanguageChoiceJourney, TheChoiceIsShownAtOnceAndFromTheNextStartAndTheCommandLineBeatsIt) {
    TempDir dir;
    const auto at = [&dir](const char* name) { return (dir.path / name).string(); };
    const std::string skip_en = term("English", "label_tap_to_skip"), skip_ko = term("Korean", "label_tap_to_skip");
    const std::string play_ko = term("Korean", "label_play");
    ASSERT_NE(skip_en, skip_ko);

    // an English start; the player picks 한국어
    headless::run(dir, "lang", "--language English",
                  "at 5 touch 10 10\n"
                  "at 100 tap TopBar/Bar/Settings\n"
                  "at 110 tap Canvas_common/Settings/Body/LanguageKorean\n"
                  "at 112 report " +
                      at("chosen.json") + "\nat 112 dump-ui " + at("chosen-ui.json") + "\nat 113 quit\n");
    const nlohmann::json chosen = read_json(at("chosen.json")), chosen_ui = read_json(at("chosen-ui.json"));
    EXPECT_EQ(chosen["player"].value("language", ""), "Korean");
    EXPECT_EQ(chosen["player"].value("language_shown", ""), "Korean");
    EXPECT_EQ(text_at(chosen_ui, "Lobby/PlayButton"), play_ko) << "the lobby behind the panel changed at once";

    // a start on the same save: what its first frame reads, and the player's language in the lobby
    struct Start {
        std::string skip_hint, chosen, shown;
    };
    const auto restart = [&](const std::string& flags) {
        headless::run(dir, "lang", flags,
                      "at 0 dump-ui " + at("start-ui.json") + "\nat 5 touch 10 10\nat 100 report " + at("start.json") +
                          "\nat 101 quit\n");
        const nlohmann::json report = read_json(at("start.json"));
        return Start{text_at(read_json(at("start-ui.json")), "Canvas/SkipHint"), report["player"].value("language", ""),
                     report["player"].value("language_shown", "")};
    };
    // the next start: Korean from its first frame
    const Start next = restart("");
    EXPECT_EQ(next.skip_hint, skip_ko);
    EXPECT_EQ(next.chosen, "Korean");
    EXPECT_EQ(next.shown, "Korean");
    // --language beats the choice for its start, and the choice stays
    const Start flag = restart("--language English");
    EXPECT_EQ(flag.skip_hint, skip_en);
    EXPECT_EQ(flag.chosen, "Korean");
    EXPECT_EQ(flag.shown, "English");

    // "System" follows the device again (here the command line stands in for it)
    headless::run(dir, "lang", "--language Korean",
                  "at 5 touch 10 10\n"
                  "at 100 tap TopBar/Bar/Settings\n"
                  "at 110 tap Canvas_common/Settings/Body/LanguageEnglish\n"
                  "at 120 tap Canvas_common/Settings/Body/LanguageSystem\n"
                  "at 122 report " +
                      at("system.json") + "\nat 123 quit\n");
    const nlohmann::json system = read_json(at("system.json"));
    EXPECT_EQ(system["player"].value("language", ""), "System");
    EXPECT_EQ(system["player"].value("language_shown", ""), "Korean");
}

}  // namespace
