#pragma once
// Makes files and folders read-only and writable again for real, in a child process, the strongest way it
// may: root ignores file modes, so as root it uses a read-only bind mount in a private mount namespace
// (unshare) where the machine allows one, else drops to the user "nobody" and uses file modes; anyone else
// uses file modes. PAWDASH_READONLY_WAY=modes forces the second way where mounts would work.
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace pd::test {

inline constexpr uid_t kNobody = 65534;

class ReadOnlySwitch final {
public:
    enum class Way { Mount, Nobody, Modes };

    // In the child, before anything else: takes its way and, for Nobody, drops root's rights.
    ReadOnlySwitch() {
        const char* forced = std::getenv("PAWDASH_READONLY_WAY");  // "modes": test the fallback where mounts work
        const bool mounts_allowed = !forced || std::string(forced) != "modes";
        if (geteuid() != 0) {
            way_ = Way::Modes;
        } else if (mounts_allowed && unshare(CLONE_NEWNS) == 0 &&
                   mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) {
            way_ = Way::Mount;
        } else {
            way_ = Way::Nobody;
            // the folder was given to nobody before the fork
            ok_ = setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
        }
    }

    bool ok() const { return ok_; }
    Way way() const { return way_; }

    bool set(const std::string& path, bool read_only) {
        if (way_ != Way::Mount) {
            const bool folder = std::filesystem::is_directory(path);
            const mode_t mode = read_only ? (folder ? 0555 : 0444) : (folder ? 0755 : 0644);
            return chmod(path.c_str(), mode) == 0;
        }
        if (bound_.insert(path).second && mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        const unsigned long flags = MS_REMOUNT | MS_BIND | (read_only ? MS_RDONLY : 0);
        return mount(nullptr, path.c_str(), nullptr, flags, nullptr) == 0;
    }

private:
    Way way_ = Way::Modes;
    bool ok_ = true;
    std::set<std::string> bound_;
};

inline const char* way_name(ReadOnlySwitch::Way w) {
    switch (w) {
        case ReadOnlySwitch::Way::Mount: return "a read-only bind mount";
        case ReadOnlySwitch::Way::Nobody: return "file modes as nobody";
        case ReadOnlySwitch::Way::Modes: return "file modes";
    }
    return "?";
}

}  // namespace pd::test
