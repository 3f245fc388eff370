#pragma once
// A SQLite file layer that can cut the power: it passes everything to the platform's own, remembering what each
// write replaced until the file is synced. cut() then undoes the unsynced writes (all of them, or, torn, a
// random half of their sectors, as a disk that wrote some of them before the power went) and ends the process
// at once, so the files are left as a machine that lost its power would leave them.
#include <cstdint>

namespace pd::test {

/// The layer's name, registered on the first call.
const char* power_cut_vfs();
/// Undoes what was written since each file's last sync (every write, or with `torn` each 512-byte sector of
/// them by a coin toss seeded with `seed`) and ends the process with SIGKILL. Never returns.
[[noreturn]] void cut_power(bool torn, std::uint32_t seed);

}  // namespace pd::test
