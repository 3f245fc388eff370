/*
 * Fills the static balance values and both breed records as the claiming Data object wakes, and
 * holds that object across scene loads. A later change of language rewrites just the breeds'
 * display names, leaving prices alone.
 */
#include "core/Data.h"

#include "core/Stages.h"
#include "core/TermKeys.h"
#include "platform/Localisation.h"
#include "platform/World.h"

void Data::awake() {
    // A Data that fails the claim stops here, so it doesn't write the values again.
    if (!pd::Instance<Data>::claim(Instance, *this)) return;
    object().keep_across_loads();
    set_value();
}

void Data::name_breeds(const pd::Localisation& loc) {
    Maltese.MultiLanName = loc.text(terms::Maltese);
    Beagle.MultiLanName = loc.text(terms::Beagle);
}

void Data::on_destroy() {
    // A duplicate's end must not clear the reference to the holder.
    if (Instance.get() == this) Instance.reset();
}

void Data::set_value() {
    const pd::Localisation& loc = world().localisation();
    Maltese = theDog{breedList::Maltese, loc.text(terms::Maltese), 0};
    Beagle = theDog{breedList::Beagle, loc.text(terms::Beagle), 20};

    min_obstacle_damage = 100;
    max_obstacle_damage = 150;
    min_food_heal = 20;
    max_food_heal = 25;
    put_coin_amount = 45;
    decrease_hp = 15;
    basic_hp = 500;
    eagle_hp = 800;
    min_boomerang_damage = 100;
    max_boomerang_damage = 300;
    min_eagle_damage = 100;
    max_eagle_damage = 200;
    min_mouse_damage = 100;
    max_mouse_damage = 200;
    initial_boomerang_count = 15;
    // the third stage's price is the stage table's
    const stages::Stage* stage_c = stages::locked_by("Unlock_stage_c");
    // 30 stands in when no stage is locked by that key.
    stage_c_cost_diamond = stage_c ? stage_c->price : 30;
    max_level = 50;
    cost_of_level_up = 500;
    // At level 50 max_hp gives 500 + 50 * 40 = 2500.
    level_per_HP = 40;
    watch_ad_reward_diamond_min = 5;
    watch_ad_reward_diamond_max = 9;
    food_score = 5;
    coin_score = 7;
}
