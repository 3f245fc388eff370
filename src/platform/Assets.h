#pragma once
// Where the game's data lives: the source assets (pictures, data, languages, courses) and the
// clips the build renders. Each can be moved with an environment variable (PAWDASH_ASSETS_DIR,
// PAWDASH_GENERATED_DIR), which the tests use to play from a copied assets folder.
#include <string>

namespace pd {

/// The folder the synthesiser renders clips into.
std::string generated_audio_dir();
/// The source assets folder (pictures, data, languages, courses).
std::string assets_dir();

}  // namespace pd
