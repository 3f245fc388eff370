// The same run at any frame rate: stage 1 played in frames of 1/20, 1/30, 1/60 and 1/144 s, or in
// uneven frames like a browser's, covers the same ground a second, jumps as high, drains as much
// health a second and meets the hawk's first swoop at the same moment; and the autopilot clears
// the real stage 1 at each of those rates, even frames or uneven.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunWorld.h"
#include "app/HeadlessFrames.h"

namespace fs = std::filesystem;

namespace {

/// What a player meets in a run, measured on the run's own clock.
struct Figures {
    double distance_per_second = 0;
    double jump_apex = 0;  // above the ground the dog ran on
    double health_per_second = 0;
    double first_swoop = 0;  // seconds from the hawk's appearance
};

/// One run of its own for each rate: a fresh world, set up and torn down around the measuring.
class RunAtRate final : public RunWorld {
public:
    static Figures measure_at(int rate, int jitter_ms = 0) {
        RunAtRate run;
        run.SetUp();
        const Figures f = run.measure(rate, jitter_ms);
        run.TearDown();
        return f;
    }
    void TestBody() override {}

private:
    HeadlessFrames frames{60, 0, 1};

    void tick() { frame(frames.next()); }
    // (frames are counted too, so a frozen clock cannot hold a test up)
    void run_until_time(double seconds) {
        for (int i = 0; i < 20000 && run_time() < seconds - 1e-6; ++i) tick();
    }
    template <class Done>
    bool tick_until(Done done, double max_seconds) {
        const double end = run_time() + max_seconds;
        for (int i = 0; i < 20000 && !done() && run_time() < end; ++i) tick();
        return done();
    }

    Figures measure(int rate, int jitter_ms) {
        frames = HeadlessFrames(rate, jitter_ms, 7);
        load_run(1);
        use_course(flat("S"), {flat("A"), flat("B"), flat("C"), flat("D")}, flat("E").end_flag(30).end_destroy(40));
        play().getEagleTime_block = 0;
        play().total_block = 50;
        run_start = world.time().scaled_time;
        tick();
        Figures f;

        // health drains on its own clock from the start; the dog settles on the ground first
        run_until_time(1.0);
        const int health_at_1 = play().health;
        const double x0 = dog().position().x, t0 = run_time();
        run_until_time(4.0);
        f.distance_per_second = (dog().position().x - x0) / (run_time() - t0);

        // one press of the jump key: the highest point the dog's body reaches
        const double ground_y = dog().position().y;
        EXPECT_TRUE(world.ui().press(*play().jumpKeyObject));
        tick();
        world.ui().release(*play().jumpKeyObject);
        double top = ground_y;
        tick_until(
            [&] {
                top = std::max(top, static_cast<double>(dog().position().y));
                return play().jump_count == 0 && run_time() > 4.3;
            },
            3.0);
        f.jump_apex = top - ground_y;

        run_until_time(6.0);
        f.health_per_second = (health_at_1 - play().health) / (run_time() - 1.0);

        // the hawk comes with the next block and swoops 2 to 4 seconds after it shows
        play().getEagleTime_block = play().current_block + 1;
        EXPECT_TRUE(tick_until([&] { return play().appearedEagle; }, 10.0));
        const double appeared = run_time();
        EXPECT_TRUE(tick_until([&] { return play().eagleAttack; }, 6.0));
        f.first_swoop = run_time() - appeared;
        std::printf("%d fps (jitter %d ms): %.4f units/s, apex %.4f, %.3f health/s, swoop %.4f s\n", rate, jitter_ms,
                    f.distance_per_second, f.jump_apex, f.health_per_second, f.first_swoop);
        return f;
    }
};

TEST(FrameRate, StageOnePlaysTheSameAt20To144FramesASecond) {
    const Figures at60 = RunAtRate::measure_at(60);
    ASSERT_GT(at60.distance_per_second, 1);
    ASSERT_GT(at60.jump_apex, 0.5);
    ASSERT_GT(at60.health_per_second, 1);
    ASSERT_GE(at60.first_swoop, 2.0 - 1.0 / 60);
    // even frames at each rate, then uneven ones around 1/60 s with a long one now and then
    struct Rate {
        int rate, jitter_ms;
    };
    for (const Rate r : {Rate{20, 0}, Rate{30, 0}, Rate{144, 0}, Rate{60, 5}, Rate{30, 8}}) {
        const int rate = r.rate;
        SCOPED_TRACE("at " + std::to_string(rate) + " frames a second, jitter " + std::to_string(r.jitter_ms) + " ms");
        const Figures f = RunAtRate::measure_at(rate, r.jitter_ms);
        auto within = [](double v, double ref, double tolerance) { return std::fabs(v - ref) <= tolerance; };
        EXPECT_PRED3(within, f.distance_per_second, at60.distance_per_second, 0.01 * at60.distance_per_second);
        EXPECT_PRED3(within, f.jump_apex, at60.jump_apex, 0.01 * at60.jump_apex);
        EXPECT_PRED3(within, f.health_per_second, at60.health_per_second, 0.01 * at60.health_per_second);
        // a wait can only end on a frame: the swoop shows on the first frame after its moment (and
        // the hawk itself on a frame), so it may come up to the longest frame late
        const double longest = (r.jitter_ms > 0 ? 4.0 : 1.0) / rate;
        EXPECT_PRED3(within, f.first_swoop, at60.first_swoop, std::max(0.01 * at60.first_swoop, longest));
    }
}

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("pawdash-rates-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// At 20 a second a frame is longer than two physics steps, and uneven frames (a browser's) come
// early, late or three at once: the autopilot presses and throws on the frame before a chance
// slips by, so it clears the stage whatever frames it is given. The screen's shape changes what
// comes into view when, and so the run: the phone's (the browser test's drawing buffer) is played too.
TEST(FrameRateGame, TheAutopilotClearsStageOneAt20To144FramesASecondAndInUnevenFrames) {
    struct Run {
        int rate, jitter_ms, seed;
        const char* size = "1280x720";
    };
    const Run runs[] = {
        {20, 0, 1},
        {20, 0, 2},
        {30, 0, 1},
        {30, 0, 2},
        {60, 0, 1},
        {60, 0, 2},
        {144, 0, 1},
        {144, 0, 2},
        {20, 5, 3},
        {30, 5, 3},
        {60, 5, 3},
        {60, 8, 4},
        {144, 5, 3},
        {60, 0, 1, "1830x824"},
        {60, 5, 1, "1830x824"},
    };
    for (const Run& r : runs) {
        const std::string how = "--frame-rate " + std::to_string(r.rate) + " --frame-jitter " +
                                std::to_string(r.jitter_ms) + " --seed " + std::to_string(r.seed) + " --size " + r.size;
        SCOPED_TRACE(how);
        TempDir dir;
        const fs::path report = dir.path / "r.json";
        const std::string cmd = std::string(PAWDASH_BINARY) + " --headless --stage 1 --autopilot " + how +
                                " --save-dir " + dir.path.string() + " --report " + report.string() + " > " +
                                (dir.path / "log.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(report);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string json = ss.str();
        const size_t run = json.find("\"run\"");
        ASSERT_NE(run, std::string::npos) << json;
        EXPECT_NE(json.find("\"isFinish\": true", run), std::string::npos) << json.substr(run, 400);
    }
}

}  // namespace
