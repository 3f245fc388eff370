#pragma once
// The scene tunables of assets/data/game.json (the splash's wait, the golds packs, the counters' pace).
#include "platform/DataFile.h"

/// The game's data file, read once (an unreadable file reads as empty and every value takes its default).
const pd::DataFile& game_data();
