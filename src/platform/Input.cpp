/*
 * Turns touch, mouse, key, text and pad events into state that can be polled for one frame, and
 * passes pointer, key, scroll and text events on to the world's Ui. The feeding methods only
 * append to queue_; frame() then clears the previous frame's short-lived flags, applies the queue
 * in order and lets the Ui finish. Held state lasts across frames, while the down and up flags,
 * deltas and text last for one. Every queued event goes through apply(), which handlers also call
 * themselves to cancel a touch.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cassert>

#include "platform/Ui.h"
#include "platform/World.h"

namespace pd {

namespace {
int index_of(Key k) { return static_cast<int>(k); }
bool named(Key k) { return k != Key::Other && k != Key::Count; }
}  // namespace

// ---- events ------------------------------------------------------------------------------

Input::Event Input::make(Kind kind, int64_t source, int button, Vec2 position) {
    // One Event type serves every kind, so some fields change their meaning: source is the pad's
    // number in pad events, button is the cursor in an Editing event, and position is the distance
    // of a scroll or the deflection of a stick.
    Event e;
    e.kind = kind;
    e.source = source;
    e.button = button;
    e.position = position;
    return e;
}

void Input::touch_down(int64_t source, Vec2 position) { queue_.push_back(make(Kind::TouchDown, source, 0, position)); }
void Input::touch_move(int64_t source, Vec2 position) { queue_.push_back(make(Kind::TouchMove, source, 0, position)); }
void Input::touch_up(int64_t source, Vec2 position) { queue_.push_back(make(Kind::TouchUp, source, 0, position)); }
void Input::touch_cancel(int64_t source) { queue_.push_back(make(Kind::TouchCancel, source)); }
void Input::mouse_down(int button, Vec2 position) { queue_.push_back(make(Kind::MouseDown, 0, button, position)); }
void Input::mouse_up(int button, Vec2 position) { queue_.push_back(make(Kind::MouseUp, 0, button, position)); }
void Input::mouse_move(Vec2 position) { queue_.push_back(make(Kind::MouseMove, 0, 0, position)); }
void Input::scroll(Vec2 delta) { queue_.push_back(make(Kind::Scroll, 0, 0, delta)); }

void Input::key_down(Key key, int keycode, bool repeat) {
    Event e = make(Kind::KeyDown);
    e.key = key;
    e.keycode = keycode;
    e.repeat = repeat;
    queue_.push_back(std::move(e));
}

void Input::key_up(Key key, int keycode) {
    Event e = make(Kind::KeyUp);
    e.key = key;
    e.keycode = keycode;
    queue_.push_back(std::move(e));
}

void Input::text_input(std::string utf8) {
    Event e = make(Kind::Text);
    e.text = std::move(utf8);
    queue_.push_back(std::move(e));
}

void Input::text_editing(std::string utf8, int cursor) {
    Event e = make(Kind::Editing);
    e.text = std::move(utf8);
    e.button = cursor;
    queue_.push_back(std::move(e));
}

// Queued like the rest, so presses already waiting are applied first and then let go with
// everything else.
void Input::release_all() { queue_.push_back(make(Kind::ReleaseAll)); }

void Input::pad_added(int pad) { queue_.push_back(make(Kind::PadAdded, pad)); }
void Input::pad_removed(int pad) { queue_.push_back(make(Kind::PadRemoved, pad)); }

void Input::pad_button_down(int pad, PadButton button) {
    Event e = make(Kind::PadDown, pad);
    e.pad_button = button;
    queue_.push_back(std::move(e));
}

void Input::pad_button_up(int pad, PadButton button) {
    Event e = make(Kind::PadUp, pad);
    e.pad_button = button;
    queue_.push_back(std::move(e));
}

void Input::pad_stick(int pad, Vec2 position) { queue_.push_back(make(Kind::PadStick, pad, 0, position)); }

// A negative finger means the left mouse button; from 0 up the number is used as the touch's
// source.
void Input::pointer_down(int finger, Vec2 position) {
    if (finger < 0)
        mouse_down(0, position);
    else
        touch_down(finger, position);
}
void Input::pointer_move(int finger, Vec2 position) {
    if (finger < 0)
        mouse_move(position);
    else
        touch_move(finger, position);
}
void Input::pointer_up(int finger, Vec2 position) {
    if (finger < 0)
        mouse_up(0, position);
    else
        touch_up(finger, position);
}

// Each call moves the counter on, so two callers do not get the same source and their touches stay
// apart.
int64_t Input::automation_source() { return next_automation_source_++; }

// ---- the frame ---------------------------------------------------------------------------

void Input::begin_frame() {
    // Only the one-frame flags are cleared here. What is held stays held until its release, a lost
    // pad or a ReleaseAll ends it.
    std::fill(std::begin(key_down_), std::end(key_down_), false);
    std::fill(std::begin(key_up_), std::end(key_up_), false);
    codes_down_.clear();
    std::fill(std::begin(pad_down_), std::end(pad_down_), false);
    std::fill(std::begin(pad_up_), std::end(pad_up_), false);
    std::fill(std::begin(pad_down_under_cover_), std::end(pad_down_under_cover_), false);
    for (Mouse& m : mouse_) m.down = m.up = false;
    scroll_delta_ = {};
    text_this_frame_.clear();
    // A touch that ended in the last frame has shown its final phase for that whole frame, and
    // goes only now.
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
        touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
}

void Input::frame(World& world) {
    // Kept for point_over_control(), which has no world of its own to ask and answers false before
    // the first frame.
    world_ = &world;
    // Must come before the events are applied, or it would wipe the presses they are about to
    // record.
    begin_frame();
    std::vector<Event> events;
    events.swap(queue_);  // events queued by handlers wait for the next frame
    for (const Event& e : events) apply(world, e);
    world.ui().after_events(world, mouse_present_, mouse_position_);
}

// Knows only fingers that are still down; -1 means the source has no live touch.
int Input::finger_for(int64_t source) const {
    for (const Finger& f : fingers_)
        if (f.source == source) return f.id;
    return -1;
}

// Gives the lowest id that neither a live finger nor a listed touch uses. If finger 0 lifts and
// another lands in the same frame, the new one gets 1, because the ended touch still shows as 0
// until the next frame begins.
int Input::free_finger_id() const {
    for (int id = 0;; ++id) {
        const bool used =
            std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }) ||
            std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger_id == id; });
        if (!used) return id;
    }
}

// Skips touches that are over, so late moves cannot change one that has already ended.
// find_touch() does return those.
Touch* Input::touch_by_finger(int id) {
    for (Touch& t : touches_)
        if (t.finger_id == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void Input::set_key(Key key, int keycode, bool down, bool repeat, World& world) {
    if (named(key)) {
        const int i = index_of(key);
        if (down) {
            // A repeat, or a second down without an up between, keeps the key held but does not
            // count as a new press.
            if (!repeat && !key_held_[i]) key_down_[i] = true;
            key_held_[i] = true;
        } else {
            if (key_held_[i]) key_up_[i] = true;
            key_held_[i] = false;
        }
    }
    // Keycodes are tracked beside the named keys, so a key that has no name here can still be
    // polled by its code. 0 means there is no code.
    if (keycode != 0) {
        auto it = std::find(codes_held_.begin(), codes_held_.end(), keycode);
        if (down) {
            if (it == codes_held_.end()) {
                codes_held_.push_back(keycode);
                if (!repeat) codes_down_.push_back(keycode);
            }
        } else if (it != codes_held_.end()) {
            codes_held_.erase(it);
        }
    }
    // The Ui hears repeats as well as first presses, but no releases. The held flags are already
    // up to date, so the modifiers are right even when the key is itself Ctrl or Shift.
    if (down) {
        const bool ctrl = key_held(Key::LeftCtrl) || key_held(Key::RightCtrl);
        const bool shift = key_held(Key::LeftShift) || key_held(Key::RightShift);
        world.ui().key(world, key, ctrl, shift);
    }
}

void Input::apply(World& world, const Event& e) {
    Ui& ui = world.ui();
    switch (e.kind) {
        case Kind::TouchDown: apply_touch_down(world, e); break;
        case Kind::TouchMove: apply_touch_move(world, e); break;
        case Kind::TouchUp:
        case Kind::TouchCancel: apply_touch_up(world, e); break;
        case Kind::MouseDown:
        case Kind::MouseUp: apply_mouse_button(world, e); break;
        case Kind::MouseMove:
            mouse_present_ = true;
            mouse_position_ = e.position;
            ui.pointer_move(world, kMousePointer, e.position);
            break;
        case Kind::Scroll:
            scroll_delta_ = scroll_delta_ + e.position;
            ui.scroll(world, mouse_position_, e.position);
            break;
        case Kind::KeyDown:
            if (keys_blocked) break;  // what covers the game takes the keys: nothing beneath sees them go down
            set_key(e.key, e.keycode, true, e.repeat, world);
            break;
        // Releases pass even while keys_blocked is set, so a key that was held before the block
        // does not stay held after it.
        case Kind::KeyUp: set_key(e.key, e.keycode, false, false, world); break;
        case Kind::Text:
            text_this_frame_ += e.text;
            // Committed text ends the composition, so the unfinished text must not linger beside
            // it.
            composition_.clear();
            ui.text(world, e.text);
            break;
        case Kind::Editing:
            composition_ = e.text;
            ui.composition(world, e.text, e.button);
            break;
        case Kind::ReleaseAll: apply_release_all(world); break;
        case Kind::PadAdded:
        case Kind::PadRemoved:
        case Kind::PadDown:
        case Kind::PadUp:
        case Kind::PadStick: apply_pad(e); break;
    }
}

// The pointer goes into pads_, so it must not be kept past a call that adds or removes a pad.
Input::Pad* Input::pad(int id, bool plug_in) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    if (!plug_in) return nullptr;
    pads_.push_back({});
    pads_.back().id = id;
    return &pads_.back();
}

void Input::merge_pads() {
    // A button counts as held while at least one pad holds it. If pad 1 holds it and pad 2 presses
    // it too, there is no second down, and the up comes only when both have let go.
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        const bool held = std::any_of(pads_.begin(), pads_.end(), [b](const Pad& p) { return p.held[b]; });
        if (held && !pad_held_[b]) pad_down_[b] = true;
        if (!held && pad_held_[b]) pad_up_[b] = true;
        pad_held_[b] = held;
    }
}

void Input::apply_pad(const Event& e) {
    const int id = static_cast<int>(e.source);
    switch (e.kind) {
        case Kind::PadAdded: pad(id, true); break;
        case Kind::PadRemoved:
            // The pad takes its held buttons with it; merge_pads() below then reports an up for
            // those that no other pad holds.
            pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; }),
                        pads_.end());
            break;
        case Kind::PadDown:
        case Kind::PadUp: {
            const bool down = e.kind == Kind::PadDown;
            if (keys_blocked && down) {
                // what covers the game takes the pad too, and reads the press for itself
                const int b = static_cast<int>(e.pad_button);
                if (b >= 0 && b < static_cast<int>(PadButton::Count)) {
                    // Neither held nor the normal down flag is set, so only pad_down_under_cover()
                    // shows this press. Releases are not caught here and still clear a button held
                    // from before.
                    pad_down_under_cover_[b] = true;
                    pad_in_use_ = true;
                }
                break;
            }
            // a pad that presses a button is plugged in, even if its arrival was missed
            Pad* p = pad(id, down);
            // Null means a release from a pad that is not listed: there is nothing to let go, and
            // a release does not plug a pad in.
            if (!p) break;
            const int b = static_cast<int>(e.pad_button);
            if (b < 0 || b >= static_cast<int>(PadButton::Count)) break;
            p->held[b] = down;
            if (down) pad_in_use_ = true;
            break;
        }
        case Kind::PadStick: {
            Pad* p = pad(id, true);
            // pushed past half way it presses; it lets go only back under a third, so a thumb
            // resting near the edge does not flicker
            auto push = [&](PadButton b, float amount) {
                bool& held = p->held[static_cast<int>(b)];
                const bool was = held;
                // Pushed to 0.6 the direction presses, back at 0.4 it stays held, and at 0.3 it
                // lets go. Coming from rest, 0.4 does not press.
                held = amount > 0.5f || (held && amount > 0.35f);
                if (held && !was && !keys_blocked) pad_in_use_ = true;
                // A push begun while blocked is forgotten, so if the stick is still past half way
                // at its first event after the block, it presses then.
                if (held && !was && keys_blocked) held = false;
            };
            // Each axis feeds two opposite directions: x = -0.6 gives StickRight -0.6 and
            // StickLeft 0.6, so only the left one presses. Positive y is down.
            push(PadButton::StickRight, e.position.x);
            push(PadButton::StickLeft, -e.position.x);
            push(PadButton::StickDown, e.position.y);
            push(PadButton::StickUp, -e.position.y);
            break;
        }
        default: break;
    }
    merge_pads();  // event by event, so a press and release in one frame still count as a press
}

void Input::apply_touch_down(World& world, const Event& e) {
    pad_in_use_ = false;
    if (finger_for(e.source) >= 0) {
        // the release was lost: end that touch first
        Event up = e;
        // A cancel and not an up, so the Ui is told that the old touch was broken off. The new
        // touch then gets another id, as the cancelled one stays listed for this frame.
        up.kind = Kind::TouchCancel;
        apply(world, up);
    }
    const int id = free_finger_id();
    fingers_.push_back({e.source, id});
    touches_.push_back({id, e.position, {}, TouchPhase::Began});
    // The first finger also acts as the left mouse button, unless another finger or the real mouse
    // already holds it. Later fingers do not take over while it is down.
    if (touches_as_mouse && mouse_finger_ < 0 && !mouse_[0].held) {
        mouse_finger_ = id;
        mouse_[0].held = mouse_[0].down = true;
        mouse_position_ = e.position;
    }
    world.ui().pointer_down(world, id, e.position);
}

void Input::apply_touch_move(World& world, const Event& e) {
    const int id = finger_for(e.source);
    Touch* t = id >= 0 ? touch_by_finger(id) : nullptr;
    if (!t) return;
    // Several moves in one frame add up: steps of 3 and 4 give a delta of 7, while the position is
    // simply the latest.
    t->delta = t->delta + (e.position - t->position);
    t->position = e.position;
    // A touch that lands and moves in the same frame stays Began, or code that waits for Began
    // would miss it.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (id == mouse_finger_) mouse_position_ = e.position;
    world.ui().pointer_move(world, id, e.position);
}

void Input::apply_touch_up(World& world, const Event& e) {
    const int id = finger_for(e.source);
    if (id < 0) return;
    const bool cancel = e.kind == Kind::TouchCancel;
    Touch* t = touch_by_finger(id);
    // touch_cancel() carries no position, and a cancel made for a lost release carries that of the
    // new touch, so a cancelled touch ends where it was last seen.
    Vec2 at = cancel && t ? t->position : e.position;
    if (t) {
        t->delta = t->delta + (at - t->position);
        t->position = at;
        t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    }
    // From here on the source is free for a new touch, while the id stays taken until the ended
    // touch leaves touches_.
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.source == e.source; }),
        fingers_.end());
    if (id == mouse_finger_) {
        mouse_finger_ = -1;
        mouse_position_ = at;
        mouse_[0].held = false;
        // down and up are separate flags, so a tap that starts and ends within one frame reports
        // both.
        mouse_[0].up = true;
    }
    world.ui().pointer_up(world, id, at, cancel);
}

void Input::apply_mouse_button(World& world, const Event& e) {
    if (e.button < 0 || e.button > 2) return;
    mouse_present_ = true;
    mouse_position_ = e.position;
    pad_in_use_ = false;
    Mouse& m = mouse_[e.button];
    const bool down = e.kind == Kind::MouseDown;
    // A second down or a stray up changes nothing. A real left press is also dropped while a
    // finger holds that button.
    if (down == m.held) return;
    m.held = down;
    (down ? m.down : m.up) = true;
    // Only the left button acts as a pointer in the Ui; the other two can just be polled.
    if (e.button == 0) {
        if (down)
            world.ui().pointer_down(world, kMousePointer, e.position);
        else
            world.ui().pointer_up(world, kMousePointer, e.position, false);
    }
}

void Input::apply_release_all(World& world) {
    // Works on a copy, because each cancel erases its entry from fingers_.
    const std::vector<Finger> live = fingers_;
    for (const Finger& f : live) {
        Event c = make(Kind::TouchCancel, f.source);
        apply(world, c);
    }
    // Runs after the touches, so a left button held by a finger has already been let go by that
    // finger's cancel.
    for (int b = 0; b < 3; ++b) {
        if (!mouse_[b].held) continue;
        mouse_[b].held = false;
        mouse_[b].up = true;
        // Passed as a cancel, like the touches above, and not as an ordinary release.
        if (b == 0 && mouse_present_) world.ui().pointer_up(world, kMousePointer, mouse_position_, true);
    }
    for (int i = 0; i < index_of(Key::Count); ++i) {
        // Only keys that were held report an up, so code waiting for a release still gets one.
        if (key_held_[i]) key_up_[i] = true;
        key_held_[i] = false;
    }
    codes_held_.clear();
    composition_.clear();
    // The pads stay listed with nothing held, and merge_pads() turns the change into up flags.
    for (Pad& p : pads_) std::fill(std::begin(p.held), std::end(p.held), false);
    merge_pads();
}

// ---- state -------------------------------------------------------------------------------

bool Input::key_down_this_frame(Key key) const { return named(key) && key_down_[index_of(key)]; }
bool Input::key_up_this_frame(Key key) const { return named(key) && key_up_[index_of(key)]; }
bool Input::key_held(Key key) const { return named(key) && key_held_[index_of(key)]; }

namespace {
// Keeps Count and values outside the range from being used as an index; the pad queries answer
// false for them.
bool pad_named(PadButton b) { return static_cast<int>(b) >= 0 && b < PadButton::Count; }
}  // namespace

bool Input::pad_down_this_frame(PadButton b) const { return pad_named(b) && pad_down_[static_cast<int>(b)]; }
bool Input::pad_up_this_frame(PadButton b) const { return pad_named(b) && pad_up_[static_cast<int>(b)]; }
bool Input::pad_held(PadButton b) const { return pad_named(b) && pad_held_[static_cast<int>(b)]; }
bool Input::pad_down_under_cover(PadButton b) const {
    return pad_named(b) && pad_down_under_cover_[static_cast<int>(b)];
}

// A key pressed and released within the same frame is still found here, though keycode_held()
// already says no.
bool Input::keycode_down_this_frame(int keycode) const {
    return std::find(codes_down_.begin(), codes_down_.end(), keycode) != codes_down_.end();
}

bool Input::keycode_held(int keycode) const {
    return std::find(codes_held_.begin(), codes_held_.end(), keycode) != codes_held_.end();
}

const Touch& Input::touch(int i) const {
    static const Touch none{};
    assert(i >= 0 && i < touch_count());
    // Where assert is compiled out, an index out of range gives an empty touch instead of a read
    // past the list.
    if (i < 0 || i >= touch_count()) return none;
    return touches_[static_cast<size_t>(i)];
}

const Touch* Input::find_touch(int finger_id) const {
    for (const Touch& t : touches_)
        if (t.finger_id == finger_id) return &t;
    return nullptr;
}

bool Input::mouse_button(int button) const { return button >= 0 && button < 3 && mouse_[button].held; }
bool Input::mouse_button_down_this_frame(int button) const { return button >= 0 && button < 3 && mouse_[button].down; }
bool Input::mouse_button_up_this_frame(int button) const { return button >= 0 && button < 3 && mouse_[button].up; }

bool Input::point_over_control(Vec2 screen) const { return world_ && world_->ui().is_over_control(screen); }

bool Input::pointer_over_control() const {
    if (!world_) return false;
    // The mouse is asked first, once one has been seen. If it is not over a control, only the
    // touch with id 0 counts, even when other fingers are down.
    if (mouse_present_ && point_over_control(mouse_position_)) return true;
    if (touches_.empty()) return false;
    const Touch* first = find_touch(0);
    return first && point_over_control(first->position);
}

}  // namespace pd
