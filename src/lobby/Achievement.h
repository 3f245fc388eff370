#pragma once
// The achievements (lobby/AchievementRows.h): counts of obstacle hits, clears of each stage and
// hawks killed, each paying a reward at five thresholds. Both numbers of every record are kept in the store.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ExecutionOrder.h"
#include "lobby/AchievementRows.h"
#include "platform/Object.h"

/// One achievement record.
struct Achievement_list {
    Achievement_ID ID = Achievement_ID::collide_with_obstacle;
    /// Thresholds, strictly ascending.
    std::vector<int> reward_at_list;
    RewardList rewardType = RewardList::Gold;
    /// Reward paid at each threshold, same order.
    std::vector<int> reward_list;
    /// Display name in the language of the moment the records were built.
    std::string name;
    /// Events counted so far.
    int current_value = 0;
    /// Threshold of the last reward collected, 0 when none (a threshold, not an index).
    int already_got_reward_value = 0;
};

class Achievement final : public pd::Component {
public:
    static constexpr int execution_order = order::Achievement;
    static inline pd::Ref<Achievement> Instance;

// One record per row of PD_ACHIEVEMENTS: collider_with_obstacle, stage_a_clear, ... kill_hawk.
#define PD_ACHIEVEMENT_RECORD_(id, record, ...) Achievement_list record;
    PD_ACHIEVEMENTS(PD_ACHIEVEMENT_RECORD_)
#undef PD_ACHIEVEMENT_RECORD_

    void awake() override;
    void on_destroy() override;

    /// Adds to the count of an achievement and saves it.
    void achievement_add(Achievement_ID achievement_id, int addValue);
    /// Records the tier with threshold reward_at as collected, saves it and plays "coin".
    void achievement_reward_get(Achievement_ID achievement_id, int reward_at);
    /// Logs which reward the collect button hands out; nothing else.
    void get_reward(Achievement_ID ID, int value);
    /// The names in the current language, when it changed since they were last looked up.
    void refresh_names();
    /// Tiers waiting to be collected over all records.
    int check_new_achievement_reward_all() const;
    /// The record of ID (an empty record for a number outside the enumeration).
    Achievement_list& return_achievement_list(Achievement_ID ID);
    /// The term of the achievement's name, "" for a number outside the enumeration.
    static const char* name_term(Achievement_ID ID);
    static std::string get_current_value_key_ID(Achievement_ID ID);
    static std::string get_already_got_reward_value_key_ID(Achievement_ID ID);

private:
    int check_new_achievement_reward(Achievement_ID achievement_ID) const;
    const Achievement_list* record(Achievement_ID ID) const;
    Achievement_list* record(Achievement_ID ID);
    void build_records();
    Achievement_list empty_;
    uint64_t names_generation_ = 0;
    int report_id_ = 0;
};
