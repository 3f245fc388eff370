#pragma once
// Runs a piece of a store test in a child process, so that it can end the way a player's game ends (killed at
// once, with nothing closed) or run with other rights than the test's, and hands back what went wrong.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace pd::test {

/// What the child found: "" when every check held. `killed` is true when it ended by SIGKILL, as
/// `kill_self()` ends it.
struct ChildResult {
    std::string failures;
    bool killed = false;
    bool exited = false;
};

/// Runs `body` in a child; body writes what failed through the `fail` callback it is given.
inline ChildResult run_in_child(const std::function<void(const std::function<void(const std::string&)>& fail,
                                                         const std::function<void()>& kill_self)>& body) {
    int fds[2];
    ChildResult result;
    if (pipe(fds) != 0) {
        result.failures = "no pipe";
        return result;
    }
    const pid_t child = fork();
    if (child < 0) {
        result.failures = "no fork";
        return result;
    }
    if (child == 0) {
        close(fds[0]);
        const int out = fds[1];
        auto fail = [out](const std::string& what) {
            const std::string line = what + "\n";
            if (write(out, line.data(), line.size()) < 0) _exit(3);
        };
        auto kill_self = [] { ::kill(getpid(), SIGKILL); };
        body(fail, kill_self);
        _exit(0);
    }
    close(fds[1]);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.failures.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    result.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

}  // namespace pd::test
