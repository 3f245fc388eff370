// The headless game is deterministic for a seed: the same scene, seed and script give the
// same report; another seed, where randomness matters (the course blocks drawn, damage and
// healing amounts), gives another.
#include "app/Headless.h"

namespace {

using headless::TempDir;

/// Runs the game headless on a fresh save and returns its report.
std::string run(const TempDir& dir, const std::string& name, int seed, const std::string& script) {
    return headless::run(dir, name, "--stage 1 --autopilot --frames 1500 --seed " + std::to_string(seed), script);
}

TEST(Determinism, SameSeedAndScriptGiveTheSameReportAnotherSeedAnother) {
    TempDir dir;
    // a pause and a resume in the middle, so the script's timing is part of what must repeat
    const std::string script =
        "at 600 key escape\nat 700 key escape\nat 900 report " + (dir.path / "mid.json").string() + "\n";
    const std::string a = run(dir, "a", 7, script);
    const std::string b = run(dir, "b", 7, script);
    const std::string c = run(dir, "c", 8, script);
    ASSERT_FALSE(a.empty());
    ASSERT_NE(a.find("\"run\""), std::string::npos) << "the report covers the run";
    EXPECT_EQ(a, b);
    // the seed itself is in the report: compare what the run did
    auto run_part = [](const std::string& r) { return r.substr(r.find("\"run\"")); };
    EXPECT_NE(run_part(a), run_part(c));
}

}  // namespace
