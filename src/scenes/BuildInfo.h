#pragma once
/// The game's version, shown by --version and written into reports.
const char* pawdash_version();
