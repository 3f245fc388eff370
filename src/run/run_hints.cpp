/*
 * Drives two hint bubbles by watching Play's state, not the keys. start() hides both and raises
 * the jump bubble if the store has no record of it; update() raises the throw bubble, ages
 * whichever is up, keeps it over its key and closes it on the awaited action, a timeout or the
 * run's end.
 */
#include "run/run_hints.h"

#include "core/Records.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/Play.h"

void run_hints::start() {
    for (const pd::Ref<pd::Object>& h : {jumpHint, throwHint})
        if (h) h->set_active(false);
    if (!Play::Instance || !jumpHint) return;
    pd::Store& store = world().store();
    if (records::hint_shown(store, records::Hint::jump)) return;
    jumpHint->set_active(true);
    jump_.up = true;
    records::set_hint_shown(store, records::Hint::jump);
}

void run_hints::close(const pd::Ref<pd::Object>& hint, Showing& s) {
    if (hint) hint->set_active(false);
    s.up = false;
}

void run_hints::place_over(pd::Object& hint, const pd::Ref<pd::Object>& key) {
    auto* rt = hint.get_component<pd::RectTransform>();
    const auto* key_rt = key ? key->get_component<pd::RectTransform>() : nullptr;
    if (!rt || !key_rt) return;
    // the bubble grows from the key toward the middle of the screen, so it never leaves it
    const pd::Rect k = key_rt->screen_rect();
    // A key at x 40, 100 wide, on a screen 1280 wide has its middle at 90, so it counts as left
    // and the bubble's left edge goes to x 40.
    const bool left = k.x + k.w / 2 < static_cast<float>(world().screen_width()) / 2;
    rt->pivot = {left ? 0.0f : 1.0f, 1.0f};
    // a little above the key, clear of the dog's ears beside it
    constexpr float kGap = 0.12f;
    rt->set_screen_position({left ? k.x : k.x + k.w, k.y - kGap * k.h});
    // and its arrow over the key's middle
    if (pd::Object* arrow = hint.find_child("Arrow"))
        if (auto* a = arrow->get_component<pd::RectTransform>()) {
            const pd::Vec2 key_size = key_rt->rect_size();
            const float half_key = key_size.x / 2, size = a->size_delta.x;
            const float reach = 0.7f * size + kGap * key_size.y;  // the tip just over the key's top
            // The offset is taken from the bubble's corner on the key's side. A key 100 wide and
            // an arrow 40 wide give 50 - 20 = 30 on the left and -30 on the right.
            a->anchor_to(left ? pd::Anchor::BottomLeft : pd::Anchor::BottomRight,
                         {left ? half_key - size / 2 : size / 2 - half_key, reach}, a->size_delta);
        }
}

void run_hints::update() {
    if (!Play::Instance) return;
    const Play& play = *Play::Instance;
    const float dt = world().time().delta;
    if (jump_.up) {
        jump_.elapsed += dt;
        if (play.jump_count > 0 || jump_.elapsed >= showSeconds || !play.going())
            close(jumpHint, jump_);
        else
            place_over(*jumpHint, play.jumpKeyObject);
    }
    // Once the hint is recorded, the store's answer keeps this branch from raising it again.
    if (throwHint && !throw_.up && play.appearedEagle && !play.eagleDead && play.going()) {
        pd::Store& store = world().store();
        if (!records::hint_shown(store, records::Hint::throw_boomerang)) {
            records::set_hint_shown(store, records::Hint::throw_boomerang);
            throwHint->set_active(true);
            throw_ = {true, 0};
            // A throw is noticed as a drop below this count: 3 now and 2 later closes the bubble.
            boomerangs_at_throw_hint_ = play.boomerang_count;
        }
    }
    if (throw_.up) {
        throw_.elapsed += dt;
        if (play.boomerang_count < boomerangs_at_throw_hint_ || throw_.elapsed >= showSeconds || play.eagleDead ||
            !play.going())
            close(throwHint, throw_);
        else
            place_over(*throwHint, play.actionKeyObject);
    }
}
