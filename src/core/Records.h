#pragma once
// What a player has done beyond the currencies: each stage's best score, and the first-run hints
// already shown. Saved under their own keys beside the player's state, each written at once.
#include <string>

namespace pd {
class Store;
}

namespace records {

/// Store key of a stage's best score, as the stage table names it: "Best_score_stage1".
std::string best_score_key(int stage);
/// The stage's best score, 0 before its first run ends.
int best_score(const pd::Store& store, int stage);
/// Saves `score` as the stage's best when it beats it (a tie is no record); says whether it did.
bool offer_score(pd::Store& store, int stage, int score);

/// The first-run hints, each shown once.
enum class Hint { jump, throw_boomerang };
/// Store key of a hint: "Hint_jump_shown", "Hint_throw_shown".
const char* hint_key(Hint hint);
bool hint_shown(const pd::Store& store, Hint hint);
void set_hint_shown(pd::Store& store, Hint hint);

}  // namespace records
