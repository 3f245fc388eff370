// Losing the focus or going to the background writes the save at once: a phone's system may end the app any
// moment after. The game runs with a writer that would wait a minute before committing, so only the flush
// can put the level on disk before the kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/StoreTestSupport.h"

namespace {

TEST(LifeCycle, FocusLostAndBackgroundPutTheSaveOnDiskBeforeAKill) {
    pd::log::set_echo(false);
    for (const char* action : {"focus-lost", "background"}) {
        SCOPED_TRACE(action);
        pd::test::TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        pd::test::write_file(dir.file("s.txt"), std::string("at 240 ") + action + "\n");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // --level is set at start and would wait a minute for the writer; the game goes on for minutes
            const std::string script = dir.file("s.txt");
            execl(PAWDASH_BINARY, PAWDASH_BINARY, "--headless", "--save-dir", dir.path().c_str(), "--save-wait",
                  "60000", "--level", "7", "--script", script.c_str(), "--frames", "100000000",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int level = 0;
        while (level != 7 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            level = pd::test::integer_in_file(dir.file("save.db"), "User_level");
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself with status " << status;
        EXPECT_EQ(level, 7) << "the level reached the file while the game ran";
        const auto store = pd::open_sqlite_store(dir.path());
        EXPECT_EQ(store->get_int("User_level", 1), 7);
    }
}

}  // namespace

namespace {

// A cleaner deletes save.db while the game runs; at the next focus change (the flush of the focus lost, or of
// the focus gained when the deletion comes after it) the game writes the whole save again at once, so a kill
// after that loses nothing and the next start needs no backup.
TEST(LifeCycle, ASaveDeletedWhileTheGameRunsIsWrittenAgainAtTheNextFocusChange) {
    pd::log::set_echo(false);
    pd::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    {
        auto store = pd::open_sqlite_store(dir.path());
        store->set_string("Golds", "4321");
        store->refresh_backup(true);  // an older backup: restoring it would lose the level
    }
    // the focus lost early, then gained and lost again and again: headless frames run as fast as the machine
    // goes, so whenever the deletion comes, a focus change follows it soon, however loaded the machine
    std::string script = "at 240 focus-lost\n";
    for (int frame = 50000, n = 0; frame <= 50000000; frame += 50000, ++n)
        script += "at " + std::to_string(frame) + (n % 2 == 0 ? " focus-gained\n" : " focus-lost\n");
    pd::test::write_file(dir.file("s.txt"), script);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string script = dir.file("s.txt"), log = dir.file("game.log");
        if (!freopen(log.c_str(), "w", stderr)) _exit(126);
        // only the flushes write: the writer would wait a minute
        execl(PAWDASH_BINARY, PAWDASH_BINARY, "--headless", "--save-dir", dir.path().c_str(), "--save-wait", "60000",
              "--level", "7", "--script", script.c_str(), "--frames", "100000000", static_cast<char*>(nullptr));
        _exit(127);
    }
    // what the last look saw: a look again could meet the game holding the file for a moment (a read then
    // fails), which is no sign that the save went
    auto wait_for = [](const auto& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    const std::string save = dir.file("save.db");
    EXPECT_TRUE(wait_for([&] { return pd::test::integer_in_file(save, "User_level") == 7; }));
    std::filesystem::remove(save);  // while the player is away
    const bool back = wait_for([&] { return pd::test::integer_in_file(save, "User_level") == 7; });
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself with status " << status;
    EXPECT_TRUE(back) << "the save never came back";
    const std::string log = pd::test::read_file(dir.file("game.log"));
    EXPECT_NE(log.find("save.db was deleted; writing the whole save to a new"), std::string::npos) << log;

    const auto store = pd::open_sqlite_store(dir.path());
    EXPECT_EQ(store->get_int("User_level", 1), 7);
    EXPECT_EQ(store->get_string("Golds", "1000"), "4321");
    EXPECT_TRUE(store->take_notices().empty()) << "a whole save, not the backup, at the next start";
}

}  // namespace
