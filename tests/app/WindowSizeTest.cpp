// The windowed game on a real X server with no window manager (a private Xvfb): whatever turns the
// window full screen and back (F11, Alt+Enter) or resizes it from outside, the size the game lays
// itself out for is the size the X server gives its window. With no window manager nobody acts on a
// full-screen request, so the game must size the window itself, and a layout taken from SDL's idea
// of the window instead of the server's would be laid out for a screen the player does not see.
#include <gtest/gtest.h>

#ifdef PAWDASH_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/StoreTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return {};
}

std::string read_text(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A process of our own, ended (TERM, then KILL) and reaped when it goes out of scope.
struct Child {
    pid_t pid = -1;
    ~Child() { stop(); }
    bool running() {
        if (pid <= 0) return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0) return true;
        pid = -1;
        return false;
    }
    void stop() {
        if (!running()) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 200 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (running()) kill(pid, SIGKILL);
        if (pid > 0) waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

/// Starts `argv` with this process's environment, less WAYLAND_DISPLAY and with `env` in place of
/// what it names, its output in `log` (when given). `keep_fd` stays open in the child (Xvfb's
/// -displayfd). Everything is made before the fork: the child only opens, closes and executes.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log,
            int keep_fd = -1) {
    std::vector<std::string> vars = env;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        const std::string name = var.substr(0, var.find('=') + 1);
        bool replaced = name == "WAYLAND_DISPLAY=";
        for (const std::string& mine : env) replaced = replaced || mine.rfind(name, 0) == 0;
        if (!replaced) vars.push_back(var);
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    const char* out_path = log.empty() ? "/dev/null" : log.c_str();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int out = open(out_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keep_fd) close(fd);
    execve(args[0], args.data(), envp.data());
    _exit(127);
}

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
};

/// The game's window as the X server has it: its top-level window (a child of the root, there being
/// no window manager to frame it) that is on screen and carries the game's process id.
std::optional<Geometry> server_geometry(Display* x, pid_t game, Window* found = nullptr) {
    const Window root = DefaultRootWindow(x);
    Window root_back = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, root, &root_back, &parent, &children, &count)) return std::nullopt;
    const Atom pid_atom = XInternAtom(x, "_NET_WM_PID", False);
    std::optional<Geometry> g;
    for (unsigned i = 0; i < count && !g; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable) continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data && items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == game) {
            g = Geometry{a.x, a.y, a.width, a.height};
            if (found) *found = children[i];
        }
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return g;
}

class WindowSize : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string xvfb = find_program("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian's xvfb): no X server to run the window on";
        // Xvfb picks a free display itself and writes its number to the pipe; local connections only
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server_.pid = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0",
                             std::to_string(kDisplayW) + "x" + std::to_string(kDisplayH) + "x24"},
                            {}, "", fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb gave no display number";
        display_ = ":" + number;
        x_ = XOpenDisplay(display_.c_str());
        ASSERT_NE(x_, nullptr) << "cannot open the X display " << display_;
    }
    void TearDown() override {
        game_.stop();
        if (x_) XCloseDisplay(x_);
        server_.stop();
    }

    static constexpr int kDisplayW = 1600, kDisplayH = 900;
    Child server_, game_;
    std::string display_;
    Display* x_ = nullptr;
};

TEST_F(WindowSize, TheLayoutFollowsTheServersWindowWithNoWindowManager) {
    pd::test::TempDir dir;
    // a state every 150 frames (2.5 s): 20 frames for the window to settle, a dump, and the rest
    // for this test to read the server's window before the next key, even on a machine that stalls
    std::ofstream(dir.file("script.txt")) << "at 20 dump-ui " << dir.file("0.json") << "\n"
                                          << "at 30 key f11\nat 50 dump-ui " << dir.file("1.json") << "\n"
                                          << "at 180 key f11\nat 200 dump-ui " << dir.file("2.json") << "\n"
                                          << "at 330 key alt+enter\nat 350 dump-ui " << dir.file("3.json") << "\n"
                                          << "at 480 key alt+enter\nat 500 dump-ui " << dir.file("4.json") << "\n"
                                          << "at 650 dump-ui " << dir.file("5.json") << "\nat 651 quit\n";
    const std::string log = dir.file("game.log");
    game_.pid = spawn({PAWDASH_BINARY, "--size", "1024x768", "--renderer", "software", "--save-dir", dir.path(),
                       "--script", dir.file("script.txt")},
                      {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}, log);
    ASSERT_GT(game_.pid, 0);

    struct Step {
        const char* what;
        int w, h;  // what the server should give the window (and so the layout)
    } steps[] = {
        {"at the start", 1024, 768},          {"after F11", kDisplayW, kDisplayH},
        {"after F11 again", 1024, 768},       {"after Alt+Enter", kDisplayW, kDisplayH},
        {"after Alt+Enter again", 1024, 768}, {"resized from outside to 800x600", 800, 600},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(steps[i].what);
        // the dump is written while the game runs on: wait for it whole
        nlohmann::json dump;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        const std::string file = dir.file(std::to_string(i) + ".json");
        while (Clock::now() < deadline) {
            dump = nlohmann::json::parse(read_text(file), nullptr, false);
            if (!dump.is_discarded() && dump.contains("screen")) break;
            ASSERT_TRUE(game_.running()) << "the game stopped early:\n" << read_text(log);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(dump.is_discarded()) << "no " << file << ":\n" << read_text(log);
        Window window = 0;
        const std::optional<Geometry> g = server_geometry(x_, game_.pid, &window);
        ASSERT_TRUE(g) << "the X server shows no window of the game";
        auto size = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
        const std::string layout = size(dump["screen"]["w"].get<int>(), dump["screen"]["h"].get<int>());
        EXPECT_EQ(layout, size(g->w, g->h)) << "the game's layout against the window the X server has";
        EXPECT_EQ(size(g->w, g->h), size(steps[i].w, steps[i].h)) << "the window the X server has";
        if (steps[i].w == kDisplayW) {  // full screen covers the display from its corner
            EXPECT_EQ(g->x, 0);
            EXPECT_EQ(g->y, 0);
        }
        // what a window manager would do, here from another client: size the window
        if (i == 4) {
            XResizeWindow(x_, window, 800, 600);
            XSync(x_, False);
        }
    }
    for (int i = 0; i < 2000 && game_.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(game_.running()) << "the game did not quit at the script's end";
}

}  // namespace

#endif
