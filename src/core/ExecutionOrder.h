#pragma once
// The order in which the engine runs the hooks of the game's classes (lower first; the same
// order for awake, start, the physics step and the frame). Start-up depends on it:
// - Sound exists before Game loads the saved state into it;
// - Game sets the language before Data fetches the breed names in it;
// - Data's values and Game's loaded state are there before anyone reads them;
// - the achievement records are built before the lobby counts waiting rewards or a run adds to them;
// - the top bar's counters exist before anything changes a count;
// - Play's set-up runs before the health bar and the results counters read from it.
namespace order {
inline constexpr int Sound = -500;
inline constexpr int Game = -450;
inline constexpr int Data = -420;
inline constexpr int Achievement = -350;
inline constexpr int Achievement_display = -300;
inline constexpr int Canvas_common = -250;
inline constexpr int Admob = -200;
inline constexpr int PlacementAds = -190;
inline constexpr int AdvertScreen = -180;
inline constexpr int SlidingNumber = -150;
inline constexpr int top_btns = -100;
inline constexpr int Lobby = -60;
// the camera's distance to the dog follows the screen's shape before Play places the camera
inline constexpr int camera_fit = -55;
inline constexpr int Play = -50;
inline constexpr int Dog = -40;
inline constexpr int HealthUI = 0;
inline constexpr int GameResults_SlidingNumber = 10;
inline constexpr int Default = 0;
}  // namespace order
