// Journeys through the headless game as a player makes them: the script taps what the UI dump
// lists and reads the reports.
#include "app/Headless.h"
#include "platform/DataFile.h"
#include "platform/Store.h"

namespace {

using headless::TempDir;

// Runs the game binary on a timed script, then checks the JSON reports left in the temporary
// folder. One journey prepares a save through the store and compares three moments of a single
// run; the other runs one script twice for each seed and compares the final reports as text. This
// helper opens a report by file name, so it is called after headless::run has returned and while
// the TempDir still exists.
pd::DataFile report(const TempDir& dir, const std::string& name) {
    return pd::DataFile::load((dir.path / name).string(), "report");
}

TEST(LobbyJourney, CollectingTheObstacleRewardPaysFiveHundredGoldsWhenTheCoinArrives) {
    TempDir dir;
    {
        // a fresh save on which the dog has hit seven obstacles
        const auto save = dir.path / "hits-save";
        // headless::run saves in the run's name plus "-save", so this folder has to match the
        // "hits" passed below; under another name the game would start without the seven hits.
        headless::fs::create_directories(save);
        // The store lives only in this inner block, so it is released before the game process
        // opens the same save.
        auto store = pd::open_sqlite_store(save.string());
        store->set_int("Achievement_current_value_collide_with_obstacle", 7);
    }
    const auto at = [&dir](const char* name) { return (dir.path / name).string(); };
    // The report at 122 comes two frames after the collecting tap, while the coin is still on its
    // way; the one at 400 leaves it 278 frames to land.
    const std::string script =
        "at 5 touch 10 10\n"  // past the splash
        "at 100 tap Lobby/AchievementButton\n"
        "at 110 report " +
        at("open.json") +
        "\n"
        "at 120 tap Canvas_common/Achievement/Body/List/Content/collide_with_obstacle/Button\n"
        "at 122 report " +
        at("flying.json") +
        "\n"
        "at 400 report " +
        at("arrived.json") +
        "\n"
        "at 401 quit\n";
    headless::run(dir, "hits", "--size 1280x720", script);

    const pd::DataFile open = report(dir, "open.json"), flying = report(dir, "flying.json"),
                       arrived = report(dir, "arrived.json");
    ASSERT_TRUE(open.loaded() && flying.loaded() && arrived.loaded());
    EXPECT_NE(headless::slurp(dir.path / "open.json").find("\"Achievement\": true"), std::string::npos)
        << "the list is open";
    EXPECT_EQ(open.get_int("player.golds", -1), 1000);
    EXPECT_EQ(open.get_string("lobby.marker_count", ""), "1");
    // collected: the tier is recorded at once, the golds wait for the coin
    EXPECT_EQ(flying.get_int("achievements.collide_with_obstacle.already_got_reward_value", -1), 5);
    EXPECT_EQ(flying.get_int("player.golds", -1), 1000);
    EXPECT_EQ(flying.get_string("lobby.marker_count", ""), "0") << "the marker followed the list";
    EXPECT_EQ(arrived.get_int("player.golds", -1), 1500);
}

TEST(LobbyJourney, TheSameSeedMeetsTheSameVideosEveryTime) {
    TempDir dir;
    std::string script = "at 5 touch 10 10\n";
    for (int i = 0; i < 3; ++i) {
        // Rounds start at frames 150, 650 and 1150. Each closes its dialog at f + 450, 50 frames
        // before the next round, and the last one closes at 1600, ahead of the quit at 1700.
        const int f = 150 + i * 500;
        script += "at " + std::to_string(f) + " tap Lobby/WatchAdButton\n";
        script += "at " + std::to_string(f + 10) + " tap Canvas_common/Qna/Body/Ok\n";
        script += "at " + std::to_string(f + 100) + " report " +
                  (dir.path / ("mid" + std::to_string(i) + ".json")).string() + "\n";
        script += "at " + std::to_string(f + 450) + " key escape\n";  // the result dialog closes
    }
    script += "at 1700 quit\n";
    for (const int seed : {1, 2, 5}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The names a and b give the two runs separate saves, so the second does not start from
        // the first one's diamonds. Both folders last through all the seeds, so each seed has to
        // run once on each.
        const std::string a = headless::run(dir, "a", "--seed " + std::to_string(seed), script);
        const std::string b = headless::run(dir, "b", "--seed " + std::to_string(seed), script);
        ASSERT_NE(a.find("\"advert\""), std::string::npos);
        EXPECT_EQ(a, b);
        EXPECT_GT(report(dir, "a.json").get_int("player.diamonds", 0), 0);
    }
}

}  // namespace
