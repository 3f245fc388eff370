#pragma once
// The game's balance values: damage and healing ranges, health, the hawk, prices, the level cap,
// the advert reward and the score per pickup. Written once when the first Data object wakes;
// zero (and the breed records empty) before that.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/ExecutionOrder.h"
#include "core/GameEnums.h"
#include "platform/Numbers.h"
#include "platform/Object.h"

namespace pd {
class Localisation;
}

/// One dog breed: its display name in the language of the moment Data was created (or the player last
/// chose), and its price.
struct theDog {
    breedList dogBreed = breedList::Maltese;
    std::string MultiLanName;
    /// Diamonds; 0 for the breed every player owns.
    int cost_diamond = 0;
};

class Data final : public pd::Component {
public:
    static constexpr int execution_order = order::Data;
    static inline pd::Ref<Data> Instance;

    // A min/max pair is a whole number drawn from min up to but not including max,
    // except the advert reward, whose max can be paid.
    static inline int min_obstacle_damage = 0;
    static inline int max_obstacle_damage = 0;
    static inline int min_food_heal = 0;
    static inline int max_food_heal = 0;
    /// Golds per course coin.
    static inline int put_coin_amount = 0;
    /// Health lost per tick of the drain during a run.
    static inline int decrease_hp = 0;
    /// Maximum health is basic_hp + user_level * level_per_HP.
    static inline int basic_hp = 0;
    /// Player setting (loaded and saved by Game): the jump key on the left side of the screen.
    static inline bool jump_key_left = true;
    static inline int eagle_hp = 0;
    static inline int min_boomerang_damage = 0;
    static inline int max_boomerang_damage = 0;
    static inline int min_eagle_damage = 0;
    static inline int max_eagle_damage = 0;
    static inline int min_mouse_damage = 0;
    static inline int max_mouse_damage = 0;
    static inline int initial_boomerang_count = 0;
    static inline theDog Maltese;
    static inline theDog Beagle;
    /// Diamonds to unlock the third stage.
    static inline int stage_c_cost_diamond = 0;
    static inline int max_level = 0;
    /// Golds per level.
    static inline int cost_of_level_up = 0;
    static inline int level_per_HP = 0;
    static inline int watch_ad_reward_diamond_min = 0;
    static inline int watch_ad_reward_diamond_max = 0;
    static inline int food_score = 0;
    static inline int coin_score = 0;

    /// The dog's maximum health at a level: basic_hp + level * level_per_HP, worked out in 64 bits
    /// and held within what a health count can carry, so a hand-edited level cannot wrap it.
    static int32_t max_hp(int64_t level) {
        return pd::num::to_int32_sat(pd::num::add_sat(basic_hp, pd::num::mul_sat(level, level_per_HP)));
    }

    void awake() override;
    void on_destroy() override;
    /// The breeds' display names again, in the current language (the player chose another one).
    static void name_breeds(const pd::Localisation& loc);

private:
    void set_value();
};
