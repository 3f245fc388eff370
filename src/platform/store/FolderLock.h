#pragma once
// The lock on the save folder that says which copy of the game owns it. Held for the store's whole life;
// the system lets it go when the process ends, however it ends.
#include <filesystem>

namespace pd::store {

class FolderLock final {
public:
    enum class State { Held, HeldElsewhere, Unavailable };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { release(); }

    /// Tries for up to `wait_ms`.
    State take(const std::filesystem::path& file, int wait_ms);
    bool held() const { return held_; }

private:
    void release();

    int fd_ = -1;
    bool held_ = false;
};

}  // namespace pd::store
