#pragma once
// Runs the real game binary headless on a save of its own, as the automation docs describe, for
// journeys that read the reports a script writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace headless {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("pawdash-run-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

inline std::string slurp(const fs::path& p) {
    std::ifstream f(p);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

/// Runs the game with `flags` and `script` on the save folder `dir/name-save` and returns its final report.
inline std::string run(const TempDir& dir, const std::string& name, const std::string& flags,
                       const std::string& script) {
    const fs::path save = dir.path / (name + "-save");
    fs::create_directories(save);
    const fs::path report = dir.path / (name + ".json");
    const fs::path script_file = dir.path / (name + ".txt");
    std::ofstream(script_file) << script;
    const std::string cmd = std::string(PAWDASH_BINARY) + " --headless " + flags + " --save-dir " + save.string() +
                            " --script " + script_file.string() + " --report " + report.string() + " > " +
                            (dir.path / (name + ".log")).string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    return slurp(report);
}

}  // namespace headless
