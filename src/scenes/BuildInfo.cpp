/*
 * Returns the version as a string literal, which callers must not free.
 */
#include "scenes/BuildInfo.h"

const char* pawdash_version() { return "0.1.0"; }
