/*
 * Reads and writes scores and hint flags as plain integers in the store it is handed, holding no
 * state of its own.
 */
#include "core/Records.h"

#include <algorithm>

#include "core/Stages.h"
#include "platform/Log.h"
#include "platform/Store.h"

namespace records {

namespace {
bool valid_stage(int stage) { return stages::find(stage) != nullptr; }
}  // namespace

std::string best_score_key(int stage) {
    const stages::Stage* s = stages::find(stage);
    // A number outside the table still gets a key of the usual form.
    return s ? s->best_score_key : "Best_score_stage" + std::to_string(stage);
}

int best_score(const pd::Store& store, int stage) {
    if (!valid_stage(stage)) return 0;
    // A negative stored value reads as 0.
    return std::max(0, store.get_int(best_score_key(stage), 0));
}

bool offer_score(pd::Store& store, int stage, int score) {
    if (!valid_stage(stage)) {
        pd::log::warning("records: no stage " + std::to_string(stage) + " to keep a score for");
        return false;
    }
    // With a best of 120, 120 is refused and 121 is saved; a first score of 0 is not written.
    if (score <= best_score(store, stage)) return false;
    store.set_int(best_score_key(stage), score);
    return true;
}

const char* hint_key(Hint hint) { return hint == Hint::jump ? "Hint_jump_shown" : "Hint_throw_shown"; }

bool hint_shown(const pd::Store& store, Hint hint) { return store.get_int(hint_key(hint), 0) == 1; }

void set_hint_shown(pd::Store& store, Hint hint) { store.set_int(hint_key(hint), 1); }

}  // namespace records
