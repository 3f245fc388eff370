// Ending the game with SIGTERM or SIGINT (a desktop closing it, Ctrl-C) goes through its loop, so what was set
// is on disk before the process ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/StoreTestSupport.h"
#include "platform/store/SqliteStore.h"

namespace {

TEST(SaveOnSignal, WhatWasSetIsOnDiskWhenTheGameEnds) {
    pd::log::set_echo(false);
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        pd::test::TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // --level is saved at start; the run would go on for minutes
            execl(PAWDASH_BINARY, PAWDASH_BINARY, "--headless", "--save-dir", dir.path().c_str(), "--level", "7",
                  "--frames", "100000000", static_cast<char*>(nullptr));
            _exit(127);
        }
        // the signal comes as soon as the save exists, before or while the writer commits
        for (int waited_ms = 0; waited_ms < 10000 && !std::filesystem::exists(dir.file("save.db")); ++waited_ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(child, sig);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "the game ended through its loop, not by the signal";
        auto store = pd::open_sqlite_store(dir.path());
        EXPECT_EQ(store->get_int("User_level", 1), 7);
        EXPECT_TRUE(pd::sqlite_integrity_ok(dir.path()));
    }
}

}  // namespace
