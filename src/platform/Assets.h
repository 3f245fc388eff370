#pragma once
// Where the game's data lives: the assets (pictures, data, languages, courses), the clips the
// build renders and the third-party notices. An installed game (bin/pawdash beside share/pawdash/)
// reads them relative to its own executable, from any working folder and after the tree is moved;
// a build in a checkout reads the source assets and the build's own clips and notices. Each can
// be moved with an environment variable (PAWDASH_ASSETS_DIR, PAWDASH_GENERATED_DIR,
// PAWDASH_NOTICES), which wins over both and which the tests use to play from a copied folder.
#include <string>

namespace pd {

/// The folder of rendered clips (the synthesiser's output in a build, share/pawdash/audio installed).
std::string generated_audio_dir();
/// The assets folder (pictures, data, languages, courses).
std::string assets_dir();
/// The third-party notices of this build: share/doc/pawdash/NOTICES installed, the build's own
/// NOTICES in a checkout.
std::string notices_file();
/// The installed data folder (share/pawdash) beside the running executable, or "" when the game
/// does not run from an installed tree.
std::string installed_data_dir();

}  // namespace pd
