/*
 * Keeps one shared copy of the game data and joins both scene registrations.
 */
#include "scenes/Scenes.h"

#include "platform/Assets.h"
#include "scenes/GameData.h"

const pd::DataFile& game_data() {
    // Loaded on the first call; later edits to the file go unseen until restart.
    static const pd::DataFile data = pd::DataFile::load(pd::assets_dir() + "/data/game.json");
    return data;
}

void register_all_scenes(pd::World& world) {
    register_game_scenes(world);
    register_play_scene(world);
}
