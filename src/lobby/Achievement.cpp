/*
 * Counts events for each achievement, remembers the threshold of the last reward collected and
 * works out how many rewards are waiting. One table, generated from PD_ACHIEVEMENTS, ties an id to
 * its record, name term and thresholds, and lookups go through it. awake fills the records from
 * that table and the store; from then on each change to a number is written to the store at once.
 * Collecting only marks the tier and plays a sound: no currency is paid here.
 */
#include "lobby/Achievement.h"

#include "core/Events.h"
#include "core/Sounds.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/Report.h"
#include "platform/Store.h"
#include "platform/World.h"

namespace {
struct RecordTable {
    Achievement_ID id;
    // A pointer to member, not to a record: the table is shared and constant, and this->* picks
    // the record out of the Achievement at hand.
    Achievement_list Achievement::*record;
    RewardList type;
    const char* term;
    std::vector<int> reward_at;
    std::vector<int> reward;
};

// The lists sit in brackets in each row, since their commas would otherwise split the macro's
// arguments. Placed before "(5, 10)", this macro takes the brackets as its call and leaves 5, 10
// for the braces.
#define PD_ROW_LIST_(...) __VA_ARGS__
#define PD_ACHIEVEMENT_ROW_(id, record, type, term, reward_at, reward) \
    {Achievement_ID::id, &Achievement::record, RewardList::type, term, {PD_ROW_LIST_ reward_at}, {PD_ROW_LIST_ reward}},
const RecordTable kRecords[] = {PD_ACHIEVEMENTS(PD_ACHIEVEMENT_ROW_)};
#undef PD_ACHIEVEMENT_ROW_
#undef PD_ROW_LIST_
// row_of uses the id as an index, so the table must match the enumeration in length and order.
// Both are generated from the same rows, which settles the order.
static_assert(static_cast<int>(std::size(kRecords)) == enum_count<Achievement_ID>());

/// The row of ID, or nothing for a number outside the enumeration.
const RecordTable* row_of(Achievement_ID ID) {
    const auto i = static_cast<size_t>(ID);
    return i < std::size(kRecords) ? &kRecords[i] : nullptr;
}
}  // namespace

void Achievement::awake() {
    if (!pd::Instance<Achievement>::claim(Instance, *this)) return;
    object().keep_across_loads();
    // Built on creation rather than before the first frame: the lobby's start-up and a run's
    // contacts can then never reach a record that is not there yet.
    build_records();
    names_generation_ = world().localisation().generation();
    // The callback holds this, so on_destroy has to remove it before the object goes.
    report_id_ = pd::reporters().add([this](pd::ReportNode& root) {
        pd::ReportNode& a = root["achievements"];
        for (int i = 0; i < enum_count<Achievement_ID>(); ++i) {
            const auto id = static_cast<Achievement_ID>(i);
            const Achievement_list* r = record(id);
            pd::ReportNode& n = a[enum_string(id)];
            n.set("current_value", r->current_value);
            n.set("already_got_reward_value", r->already_got_reward_value);
            n.set("waiting", check_new_achievement_reward(id));
        }
        a.set("waiting_all", check_new_achievement_reward_all());
    });
}

void Achievement::on_destroy() {
    // An object that is not the Instance did not register a report, so it must leave the Instance
    // and the reporter alone.
    if (Instance.get() != this) return;
    pd::reporters().remove(report_id_);
    Instance.reset();
}

void Achievement::refresh_names() {
    const pd::Localisation& loc = world().localisation();
    if (loc.generation() == names_generation_) return;
    names_generation_ = loc.generation();
    for (const RecordTable& row : kRecords) return_achievement_list(row.id).name = loc.text(row.term);
}

void Achievement::build_records() {
    const pd::Store& store = world().store();
    for (const RecordTable& row : kRecords) {
        Achievement_list& r = return_achievement_list(row.id);
        r = Achievement_list{};
        r.ID = row.id;
        r.reward_at_list = row.reward_at;
        r.reward_list = row.reward;
        r.rewardType = row.type;
        r.already_got_reward_value = store.get_int(get_already_got_reward_value_key_ID(row.id), 0);
        r.current_value = store.get_int(get_current_value_key_ID(row.id), 0);
        r.name = world().localisation().text(row.term);
    }
}

const Achievement_list* Achievement::record(Achievement_ID ID) const {
    const RecordTable* row = row_of(ID);
    return row ? &(this->*(row->record)) : nullptr;
}

Achievement_list* Achievement::record(Achievement_ID ID) {
    const RecordTable* row = row_of(ID);
    return row ? &(this->*(row->record)) : nullptr;
}

Achievement_list& Achievement::return_achievement_list(Achievement_ID ID) {
    if (Achievement_list* r = record(ID)) return *r;
    // Cleared on each use, so whatever a caller wrote into the spare record for a bad id does not
    // show up in the next one.
    empty_ = Achievement_list{};
    return empty_;
}

const char* Achievement::name_term(Achievement_ID ID) {
    const RecordTable* row = row_of(ID);
    return row ? row->term : "";
}

std::string Achievement::get_current_value_key_ID(Achievement_ID ID) {
    // The row's name is part of the store key, so renaming a row makes its saved count start again
    // from 0.
    return "Achievement_current_value_" + enum_string(ID);
}

std::string Achievement::get_already_got_reward_value_key_ID(Achievement_ID ID) {
    return "Achievement_already_got_reward_" + enum_string(ID);
}

void Achievement::achievement_add(Achievement_ID achievement_id, int addValue) {
    const Achievement_list* found = record(achievement_id);
    if (!found) return;
    Achievement_list& r = return_achievement_list(achievement_id);
    r.current_value += addValue;
    world().store().set_int(get_current_value_key_ID(achievement_id), r.current_value);
}

void Achievement::achievement_reward_get(Achievement_ID achievement_id, int reward_at) {
    if (!record(achievement_id)) return;
    Achievement_list& r = return_achievement_list(achievement_id);
    r.already_got_reward_value = reward_at;
    world().store().set_int(get_already_got_reward_value_key_ID(achievement_id), r.already_got_reward_value);
    events::play_sound(Sounds::coin);
}

void Achievement::get_reward(Achievement_ID ID, int value) {
    pd::log::info("get reward : " + enum_string(ID) + " - " + std::to_string(value));
}

int Achievement::check_new_achievement_reward(Achievement_ID achievement_ID) const {
    const Achievement_list* r = record(achievement_ID);
    if (!r) return 0;
    int waiting = 0;
    // With thresholds 5, 10, 30, a last collected 5 and a count of 30, both 10 and 30 qualify and
    // the result is 2.
    for (int t : r->reward_at_list)
        if (r->already_got_reward_value < t && t <= r->current_value) ++waiting;
    return waiting;
}

int Achievement::check_new_achievement_reward_all() const {
    int total = 0;
    for (int i = 0; i < enum_count<Achievement_ID>(); ++i)
        total += check_new_achievement_reward(static_cast<Achievement_ID>(i));
    return total;
}
