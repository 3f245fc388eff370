// The autopilot plays through the input layer alone: on a course laid out by the test it jumps
// the pits and obstacles ahead and throws at a mouse in the way; it keeps its plan on an empty
// road yet plans again for what appears or sets off after the plan was made; and the game's own
// stage 1, played headless on a fresh save, ends at the flag with its golds saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "autopilot/Autopilot.h"
#include "run/RunWorld.h"

namespace fs = std::filesystem;

namespace {

class AutopilotRun : public RunWorld {
protected:
    Autopilot& pilot() { return *world.find("Autopilot")->get_component<Autopilot>(); }
    /// A run with the autopilot at the keys; the start block leads into the test's block.
    void run_with_autopilot(const BlockMap& course) {
        load_run(1);
        use_course(flat("S"), {course}, flat("E").end_flag(30).end_destroy(40));
        play().getEagleTime_block = 0;
        play().total_block = 3;
        attach_autopilot(world);
        begin();
    }
    void jumps_mover_without_boomerangs(const char* kind, float x, float dx, float seconds);
};

TEST_F(AutopilotRun, JumpsThePitsAndObstaclesAheadWithTheJumpKey) {
    BlockMap course("pits");
    course.floor(-12, 10).basement(10, 13).floor(13, 28).obstacle(21).basement(28, 31).floor(31, 53).obstacle(41).begin(
        47);
    run_with_autopilot(course);
    const int start_health = play().health;
    ASSERT_TRUE(run_until([&] { return play().isFinish || play().isGameOver; }, 60 * 40));
    EXPECT_TRUE(play().isFinish) << "health " << play().health;
    EXPECT_GT(pilot().jumps, 0);
    const double seconds = run_time();
    EXPECT_GE(play().health, start_health - 15 * static_cast<int>(seconds + 1)) << "nothing hurt the dog";
    EXPECT_EQ(achievement(Achievement_ID::collide_with_obstacle), 0);
}

TEST_F(AutopilotRun, ThrowsAtAMouseComingDownTheRoad) {
    BlockMap course("mouse");
    course.floor(-12, 53).mover("mouse", 20, -8, 3).begin(47);
    run_with_autopilot(course);
    const int boomerangs = play().boomerang_count;
    ASSERT_TRUE(run_until([&] { return play().current_block >= 2 || play().isGameOver; }, 60 * 20));
    EXPECT_GT(pilot().throws, 0);
    EXPECT_LT(play().boomerang_count, boomerangs);
    EXPECT_EQ(count_named("mouse"), 0) << "the mouse was killed";
}

/// The first object under `root` with the tag, or nullptr.
pd::Object* tagged(pd::Object* root, const std::string& tag) {
    if (root->tag() == tag) return root;
    for (pd::Object* c : root->children())
        if (pd::Object* t = tagged(c, tag)) return t;
    return nullptr;
}

TEST_F(AutopilotRun, KeepsItsPlanOnAnEmptyRoadAndPlansAgainForAnObstaclePutInTheWay) {
    // an empty road: the plan made for it holds; then, right after a plan, an obstacle is put a
    // second ahead of the dog, well inside what that plan looked at: it must plan again and jump
    BlockMap course("late");
    course.floor(-12, 53).obstacle(5).begin(47);
    run_with_autopilot(course);
    pd::Object* cone = tagged(play().blocks.get(), "Obstacle");
    ASSERT_NE(cone, nullptr);
    cone->set_active(false);
    const float speed = static_cast<float>(play().moveSpeed);
    run_for(2);
    int plans = pilot().plans;
    const int jumps = pilot().jumps;
    const float from = dog().position().x;
    run_for(1.2);
    EXPECT_LE(pilot().plans - plans, 2) << "an empty road needs no new plan every few frames";
    EXPECT_EQ(pilot().jumps, jumps);
    plans = pilot().plans;
    ASSERT_TRUE(run_until([&] { return pilot().plans > plans; }, 60 * 3));
    ASSERT_GT(dog().position().x, from);
    const pd::Vec3 at = cone->position();
    cone->set_position({dog().position().x + speed, at.y, at.z});
    cone->set_active(true);
    const float cone_x = cone->position().x;
    ASSERT_TRUE(run_until([&] { return dog().position().x > cone_x + 2 || play().isGameOver; }, 60 * 5));
    EXPECT_GT(pilot().jumps, jumps);
    EXPECT_EQ(achievement(Achievement_ID::collide_with_obstacle), 0);
}

// With no boomerang left, what sets off toward the dog once it comes into view (after the plans
// for the road before it were made) is jumped.
void AutopilotRun::jumps_mover_without_boomerangs(const char* kind, float x, float dx, float seconds) {
    BlockMap course(kind);
    course.floor(-12, 53).mover(kind, x, dx, seconds).begin(47);
    run_with_autopilot(course);
    play().boomerang_count = 0;
    bool hurt = false;
    ASSERT_TRUE(run_until(
        [&] {
            hurt = hurt || play().isSlow;
            return play().current_block >= 2 || play().isGameOver;
        },
        60 * 20));
    EXPECT_GT(pilot().jumps, 0);
    EXPECT_EQ(pilot().throws, 0);
    EXPECT_FALSE(hurt) << kind << " reached the dog";
}

TEST_F(AutopilotRun, WithNoBoomerangLeftJumpsAMouseThatSetsOffTowardTheDog) {
    jumps_mover_without_boomerangs("mouse", 30, -12, 3);
}

TEST_F(AutopilotRun, JumpsAFastCarThatSetsOffTowardTheDog) { jumps_mover_without_boomerangs("car", 50, -48, 2); }

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("pawdash-autopilot-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

/// The number after "key": in the report's JSON text, or -1.
long long number_after(const std::string& json, const std::string& key, size_t from = 0) {
    const size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos) return -1;
    return std::atoll(json.c_str() + at + key.size() + 3);
}

/// The report of a headless run of stage 1 played by the autopilot with these extra flags.
std::string autopilot_report(const TempDir& dir, const std::string& flags = "") {
    const fs::path report = dir.path / "r.json";
    const std::string cmd = std::string(PAWDASH_BINARY) + " --headless --stage 1 --autopilot " + flags +
                            " --save-dir " + dir.path.string() + " --report " + report.string() + " > " +
                            (dir.path / "log.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream f(report);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(AutopilotGame, ClearsStageOneOnAFreshSaveAndKeepsItsGolds) {
    TempDir dir;
    const std::string json = autopilot_report(dir);
    ASSERT_NE(json.find("\"run\""), std::string::npos);
    const size_t run = json.find("\"run\"");
    EXPECT_NE(json.find("\"isFinish\": true", run), std::string::npos) << json;
    EXPECT_NE(json.find("\"finish\": true", run), std::string::npos) << "the finish banner is up";
    EXPECT_NE(json.find("\"gameResult\": true", run), std::string::npos);
    const long long got = number_after(json, "gotGolds", run);
    EXPECT_GT(got, 0);
    EXPECT_EQ(number_after(json, "golds"), 1000 + got) << "every coin paid on arrival, nothing more";
    const size_t clear = json.find("\"stage_a_clear\"");
    EXPECT_EQ(number_after(json, "current_value", clear), 1);
}

// Runs that were lost by waiting: on frames shorter than a physics step the plan to jump a step
// or two later won frame after frame, each time a step later, until the dog had slid off the
// floor's end; on uneven frames the press meant for one step came a step off. Each now clears.
TEST(AutopilotGame, ClearsTheRunsWhereWaitingForABetterMomentLetTheDogFall) {
    for (const char* flags :
         {"--frame-rate 144 --seed 1 --size 1830x824", "--frame-rate 144 --frame-jitter 5 --seed 1 --size 1920x1080",
          "--frame-rate 60 --frame-jitter 5 --seed 15 --size 1920x1080"}) {
        SCOPED_TRACE(flags);
        TempDir dir;
        const std::string json = autopilot_report(dir, flags);
        const size_t run = json.find("\"run\"");
        ASSERT_NE(run, std::string::npos);
        EXPECT_NE(json.find("\"isFinish\": true", run), std::string::npos);
    }
}

}  // namespace
