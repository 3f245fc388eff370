// A player with a game pad and nothing else: the virtual pad skips the splash, walks the lobby to
// stage 1, plays it (jump, double jump, throw, pause, resume), comes back through the results and
// buys a level, each button reached by moving the ring and pressing A.
#include <vector>

#include <nlohmann/json.hpp>
#include "app/Headless.h"

namespace {

using headless::TempDir;

/// One step of the journey: a pad button pressed on a frame and let go a few frames later.
struct Press {
    int frame;
    const char* button;
    int held = 1;
};

std::string pad_script(const std::vector<Press>& presses) {
    std::string s;
    for (const Press& p : presses) {
        s += "at " + std::to_string(p.frame) + " pad " + p.button + "\n";
        s += "at " + std::to_string(p.frame + p.held) + " pad-release " + p.button + "\n";
    }
    return s;
}

TEST(PadJourney, PlaysStageOneAndBuysALevelWithThePadAlone) {
    TempDir dir;
    const auto at = [&dir](const char* name) { return (dir.path / name).string(); };
    std::string script = pad_script({
        {5, "a"},              // past the splash
        {110, "a"},            // the ring is on Play: the stage panel
        {130, "a"},            // the ring starts on the first stage's Play
        {200, "a", 6},         // a jump, held a moment
        {215, "a", 5},         // again in the air
        {260, "b"},            // a throw
        {300, "start"},        // pause
        {320, "a"},            // the ring is on Resume
        {1100, "a"},           // the results: the ring is on "Go to lobby"
        {1200, "left"},        // from Play to Shop
        {1210, "stick-left"},  // and on to Upgrade, with the stick this time
        {1230, "a"},           // the upgrade panel: the ring is on its level-up button
        {1260, "a"},           // the question: the ring is on OK
        {1290, "a"},
    });
    script += "at 130 report " + at("lobby.json") + "\n";
    script += "at 205 report " + at("jump.json") + "\n";
    script += "at 218 report " + at("double.json") + "\n";
    script += "at 262 report " + at("throw.json") + "\n";
    script += "at 310 report " + at("paused.json") + "\n";
    script += "at 310 dump-ui " + at("paused-ui.json") + "\n";
    script += "at 322 report " + at("counting.json") + "\n";
    script += "at 520 report " + at("resumed.json") + "\n";
    script += "at 1225 report " + at("before.json") + "\n";
    script += "at 1245 dump-ui " + at("upgrade-ui.json") + "\n";
    script += "at 1300 report " + at("bought.json") + "\n";
    script += "at 1301 quit\n";
    headless::run(dir, "pad", "--size 1920x1080", script);

    const auto report = [&](const char* name) {
        const nlohmann::json j = nlohmann::json::parse(headless::slurp(dir.path / name), nullptr, false);
        EXPECT_TRUE(j.is_object()) << name << " was written";
        return j.is_object() ? j : nlohmann::json::object();
    };
    const nlohmann::json lobby = report("lobby.json"), jump = report("jump.json"), twice = report("double.json"),
                         thrown = report("throw.json"), paused = report("paused.json"),
                         counting = report("counting.json"), resumed = report("resumed.json"),
                         before = report("before.json"), bought = report("bought.json");
    EXPECT_EQ(lobby.value("scene", ""), "Game");
    EXPECT_EQ(jump.value("scene", ""), "Play") << "the stage panel's first Play started the run";
    EXPECT_EQ(jump["player"].value("current_stage", 0), 1);
    EXPECT_EQ(jump["run"].value("jump_count", -1), 1);
    EXPECT_EQ(twice["run"].value("jump_count", -1), 2);
    EXPECT_EQ(thrown["run"].value("boomerang_count", -1), twice["run"].value("boomerang_count", -1) - 1);
    EXPECT_TRUE(paused["run"].value("isPause", false));
    EXPECT_EQ(paused.value("time_scale", -1.0), 0.0);
    // the ring stands round the pause window's Resume, which is where A pressed
    const nlohmann::json ui = nlohmann::json::parse(headless::slurp(dir.path / "paused-ui.json"), nullptr, false);
    auto rect_of = [&ui](const std::string& path) {
        for (const auto& e : ui.value("ui", nlohmann::json::array()))
            if (e.value("path", "") == path) return e;
        return nlohmann::json::object();
    };
    EXPECT_EQ(ui.value("focused", ""), "PlayCanvas/resumeWindow/Body/Resume");
    const nlohmann::json ring = rect_of("Focus/Ring"), resume = rect_of("PlayCanvas/resumeWindow/Body/Resume");
    ASSERT_TRUE(ring.contains("x") && resume.contains("x")) << "the ring and Resume are on screen";
    EXPECT_LT(ring["x"].get<double>(), resume["x"].get<double>());
    EXPECT_LT(ring["y"].get<double>(), resume["y"].get<double>());
    EXPECT_GT(ring["x"].get<double>() + ring["w"].get<double>(), resume["x"].get<double>() + resume["w"].get<double>());
    EXPECT_GT(ring["y"].get<double>() + ring["h"].get<double>(), resume["y"].get<double>() + resume["h"].get<double>());
    EXPECT_EQ(counting.value("time_scale", -1.0), 0.0) << "A pressed Resume: the countdown runs";
    EXPECT_EQ(resumed.value("time_scale", -1.0), 1.0);
    EXPECT_FALSE(resumed["run"].value("isPause", true));

    EXPECT_EQ(before.value("scene", ""), "Game");
    const nlohmann::json upgrade = nlohmann::json::parse(headless::slurp(dir.path / "upgrade-ui.json"), nullptr, false);
    EXPECT_EQ(upgrade.value("focused", ""), "Canvas_common/Upgrade/Body/LevelUp");
    EXPECT_EQ(bought["player"].value("user_level", 0), 2);
    EXPECT_EQ(bought["player"].value("golds", 0), before["player"].value("golds", 0) - 500);
    EXPECT_FALSE(bought["panels"].value("Qna", true));
}

}  // namespace
