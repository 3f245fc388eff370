// A player with a game pad and nothing else: the virtual pad skips the splash, walks the lobby to
// stage 1, plays it (jump, double jump, throw, pause, resume), comes back through the results and
// buys a level, each button reached by moving the ring and pressing A; and names the dog on the
// name dialog's letter board.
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

/// Buttons pressed one after another, a few frames apart, from `frame` on; returns the frame after the last.
int pad_steps(std::string& script, int frame, const std::vector<const char*>& buttons) {
    std::vector<Press> presses;
    for (const char* b : buttons) {
        presses.push_back({frame, b});
        frame += 4;
    }
    script += pad_script(presses);
    return frame;
}

std::string focused_in(const headless::TempDir& dir, const char* name) {
    const nlohmann::json j = nlohmann::json::parse(headless::slurp(dir.path / name), nullptr, false);
    return j.is_object() ? j.value("focused", "(none)") : "(not written)";
}

TEST(PadJourney, NamesTheDogOnTheLetterBoardAndTheSaveKeepsTheName) {
    TempDir dir;
    const auto at = [&dir](const char* name) { return (dir.path / name).string(); };
    std::string script;
    int f = pad_steps(script, 5, {"a"});                       // past the splash
    f = pad_steps(script, 100, {"up", "up", "left", "left"});  // from Play to the name badge
    f = pad_steps(script, f, {"a"});                           // the name dialog, the ring on its field
    script += "at " + std::to_string(f + 2) + " dump-ui " + at("dialog.json") + "\n";
    f = pad_steps(script, f + 4, {"a"});  // A on the field: the letter board, the ring on its "a"
    script += "at " + std::to_string(f + 2) + " dump-ui " + at("board.json") + "\n";
    f = pad_steps(script, f + 4, {"down", "right", "right", "right", "right", "right", "right", "right", "a"});  // R
    f = pad_steps(script, f, {"up", "left", "left", "left", "a"});                                               // e
    f = pad_steps(script, f, {"down", "down", "left", "a"});                                                     // x
    f = pad_steps(script, f, {"b", "a"});                                 // B erases the x; typed again
    f = pad_steps(script, f, {"right", "right", "right", "right", "a"});  // space
    f = pad_steps(script, f, {"up", "up", "up", "left", "left", "left", "left", "left", "left", "left", "a"});  // 2
    script += "at " + std::to_string(f + 2) + " dump-ui " + at("typed.json") + "\n";
    f = pad_steps(script, f + 4, {"start"});  // Start confirms
    script += "at " + std::to_string(f + 4) + " report " + at("named.json") + "\n";
    script += "at " + std::to_string(f + 4) + " dump-ui " + at("lobby.json") + "\n";
    script += "at " + std::to_string(f + 5) + " quit\n";
    headless::run(dir, "name", "--size 1920x1080", script);

    EXPECT_EQ(focused_in(dir, "dialog.json"), "Lobby/NameDialog/Body/Field");
    EXPECT_EQ(focused_in(dir, "board.json"), "Lobby/NameDialog/Board/Body/Latin/Key_a");
    const nlohmann::json typed = nlohmann::json::parse(headless::slurp(dir.path / "typed.json"), nullptr, false);
    std::string field, preview;
    for (const auto& e : typed.value("ui", nlohmann::json::array())) {
        if (e.value("path", "") == "Lobby/NameDialog/Body/Field") field = e.value("text", "");
        if (e.value("path", "") == "Lobby/NameDialog/Board/Body/Field/Text") preview = e.value("text", "");
    }
    EXPECT_EQ(field, "Rex 2") << "the board's keys went to the dialog's own field";
    EXPECT_EQ(preview, "Rex 2_") << "the board shows what the field holds";
    const nlohmann::json named = nlohmann::json::parse(headless::slurp(dir.path / "named.json"), nullptr, false);
    ASSERT_TRUE(named.is_object());
    EXPECT_EQ(named["player"].value("dog_name", ""), "Rex 2");
    EXPECT_FALSE(named["panels"].value("nameDogpopup", true)) << "Start confirmed: the dialog is gone";
    bool badge_says_rex = false;
    const nlohmann::json lobby = nlohmann::json::parse(headless::slurp(dir.path / "lobby.json"), nullptr, false);
    for (const auto& e : lobby.value("ui", nlohmann::json::array()))
        if (e.value("path", "") == "Lobby/Badge/Name") badge_says_rex = e.value("text", "") == "Rex 2";
    EXPECT_TRUE(badge_says_rex);

    // the next start reads the name from the save
    const std::string again = headless::run(dir, "name", "--size 1920x1080", pad_script({{5, "a"}}) + "at 100 quit\n");
    const nlohmann::json restarted = nlohmann::json::parse(again, nullptr, false);
    ASSERT_TRUE(restarted.is_object());
    EXPECT_EQ(restarted["player"].value("dog_name", ""), "Rex 2");
}

}  // namespace
