/*
 * Turns pointer events and selection changes into the visual state of a control, and into the
 * callbacks of buttons and toggles. Handlers update the lists of pointer ids and the flags, then
 * call evaluate_and_transition, which derives the state afresh and starts a colour fade if it
 * differs from the one last shown. Button keeps its own list of accepted presses, so that releases
 * pair with them, while Toggle flips its value on a click.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/ui/Graphic.h"

namespace pd {

namespace {
// Keeps ids unique, so the single erase in remove_id is enough to forget a pointer.
void add_id(std::vector<int>& v, int id) {
    if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}
bool remove_id(std::vector<int>& v, int id) {
    auto it = std::find(v.begin(), v.end(), id);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}
// Listeners may add or remove listeners (a list rebuilt from a click), so they run from a copy.
template <class... A>
void call_all(const std::vector<std::function<void(A...)>>& listeners, A... args) {
    const auto copy = listeners;
    for (const auto& f : copy)
        if (f) f(args...);
}
}  // namespace

void Selectable::set_interactable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // The flag is already off here, so a re-evaluation caused by the deselection shows Disabled
    // straight away, not a passing Normal.
    if (!on && selected_) world().ui().select(world(), nullptr);
    evaluate_and_transition(false);
}

bool Selectable::can_interact() const {
    return interactable_ && enabled() && object().active_in_hierarchy() && !object().destroying();
}

// The order of the checks is the priority. A press normally selects the control too, so after the
// release it shows Selected even with the pointer still over it.
Selectable::State Selectable::current_state() const {
    if (!interactable_) return State::Disabled;
    if (pointer_down()) return State::Pressed;
    if (selected_) return State::Selected;
    if (pointer_inside()) return State::Highlighted;
    return State::Normal;
}

void Selectable::awake() {
    if (!target_graphic) target_graphic = object().get_component<Graphic>();
    world().ui().register_selectable(*this);
}

void Selectable::start() {
    // Looks again for a Graphic that was added after awake ran.
    if (!target_graphic) target_graphic = object().get_component<Graphic>();
    evaluate_and_transition(true);
}

void Selectable::on_destroy() { world().ui().unregister_selectable(*this); }

void Selectable::on_pointer_enter(PointerEvent& e) {
    add_id(pointers_inside_, e.pointer_id);
    evaluate_and_transition(false);
}

void Selectable::on_pointer_exit(PointerEvent& e) {
    remove_id(pointers_inside_, e.pointer_id);
    evaluate_and_transition(false);
}

void Selectable::on_pointer_down(PointerEvent& e) {
    // A refused press leaves no id behind, so its release changes nothing in on_pointer_up.
    if (!can_interact()) return;
    if (!keeps_selection) world().ui().select(world(), &object());
    add_id(pointers_down_, e.pointer_id);
    evaluate_and_transition(false);
}

void Selectable::on_pointer_up(PointerEvent& e) {
    if (remove_id(pointers_down_, e.pointer_id)) evaluate_and_transition(false);
}

void Selectable::on_select() {
    selected_ = true;
    evaluate_and_transition(false);
}

void Selectable::on_deselect() {
    selected_ = false;
    evaluate_and_transition(false);
}

void Selectable::on_active_changed(bool active) {
    if (!active) {
        pointers_down_.clear();
        pointers_inside_.clear();
        if (selected_) world().ui().select(world(), nullptr);
        selected_ = false;
        // Cleared after the select call, because on_deselect evaluates the state and would set it
        // again. The next evaluation then applies its colour whatever was shown before.
        shown_once_ = false;
        return;
    }
    evaluate_and_transition(true);
}

void Selectable::evaluate_and_transition(bool instant) {
    const State s = current_state();
    // An instant call goes through even when the state is unchanged, which start and reactivation
    // rely on to set the colour without a fade.
    if (shown_once_ && s == shown_ && !instant) return;
    shown_once_ = true;
    shown_ = s;
    do_state_transition(s, instant);
}

void Selectable::do_state_transition(State state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = target_graphic.get();
    if (!g) return;
    Color c;
    switch (state) {
        case State::Normal: c = colors.normal; break;
        case State::Highlighted: c = colors.highlighted; break;
        case State::Pressed: c = colors.pressed; break;
        case State::Selected: c = colors.selected; break;
        case State::Disabled: c = colors.disabled; break;
    }
    const float m = colors.color_multiplier;
    // The multiplier scales alpha as well as the colour channels.
    g->cross_fade_color({c.r * m, c.g * m, c.b * m, c.a * m}, instant ? 0 : colors.fade_duration, true);
}

// ---- Button ----------------------------------------------------------------------------

void Button::on_pointer_down(PointerEvent& e) {
    // Asked before the base call, since selecting runs other code that could change the answer;
    // the id and on_down follow the state at the moment of the press.
    const bool take = can_interact();
    Selectable::on_pointer_down(e);
    if (!take) return;
    add_id(accepted_, e.pointer_id);
    call_all(on_down);
}

void Button::on_pointer_up(PointerEvent& e) {
    Selectable::on_pointer_up(e);
    // Does not ask can_interact, so a button disabled while held still reports the release to
    // on_up.
    if (remove_id(accepted_, e.pointer_id)) call_all(on_up);
}

void Button::on_pointer_click(PointerEvent&) { click(); }

void Button::on_active_changed(bool active) {
    if (!active) accepted_.clear();  // a hidden key gets no release (its pointer's events stop reaching it)
    Selectable::on_active_changed(active);
}

void Button::click() {
    // Checked again here because the button may have been disabled between press and release.
    if (!can_interact()) return;
    if (const auto& hook = world().ui().on_button_click) hook();
    call_all(on_click);
}

// ---- Toggle ----------------------------------------------------------------------------

void Toggle::start() {
    Selectable::start();
    show_graphic();
}

void Toggle::set_is_on(bool on, bool notify) {
    if (on == on_) return;
    on_ = on;
    show_graphic();
    // The value and the check mark are already updated, so a listener that reads is_on sees the
    // new state.
    if (notify) call_all<bool>(on_value_changed, on_);
}

void Toggle::on_pointer_click(PointerEvent&) {
    if (can_interact()) set_is_on(!on_);
}

void Toggle::show_graphic() {
    if (Graphic* g = graphic.get()) {
        // Only alpha changes; the graphic keeps its own tint.
        Color t = g->tint();
        t.a = on_ ? 1.0f : 0.0f;
        g->cross_fade_color(t, 0, true);
    }
}

}  // namespace pd
