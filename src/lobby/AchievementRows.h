#pragma once
// The achievements, one row each: its name (the store keys and the report say it), the record of
// Achievement that holds it, what it pays in, the term of its name, the five thresholds and the
// reward paid at each. A new achievement is a row here, its name in each language file and the
// line of the game that counts it (Achievement::achievement_add).
#include "core/EnumNames.h"

#define PD_ACHIEVEMENTS(X)                                                                                 \
    X(collide_with_obstacle, collider_with_obstacle, Gold, "Collide_with_obstacles", (5, 10, 30, 50, 100), \
      (500, 500, 2000, 2000, 5000))                                                                        \
    X(stage_a_clear, stage_a_clear, Diamond, "Stage1_clear", (5, 10, 15, 20, 25), (20, 20, 20, 20, 20))    \
    X(stage_b_clear, stage_b_clear, Diamond, "Stage2_clear", (5, 10, 15, 20, 25), (20, 20, 20, 20, 20))    \
    X(stage_c_clear, stage_c_clear, Diamond, "Stage3_clear", (5, 10, 15, 20, 25), (20, 20, 20, 20, 20))    \
    X(kill_hawk, kill_hawk, Gold, "Kill_hawk", (5, 10, 15, 25, 50), (750, 750, 750, 1500, 3750))

PD_ENUM(Achievement_ID, PD_ACHIEVEMENTS);

#define PD_REWARD_LIST(X) X(Gold) X(Diamond)
PD_ENUM(RewardList, PD_REWARD_LIST);
