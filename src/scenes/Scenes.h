#pragma once
// The game's scenes, registered by name: "Logo" (the splash), "Game" (the lobby) and "Play" (a run).
namespace pd {
class World;
class Object;
}  // namespace pd

/// Registers "Logo" and "Game".
void register_game_scenes(pd::World& world);
/// Registers "Play".
void register_play_scene(pd::World& world);
/// Registers every scene.
void register_all_scenes(pd::World& world);

/// The splash alone (part of register_game_scenes).
void register_logo_scene(pd::World& world);

/// Before the game's keeper exists (the first scenes of a start), the player's language is put in
/// force (the one the command line names, else the one chosen in the settings, else the device's),
/// so the labels are built in it from the first frame.
void use_players_language_before_the_game(pd::World& world);

/// The top bar both scenes show: the gold and diamond counters (SlidingNumber), the settings and
/// golds shop buttons and the container the run's flying coins travel in (top_btns). Returns its canvas.
pd::Object& build_top_bar(pd::World& world);
