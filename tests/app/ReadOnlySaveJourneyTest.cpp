// The game on a save folder that can only be read, then can be written again: the lobby shows what the file
// holds (its newest golds only in the log), the player is told once that progress can't be saved, and the
// level set meanwhile reaches the file once the folder is writable, before the game is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/ReadOnlySwitch.h"
#include "platform/Store.h"
#include "platform/StoreChild.h"
#include "platform/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;

size_t count(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST(ReadOnlySaveJourney, TheLobbyShowsTheFileTellsOnceAndSavesOnceItCan) {
    pd::log::set_echo(false);
    pd::test::TempDir save, work;
    ASSERT_FALSE(save.path().empty());
    ASSERT_FALSE(work.path().empty());
    if (geteuid() == 0) {
        ASSERT_EQ(chown(save.path().c_str(), pd::test::kNobody, pd::test::kNobody), 0);
        ASSERT_EQ(chown(work.path().c_str(), pd::test::kNobody, pd::test::kNobody), 0);
    }
    pd::test::write_file(work.file("s.txt"), "at 5 touch 10 10\nat 200 report " + work.file("lobby.json") + "\n");

    const pd::test::ChildResult r = pd::test::run_in_child([&](const auto& fail, const auto&) {
        pd::test::ReadOnlySwitch ro;
        if (!ro.ok()) return fail("cannot drop root's rights");
        // a save whose newest golds are only in its log, left by a game that was killed
        const pd::test::ChildResult player = pd::test::run_in_child([&](const auto& fail_inner, const auto& die) {
            auto store = pd::open_sqlite_store(save.path());
            store->set_string("Golds", "100000000");
            if (!store->flush()) fail_inner("the golds were not acknowledged");
            die();
        });
        if (!player.killed) return fail("making the save: " + player.failures);
        std::error_code ec;
        fs::remove(save.file("save.db-shm"), ec);
        if (!ro.set(save.path(), true)) return fail("cannot make the save folder read-only");

        const pid_t game = fork();
        if (game == 0) {
            const std::string script = work.file("s.txt"), log = work.file("game.log");
            if (!freopen(log.c_str(), "w", stderr)) _exit(126);
            execl(PAWDASH_BINARY, PAWDASH_BINARY, "--headless", "--save-dir", save.path().c_str(), "--level", "5",
                  "--script", script.c_str(), "--frames", "100000000", static_cast<char*>(nullptr));
            _exit(127);
        }
        // what the last look saw (a look again could meet the writer holding the file, and fail)
        auto wait_for = [](int seconds, const auto& done) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            for (;;) {
                if (done()) return true;
                if (std::chrono::steady_clock::now() >= deadline) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        if (!wait_for(20, [&] { return fs::exists(work.file("lobby.json")); })) fail("the lobby never reported");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the writer tries and fails meanwhile
        if (pd::test::integer_in_file(save.file("save.db"), "User_level") == 5)
            fail("the level reached a read-only file");
        if (!ro.set(save.path(), false)) fail("cannot make the save folder writable again");
        // the writer tries again at 0.5 s, doubling up to 8 s
        if (!wait_for(25, [&] { return pd::test::integer_in_file(save.file("save.db"), "User_level") == 5; }))
            fail("the level never reached the file once the folder was writable");
        kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);
        if (!WIFSIGNALED(status)) fail("the game stopped by itself");
    });
    ASSERT_TRUE(r.exited) << r.failures;
    EXPECT_EQ(r.failures, "");

    const nlohmann::json lobby = nlohmann::json::parse(pd::test::read_file(work.file("lobby.json")), nullptr, false);
    ASSERT_FALSE(lobby.is_discarded());
    EXPECT_EQ(lobby["player"]["golds"], 100000000) << "the lobby shows what the file holds, not the backup's";
    const std::string log = pd::test::read_file(work.file("game.log"));
    EXPECT_EQ(count(log, "game: told the player: Progress_cannot_be_saved"), 1u) << log;
    EXPECT_NE(log.find("store: saving again"), std::string::npos) << log;
    const auto store = pd::open_sqlite_store(save.path());
    EXPECT_EQ(store->get_int("User_level", 1), 5);
    EXPECT_EQ(store->get_string("Golds", "1000"), "100000000");
}

}  // namespace
