#include "platform/store/FolderLock.h"

#include <cerrno>
#include <chrono>
#include <thread>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace pd::store {

using Clock = std::chrono::steady_clock;

FolderLock::State FolderLock::take(const std::filesystem::path& file, int wait_ms) {
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    (void)file;
    (void)wait_ms;
    held_ = true;  // one page, one process: nobody to share the folder with
    return State::Held;
#else
    if (held_) return State::Held;
    if (fd_ < 0) fd_ = ::open(file.string().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return State::Unavailable;  // a read-only folder: saving fails later on its own
    const auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return State::Held;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return State::Unavailable;
        if (Clock::now() >= deadline) return State::HeldElsewhere;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
#endif
}

void FolderLock::release() {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
    fd_ = -1;
#endif
    held_ = false;
}

}  // namespace pd::store
