// A fourth stage made of data alone: a course folder, its pictures, a row in the stage table and
// its name in each language, in a copy of the assets. The stage panel shows its card, locked at
// its price; once bought, its Play button starts a run of it, and --stage 4 goes straight there.
// The run plays the stage's own course with its own tune and keeps its best score under its key.
#include <string>

#include "app/Headless.h"
#include "platform/DataFile.h"
#include "platform/Store.h"

namespace {

namespace fs = std::filesystem;
using headless::TempDir;

/// Replaces the first `from` in the file with `to`.
void patch(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = headless::slurp(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    text.replace(at, from.size(), to);
    std::ofstream(file) << text;
}

/// The game's assets with a fourth stage added: stage 3's course blocks and stage 1's pictures
/// copied under new names, a row in data/stages.json, the stage's name in both languages.
fs::path assets_with_a_fourth_stage(const TempDir& dir) {
    const fs::path assets = dir.path / "assets";
    fs::copy(PAWDASH_ASSETS_DIR, assets, fs::copy_options::recursive);
    fs::copy(assets / "courses" / "stage3", assets / "courses" / "meadow", fs::copy_options::recursive);
    fs::copy(assets / "art" / "stage1", assets / "art" / "meadow", fs::copy_options::recursive);
    patch(assets / "data" / "stages.json", R"("price": 30
    })",
          R"("price": 30
    },
    {
      "course": "courses/meadow",
      "art": "meadow",
      "sky": {"object": "sky_meadow", "picture": "sky.svg"},
      "layers": [
        {"object": "meadow_far", "picture": "far.svg", "size": [40, 8], "y": -4.2, "draw": "far", "repeat": true, "scroll": "far", "card": [800, 160]}
      ],
      "music": "lobby_bgm.wav",
      "best_score_key": "Best_score_meadow",
      "name_term": "label_stage4_name",
      "lock": "Unlock_stage_meadow",
      "price": 3
    })");
    patch(assets / "lang" / "English.json", "{", "{\n  \"label_stage4_name\": \"Green Meadow\",");
    patch(assets / "lang" / "Korean.json", "{", "{\n  \"label_stage4_name\": \"초록 들판\",");
    return assets;
}

std::string run_on(const fs::path& assets, const TempDir& dir, const std::string& name, const std::string& flags,
                   const std::string& script) {
    ::setenv("PAWDASH_ASSETS_DIR", assets.c_str(), 1);
    const std::string report = headless::run(dir, name, flags, script);
    ::unsetenv("PAWDASH_ASSETS_DIR");
    return report;
}

void expect_a_cleared_run_of_the_fourth_stage(const TempDir& dir, const std::string& name) {
    const pd::DataFile end = pd::DataFile::parse(headless::slurp(dir.path / (name + ".json")));
    ASSERT_TRUE(end.loaded()) << name;
    EXPECT_EQ(end.get_string("scene", ""), "Play");
    EXPECT_EQ(end.get_int("run.stage", 0), 4);
    EXPECT_TRUE(end.get_bool("run.isFinish", false)) << "the autopilot clears the copied course";
    EXPECT_EQ(end.get_string("sound.music", ""), "lobby_bgm.wav") << "the stage's own tune";
    for (const char* clear : {"stage_a_clear", "stage_b_clear", "stage_c_clear"})
        EXPECT_EQ(end.get_int(std::string("achievements.") + clear + ".current_value", -1), 0)
            << "the fourth stage names no clear achievement";
    const std::string log = headless::slurp(dir.path / (name + ".log"));
    for (const char* trouble : {"course:", "stages:", "missing term", "no stage"})
        EXPECT_EQ(log.find(trouble), std::string::npos) << trouble << " in the log of " << name;
    auto store = pd::open_sqlite_store((dir.path / (name + "-save")).string());
    EXPECT_GT(store->get_int("Best_score_meadow", 0), 0) << "the best score is kept under the stage's key";
    EXPECT_EQ(store->get_int("Best_score_stage3", 0), 0);
}

TEST(StageFromData, AFourthStageAddedAsDataIsPlayedFromTheStagePanelAndFromTheCommandLine) {
    TempDir dir;
    const fs::path assets = assets_with_a_fourth_stage(dir);
    const auto at = [&dir](const char* file) { return (dir.path / file).string(); };

    // the player opens the stage panel, finds the fourth card locked, buys it and taps its Play button
    // (at the top level, so that the autopilot clears the third stage's blocks it plays on)
    run_on(assets, dir, "panel", "--autopilot --level 50 --seed 3",
           "at 5 touch 10 10\n"
           "at 100 tap Lobby/PlayButton\n"
           "at 110 dump-ui " +
               at("locked-ui.txt") +
               "\n"
               "at 120 tap Canvas_common/Playgame/Body/Stage4/Unlock\n"
               "at 130 tap Canvas_common/Qna/Body/Ok\n"
               "at 140 tap Canvas_common/Confirm/Body/Ok\n"
               "at 150 dump-ui " +
               at("open-ui.txt") +
               "\n"
               "at 160 tap Canvas_common/Playgame/Body/Stage4/Play\n");
    const std::string locked = headless::slurp(dir.path / "locked-ui.txt"),
                      open = headless::slurp(dir.path / "open-ui.txt");
    EXPECT_NE(locked.find("\"Green Meadow\""), std::string::npos) << "the card is named by the stage's term";
    EXPECT_NE(locked.find("Playgame/Body/Stage4/Unlock/Cost\""), std::string::npos) << locked;
    EXPECT_EQ(locked.find("Playgame/Body/Stage4/Play\""), std::string::npos) << "locked: no Play yet";
    EXPECT_EQ(locked.find("Playgame/Body/Stage4/Count\""), std::string::npos) << "no achievement counts its clears";
    EXPECT_NE(locked.find("Playgame/Body/Stage3/Count\""), std::string::npos);
    EXPECT_NE(open.find("Playgame/Body/Stage4/Play\""), std::string::npos) << open;
    EXPECT_EQ(open.find("Playgame/Body/Stage4/Unlock\""), std::string::npos) << "bought: no Unlock";
    expect_a_cleared_run_of_the_fourth_stage(dir, "panel");
    auto save = pd::open_sqlite_store((dir.path / "panel-save").string());
    EXPECT_EQ(save->get_int("Unlock_stage_meadow", 0), 1);
    EXPECT_EQ(save->get_int("Diamonds", 0), 2) << "5 diamonds, less the price of 3";
    EXPECT_EQ(save->get_int("Unlock_stage_c", 0), 0) << "the third stage stays locked";
    save.reset();

    // --stage 4 is a stage now, and goes straight into its run
    run_on(assets, dir, "flag", "--stage 4 --autopilot --level 50 --seed 3", "");
    expect_a_cleared_run_of_the_fourth_stage(dir, "flag");
}

}  // namespace
