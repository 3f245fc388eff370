// The windowed game on SDL's offscreen video and its dummy sound (no display, no sound card): the
// first frame is on the screen before the sound device is opened, and a game whose device does not
// open goes on without sound.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/StoreTestSupport.h"

namespace {

struct Started {
    std::vector<std::string> lines;  // what it printed, its log and its first-frame stamp in order
    int status = -1;
    /// The first line that begins with `start`, or -1.
    int line_of(const std::string& start) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
        return -1;
    }
};

Started start_windowed(const std::string& sound_driver) {
    pd::test::TempDir dir;
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=" + sound_driver +
                            " PAWDASH_FIRST_FRAME_STAMP=1 " + PAWDASH_BINARY +
                            " --frames 5 --size 640x360 --save-dir " + dir.path() + " 2>&1";
    Started s;
    std::FILE* out = popen(cmd.c_str(), "r");
    if (!out) return s;
    char buf[1024];
    while (std::fgets(buf, sizeof buf, out)) {
        std::string line(buf);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        s.lines.push_back(line);
    }
    const int status = pclose(out);
    s.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

TEST(SoundAfterFirstFrame, TheFirstFrameShowsBeforeTheSoundDeviceOpens) {
    const struct {
        const char* driver;
        const char* device_line;  // what the sound device's opening writes
    } cases[] = {
        {"dummy", "audio: the sound device is open"},
        {"no-such-driver", "warning: audio: no sound device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        const Started s = start_windowed(c.driver);
        std::string all;
        for (const std::string& l : s.lines) all += l + "\n";
        SCOPED_TRACE(all);
        EXPECT_EQ(s.status, 0);  // without a device it plays silently
        const int first_frame = s.line_of("first-frame "), device = s.line_of(c.device_line);
        ASSERT_GE(first_frame, 0);
        ASSERT_GE(device, 0);
        EXPECT_LT(first_frame, device);
    }
}

}  // namespace
