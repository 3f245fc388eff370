#include "lobby/pad_menus.h"

#include "core/Game.h"
#include "lobby/Canvas_common.h"
#include "platform/Input.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace {

/// A held way moves again after this long, then at this pace (unscaled seconds).
constexpr float kRepeatAfter = 0.4f;
constexpr float kRepeatEvery = 0.15f;

struct Way {
    pd::PadButton dpad, stick;
    pd::Vec2 direction;
};
constexpr Way kWays[4] = {
    {pd::PadButton::Up, pd::PadButton::StickUp, {0, -1}},
    {pd::PadButton::Down, pd::PadButton::StickDown, {0, 1}},
    {pd::PadButton::Left, pd::PadButton::StickLeft, {-1, 0}},
    {pd::PadButton::Right, pd::PadButton::StickRight, {1, 0}},
};

}  // namespace

void pad_menus::update() {
    // the menu canvas a later lobby brings goes at the end of its first frame: only the kept one walks
    if (Canvas_common::Instance.get() != object().get_component<Canvas_common>()) return;
    pd::Ui& ui = world().ui();
    const pd::Input& in = world().input();
    const bool walking = in.pad_in_use() && Game::Instance && Game::Instance->pad_walks_menus();
    if (!walking) {
        ui.focus_shown = false;
        shown_ = false;
        for (float& t : held_for_) t = -1;
        return;
    }
    ui.keep_focus(world());
    // the first touch of the pad shows where the ring is; the presses after it move and press
    const bool was_shown = shown_;
    shown_ = ui.focused() != nullptr;
    ui.focus_shown = shown_;
    const float dt = world().time().unscaled_delta;
    for (int i = 0; i < 4; ++i) {
        const Way& w = kWays[i];
        const bool held = in.pad_held(w.dpad) || in.pad_held(w.stick);
        const bool down = in.pad_down_this_frame(w.dpad) || in.pad_down_this_frame(w.stick);
        bool move = false;
        if (down) {
            held_for_[i] = 0;
            move = true;
        } else if (held && held_for_[i] >= 0) {
            const float before = held_for_[i];
            held_for_[i] += dt;
            // every time the held time passes the next beat of the repeat
            auto beats = [](float t) {
                return t < kRepeatAfter ? 0 : 1 + static_cast<int>((t - kRepeatAfter) / kRepeatEvery);
            };
            move = beats(held_for_[i]) > beats(before);
        } else {
            held_for_[i] = -1;
        }
        // up and down with nowhere to go that way scroll a long text on the panel (the About notices)
        if (move && was_shown && !ui.move_focus(world(), w.direction)) ui.scroll_with_focus(world(), w.direction);
    }
    if (was_shown && in.pad_down_this_frame(pd::PadButton::A)) ui.press_focus(world());
}

void pad_menus::on_destroy() {
    if (Canvas_common::Instance.get() == object().get_component<Canvas_common>()) world().ui().focus_shown = false;
}
