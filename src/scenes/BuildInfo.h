#pragma once
/// The game's version (the project's version in CMakeLists.txt), shown by --version, in the About
/// panel and written into reports.
const char* pawdash_version();
/// The commit a build from a git checkout was made from (12 hex digits), or "" for other builds.
const char* pawdash_commit();
/// The version as the player reads it: "0.1.0", or "0.1.0 (1a2b3c4d5e6f)" when built from a checkout.
const char* pawdash_version_text();
