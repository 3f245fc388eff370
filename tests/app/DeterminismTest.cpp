// The headless game is deterministic for a seed: the same scene, seed and script give the
// same report; another seed, where randomness matters (the course blocks drawn, damage and
// healing amounts), gives another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("pawdash-det-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string slurp(const fs::path& p) {
    std::ifstream f(p);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

/// Runs the game headless on a fresh save and returns its report.
std::string run(const TempDir& dir, const std::string& name, int seed, const std::string& script) {
    const fs::path save = dir.path / (name + "-save");
    fs::create_directories(save);
    const fs::path report = dir.path / (name + ".json");
    const fs::path script_file = dir.path / (name + ".txt");
    std::ofstream(script_file) << script;
    const std::string cmd = std::string(PAWDASH_BINARY) + " --headless --stage 1 --autopilot --frames 1500 --seed " +
                            std::to_string(seed) + " --save-dir " + save.string() + " --script " + script_file.string() +
                            " --report " + report.string() + " > " + (dir.path / (name + ".log")).string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    return slurp(report);
}

TEST(Determinism, SameSeedAndScriptGiveTheSameReportAnotherSeedAnother) {
    TempDir dir;
    // a pause and a resume in the middle, so the script's timing is part of what must repeat
    const std::string script = "at 600 key escape\nat 700 key escape\nat 900 report " + (dir.path / "mid.json").string() + "\n";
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
