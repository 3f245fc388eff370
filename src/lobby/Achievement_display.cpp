/*
 * Shows the achievements as a list of rows and handles their collect buttons. make_list throws the
 * old rows away and builds one for each record, showing the tier the player is working towards. A
 * button comes alive only when that tier is reached; its click runs collect, which sends off a
 * flying token, has Achievement record the tier and builds the list again. The rows hold no state
 * of their own, so any change to a record shows only after a rebuild.
 */
#include "lobby/Achievement_display.h"

#include <string>
#include <vector>

#include "core/Game.h"
#include "lobby/Achievement.h"
#include "lobby/FlyingToken.h"
#include "lobby/Lobby.h"
#include "lobby/SlidingNumber.h"
#include "platform/Compiler.h"
#include "platform/Log.h"
#include "platform/Ui.h"

void Achievement_display::awake() {
    if (!pd::Instance<Achievement_display>::claim(Instance, *this)) return;
    object().keep_across_loads();
}

void Achievement_display::start() {
    coinDestroyDistance = token_arrival_distance(world().screen_width(), world().screen_height());
}

void Achievement_display::on_destroy() {
    if (Instance.get() == this) Instance.reset();
}

// collect calls this from inside a row's own click, so the clicked button must outlive the call;
// removal at the end of the frame sees to that.
void Achievement_display::make_list() {
    pd::log::info("make_list");
    if (listParent)
        for (pd::Object* row : listParent->children()) {
            row->set_active(false);  // gone from the layout and the pointer at once, removed at the end of the frame
            row->destroy();
        }
    if (Achievement::Instance) Achievement::Instance->refresh_names();  // the player may have changed language since
    for (int i = 0; i < enum_count<Achievement_ID>(); ++i) make_list_child(static_cast<Achievement_ID>(i));
    // the rows take their places now, not at the next layout pass: a tap in between lands on the right row
    if (listParent)
        if (auto* layout = listParent->get_component<pd::ListLayout>()) layout->apply();
    // the list opens only in the lobby, but a rebuild must never reach a lobby that is gone
    if (Lobby::Instance) Lobby::Instance->show_new_achievement_reward_icon();
}

namespace {
// Gives null when either the path or the component is missing, so a row template may leave out a
// part and the caller skips it.
template <class T>
T* child_component(pd::Object& row, const char* path) {
    pd::Object* o = row.find_path(path);
    return o ? o->get_component<T>() : nullptr;
}
}  // namespace

void Achievement_display::make_list_child(Achievement_ID ID) {
    if (!Achievement::Instance || !listParent) return;
    const Achievement_list& r = Achievement::Instance->return_achievement_list(ID);
    const std::vector<int>& at = r.reward_at_list;
    // The tier index chosen below is used on both lists, so unequal lengths could reach past the
    // end of the rewards. The empty record for an unknown ID stops here too.
    if (at.empty() || r.reward_list.size() != at.size()) {
        pd::log::warning("achievements: a record without tiers has no row");
        return;
    }
    pd::Object& row = world().spawn(listPrefabs, listParent.get());
    row.set_local_scale({1, 1, 1});
    // each row is named after its achievement, so that a script or a test can find it
    row.set_name(enum_string(ID));
    if (auto* name = child_component<pd::Text>(row, "name")) name->set_text(r.name);
    pd::Object* button_object = row.find_child("Button");
    if (!button_object) return;
    if (pd::Object* d = button_object->find_child("diamond")) d->set_active(r.rewardType == RewardList::Diamond);
    if (pd::Object* g = button_object->find_child("gold")) g->set_active(r.rewardType == RewardList::Gold);
    auto* button = button_object->get_component<pd::Button>();
    // Off until the last lines of this method, so every early return leaves a button that cannot
    // be clicked.
    if (button) button->set_interactable(false);

    // the lowest tier not yet collected, or the last one when every tier is
    int tier = -1;
    // The thresholds ascend, so the first one above the collected value is the lowest still open.
    // With 10 collected out of 5, 10, 30, 50, 100 the tier is 2, threshold 30.
    for (size_t i = 0; i < at.size(); ++i)
        if (at[i] > r.already_got_reward_value) {
            tier = static_cast<int>(i);
            break;
        }
    const bool all_collected = tier < 0;
    // With all five tiers collected this is index 4, so the row keeps showing the last threshold
    // and reward.
    const int shown = all_collected ? static_cast<int>(at.size()) - 1 : tier;
    const int threshold = at[static_cast<size_t>(shown)];
    if (auto* value = child_component<pd::Text>(*button_object, "value")) {
        PD_GCC12_LITERAL_JOIN(value->set_text("+" + std::to_string(r.reward_list[static_cast<size_t>(shown)]));)
    }
    if (auto* count = child_component<pd::Text>(row, "count")) {
        PD_GCC12_LITERAL_JOIN(count->set_text("(" + std::to_string(r.current_value) + "/" + std::to_string(threshold) +
                                              ")" + (all_collected ? " - MAX" : ""));)
    }
    if (auto* slider = child_component<pd::Slider>(row, "Slider")) {
        // The slider spans the shown tier alone, from the threshold before it. Between 10 and 30 a
        // count of 22 stands at 12 of 20, or 60 percent; the first tier starts from 0.
        slider->set_min_value(shown == 0 ? 0.0f : static_cast<float>(at[static_cast<size_t>(shown) - 1]));
        slider->set_max_value(static_cast<float>(threshold));
        slider->set_value(static_cast<float>(r.current_value), false);
    }
    if (all_collected || r.current_value < threshold || !button) return;
    button->set_interactable(true);
    // The handler keeps Refs instead of plain pointers, as a rebuild destroys the row and the
    // display may go as well; both are tested before use.
    pd::Ref<pd::Object> button_ref = button_object;
    pd::Ref<Achievement_display> self = this;
    button->on_click.push_back([self, ID, tier, button_ref] {
        if (self) self->collect(ID, tier, button_ref);
    });
}

void Achievement_display::collect(Achievement_ID ID, int tier, pd::Ref<pd::Object> button_object) {
    if (!Achievement::Instance || !button_object) return;
    auto* button = button_object->get_component<pd::Button>();
    // a disabled button cannot be clicked: a tier is never handed out twice
    if (!button || !button->interactable()) return;
    const Achievement_list& r = Achievement::Instance->return_achievement_list(ID);
    // The tier was fixed when the row was built and indexes the same lists that make_list_child
    // checked.
    const int threshold = r.reward_at_list[static_cast<size_t>(tier)];
    const int reward = r.reward_list[static_cast<size_t>(tier)];
    // Only writes a log line. The token below carries the reward, and achievement_reward_get
    // further down records the tier.
    Achievement::Instance->get_reward(ID, threshold);
    if (r.rewardType == RewardList::Gold)
        pickup_gold(*button_object, reward);
    else
        pickup_diamond(*button_object, reward);
    // The old row lasts until the end of the frame, so its button is switched off before the
    // rebuild. The token has to be launched earlier still, while the button is in its place to
    // give the starting position.
    button->set_interactable(false);
    // Recorded before make_list, so the new row moves on to the next tier. With a count of 12,
    // collecting 5 brings the row back with threshold 10 and a live button.
    Achievement::Instance->achievement_reward_get(ID, threshold);
    make_list();
}

// Shared by both currencies; gold only selects which label the token flies to. The amount is
// handed to the token, and no balance is changed here.
void Achievement_display::launch(const pd::Prefab& prefab, pd::Ref<pd::Object>& parent, pd::Object& from, int amount,
                                 bool gold) {
    if (!parent) return;
    pd::Object& token = world().spawn(prefab, parent.get());
    token.set_local_scale({1, 1, 1});
    // the token starts where the button is on the screen, unrotated
    const auto* source = from.get_component<pd::RectTransform>();
    if (auto* rt = token.get_component<pd::RectTransform>(); rt && source)
        rt->set_screen_position(source->screen_position());
    // Stays null when there is no SlidingNumber or its label is not set, and is passed on to the
    // token like that.
    pd::Object* meter = nullptr;
    if (SlidingNumber::Instance) {
        pd::Ref<pd::Text>& label = gold ? SlidingNumber::Instance->goldsText : SlidingNumber::Instance->diamondsText;
        if (label) meter = &label->object();
    }
    if (auto* flying = token.get_component<FlyingToken>())
        flying->send_to(meter, amount);
    else
        pd::log::warning("achievements: the reward's token template cannot fly");
}

void Achievement_display::pickup_gold(pd::Object& _coin, int amount) {
    launch(coinPrefabs, coinParent, _coin, amount, true);
}

void Achievement_display::pickup_diamond(pd::Object& _diamond, int amount) {
    launch(diamondPrefabs, diamondParent, _diamond, amount, false);
}

void Achievement_display::scroll_to_top() {
    if (!listScrollRect) return;
    // Stopped first, so that a list still gliding from a swipe does not drift away from the top
    // again.
    listScrollRect->stop_movement();
    listScrollRect->set_vertical_normalized_position(1);
}
