/*
 * Routes pointer, key and text events to the components on the live canvases and answers what lies
 * where on screen. One walk in drawing order works out rects and clips, and hit_test, draw_list
 * and dump are visitors on it, so touching agrees with drawing. A press runs from pointer_down
 * through pointer_move to pointer_up in a PointerState of its own, and its handlers are found by
 * going up from the object hit. Handlers may destroy objects or route more events, so objects are
 * held in Refs and states are fetched again after calls. On top sit a focus moved by direction,
 * for pads, and automation that feeds touches into the world's Input.
 */
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/World.h"

namespace pd {

namespace {

// Both tests count: an object being destroyed takes no more events even while it is still active.
bool live_object(const Object& o) { return !o.destroying() && o.active_in_hierarchy(); }
bool live(const Component& c) { return c.enabled() && live_object(c.object()); }

// Rects that do not meet give a size of 0, not a negative one: x 0..10 and x 20..30 give x0 = 20
// and x1 = 10, so width 0.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// Pre-order walk over the active objects under `o` (drawing order), with each one's screen rect and
/// the clip in force; placements are carried down so that each rect is resolved once.
template <class F>
void walk(Object& o, const RectPlacement& parent, bool clipped, Rect clip, F& f) {
    // This ends the walk for the whole subtree, so nothing under an inactive object is drawn or
    // hit.
    if (!o.active_self() || o.destroying()) return;
    RectTransform* rt = o.get_component<RectTransform>();
    // An object without a RectTransform still has its children walked; the visitor gets a null rt
    // for it.
    const RectPlacement own = rt ? rt->placement_in(parent) : RectTransform::parent_placement_of(&o);
    const Rect r = own.screen_rect();
    // The visitor runs before the object's own clip is added, so a clipping object cuts its
    // children but not itself.
    f(o, rt, r, clipped, clip);
    // clip and clipped are copies that belong to this call, so the change reaches the children and
    // not the siblings.
    if (rt && rt->clip_children) {
        clip = clipped ? intersect(clip, r) : r;
        clipped = true;
    }
    // the visitors only read, so the child list cannot change under us
    for (Object* c : o.children()) walk(*c, own, clipped, clip, f);
}

template <class F>
void walk_canvas(Canvas& canvas, F& f) {
    walk(canvas.object(), RectTransform::parent_placement_of(&canvas.object()), false, Rect{}, f);
}

// Tells nested canvases from outermost ones. The walk of the outer canvas already covers a nested
// one, which would otherwise be drawn and hit twice.
bool has_canvas_ancestor(const Object& o) {
    for (Object* p = o.parent(); p; p = p->parent())
        if (p->get_component<Canvas>()) return true;
    return false;
}

/// The first object from `from` up that has a live component taking events of `bit`.
Object* handler_object(Object* from, unsigned bit) {
    // Events climb: a touch on a label without a handler finds the button above it. When bit holds
    // several flags joined, one of them is enough.
    for (Object* o = from; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && (h->pointer_events() & bit) && live(*c)) return o;
        }
    }
    return nullptr;
}

/// Calls `f` on every live handler of `bit` on the object.
template <class F>
void send(Object* o, unsigned bit, F f) {
    if (!o || o->destroying()) return;
    // Collected before the first call, because a handler may change the component list and break a
    // loop running over it.
    std::vector<PointerHandler*> handlers;
    for (const auto& c : o->components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (h && (h->pointer_events() & bit) && live(*c)) handlers.push_back(h);
    }
    for (PointerHandler* h : handlers) f(*h);
}

// A Selectable that is not live is passed over and the search goes on above it.
Object* selectable_object(Object* from) {
    for (Object* o = from; o; o = o->parent())
        if (auto* s = o->get_component<Selectable>(); s && live(*s)) return o;
    return nullptr;
}

// An object counts as its own ancestor here; a null object gives false.
bool is_self_or_ancestor(const Object* maybe_ancestor, const Object* o) {
    for (; o; o = o->parent())
        if (o == maybe_ancestor) return true;
    return false;
}

}  // namespace

// ---- registry ----------------------------------------------------------------------------

uint64_t Ui::register_canvas(Canvas& canvas) {
    // Serials only grow, so they keep the order of registration, which canvases() uses between
    // equal sort orders.
    const uint64_t serial = next_serial_++;
    canvases_.push_back({&canvas, serial});
    return serial;
}

// Slots whose canvas is already gone are swept out along with the one given.
void Ui::unregister_canvas(Canvas& canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const CanvasSlot& s) { return !s.canvas || s.canvas.get() == &canvas; }),
                    canvases_.end());
}

// The slot starts as active, so a control registered while inactive shows up as a change in the
// next after_events, which then tells it.
void Ui::register_selectable(Selectable& s) { selectables_.push_back({&s, true}); }

void Ui::unregister_selectable(Selectable& s) {
    selectables_.erase(
        std::remove_if(selectables_.begin(), selectables_.end(),
                       [&](const SelectableSlot& x) { return !x.selectable || x.selectable.get() == &s; }),
        selectables_.end());
}

// Live outermost canvases from back to front. draw_list goes through them in this order and
// hit_test in reverse.
std::vector<Canvas*> Ui::canvases() const {
    std::vector<std::pair<Canvas*, uint64_t>> live_canvases;
    for (const CanvasSlot& s : canvases_) {
        Canvas* c = s.canvas.get();
        if (!c || !live(*c) || has_canvas_ancestor(c->object())) continue;
        live_canvases.push_back({c, s.serial});
    }
    // Registered in turn with sort orders 0, 5 and 0, three canvases come out as first, third,
    // second.
    std::stable_sort(live_canvases.begin(), live_canvases.end(), [](const auto& a, const auto& b) {
        return a.first->sort_order != b.first->sort_order ? a.first->sort_order < b.first->sort_order
                                                          : a.second < b.second;
    });
    std::vector<Canvas*> out;
    for (auto& p : live_canvases) out.push_back(p.first);
    return out;
}

// ---- what is on screen -------------------------------------------------------------------

Rect Ui::touch_area(const Object& o, const Rect& r) const {
    // a control smaller than a fingertip catches touches around it as if it were that big (an
    // unseen margin at its place in the drawing order: what is drawn above it still wins)
    if (min_touch_size <= 0 || (r.w >= min_touch_size && r.h >= min_touch_size)) return r;
    // Only a control that can be used gets the margin; a plain picture or a disabled button keeps
    // its drawn size.
    const auto* control = o.get_component<Selectable>();
    if (!control || !control->can_interact()) return r;
    // Each axis grows on its own around the middle. With a minimum of 48, a control at x 100 that
    // is 20 wide and 60 high gets x = 100 + (20 - 48) / 2 = 86 and width 48; its height stays 60.
    const float w = std::max(r.w, min_touch_size), h = std::max(r.h, min_touch_size);
    return Rect{r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

// Takes the canvases from the top one down and stops at the first that has a hit. Within a canvas
// a later hit replaces an earlier one, because what is drawn later lies on top.
Object* Ui::hit_test(Vec2 at) const {
    const std::vector<Canvas*> order = canvases();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object* top = nullptr;
        auto visit = [&](Object& o, RectTransform* rt, const Rect& r, bool clipped, const Rect& clip) {
            // The clip holds for the touch margin too, so a row scrolled out of its list catches
            // nothing outside the list.
            if (!rt || (clipped && !clip.contains(at))) return;
            if (!r.contains(at) && !touch_area(o, r).contains(at)) return;
            for (const auto& c : o.components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                // An object without such a graphic lets the touch through to what lies under it.
                // Handlers play no part yet; the callers look them up from the object found.
                if (g && g->raycast_target && g->enabled()) {
                    top = &o;  // later in drawing order is on top
                    break;
                }
            }
        };
        walk_canvas(**it, visit);
        if (top) return top;
    }
    return nullptr;
}

// Items come in drawing order, one for each enabled graphic, so an object may give several. They
// hold plain pointers and are good only as long as the graphics live.
std::vector<UiDrawItem> Ui::draw_list() const {
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : canvases()) {
        auto visit = [&](Object& o, RectTransform* rt, const Rect& r, bool clipped, const Rect& clip) {
            if (!rt) return;
            for (const auto& c : o.components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->enabled()) continue;
                items.push_back({g, r, clipped, clip, canvas->sort_order});
            }
        };
        walk_canvas(*canvas, visit);
    }
    return items;
}

// Starts at the parent, in line with the walk, where an object's own clip holds for its children
// only. No value means that nothing clips the object; an empty rect means that nothing of it
// shows.
std::optional<Rect> Ui::clip_rect(const Object& object) const {
    std::optional<Rect> clip;
    for (Object* p = object.parent(); p; p = p->parent()) {
        auto* rt = p->get_component<RectTransform>();
        if (!rt || !rt->clip_children) continue;
        const Rect r = rt->screen_rect();
        clip = clip ? intersect(*clip, r) : r;
    }
    return clip;
}

// ---- selection and text input ------------------------------------------------------------

void Ui::select(World&, Object* object) {
    // Selecting the same object again does not repeat on_select.
    if (object == selected_.get()) return;
    if (selecting_ > 4) return;  // listeners that select from inside on_select could loop
    ++selecting_;
    Object* old = selected_.get();
    // Stored before the old control is told, so a listener that asks during on_deselect sees the
    // new selection.
    selected_ = object;
    if (old) {
        for (const auto& c : old->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->is_selected()) s->on_deselect();
    }
    // on_deselect may have selected something else. The inner call has then already told that
    // control, and this object must not hear that it is selected.
    if (object && selected_.get() == object) {
        for (const auto& c : object->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && live(*s)) s->on_select();
    }
    --selecting_;
}

// A field can be the selected object without being typed in, so the field is asked too. key, text
// and composition all go through here; text and composition are dropped when it gives null.
InputField* Ui::focused_field() const {
    Object* o = selected_.get();
    if (!o) return nullptr;
    auto* f = o->get_component<InputField>();
    return f && f->is_focused() ? f : nullptr;
}

void Ui::request_text_input(bool start, Rect where) {
    // while a letter board types into the field, the system's keyboard stays away: on a phone, or
    // over the page's canvas, it would cover the board the pad is walking
    if (start && letter_board()) start = false;
    // The flag and the hook get the same value, after the letter board had its say. The hook is
    // called even if nothing changed.
    text_input_active_ = start;
    if (text_input_hook) text_input_hook(start, where);
}

std::string Ui::clipboard() const { return clipboard_get ? clipboard_get() : local_clipboard_; }

// The local copy is kept in either case, so copy and paste work within the game when no
// clipboard_get is set.
void Ui::set_clipboard(const std::string& text) {
    local_clipboard_ = text;
    if (clipboard_set) clipboard_set(text);
}

// ---- routing -----------------------------------------------------------------------------

Ui::PointerState& Ui::state(int pointer) {
    // Finds the pointer's state or makes one. Adding or erasing states can leave an earlier
    // reference stale, so the routing code asks again after handlers have run.
    for (PointerState& p : pointers_)
        if (p.id == pointer) return p;
    pointers_.push_back({});
    pointers_.back().id = pointer;
    return pointers_.back();
}

// Null for an unknown pointer, for one that holds nothing and for a pressed object that is gone.
Object* Ui::pressed_by(int pointer) const {
    for (const PointerState& p : pointers_)
        if (p.id == pointer) return p.press.get();
    return nullptr;
}

// Hover covers the object hit and its whole chain of parents. Objects only in the old chain get an
// exit, inner ones first; objects only in the new chain get an enter, outer ones first. Moving
// between two buttons of one panel therefore exits one and enters the other, while the panel hears
// nothing. A null hit exits the whole old chain.
void Ui::update_hover(PointerState& p, Object* hit) {
    std::vector<Ref<Object>> chain;
    for (Object* o = hit; o; o = o->parent()) chain.push_back(o);
    PointerEvent e;
    e.pointer_id = p.id;
    e.position = p.position;
    auto contains = [](const std::vector<Ref<Object>>& v, Object* o) {
        return std::any_of(v.begin(), v.end(), [&](const Ref<Object>& r) { return r.get() == o; });
    };
    const std::vector<Ref<Object>> old = p.hover;
    // Stored before the first handler runs, and p is not used after this, since handlers may route
    // events that move or erase the pointer states.
    p.hover = chain;
    for (const Ref<Object>& r : old)
        if (Object* o = r.get(); o && !contains(chain, o))
            send(o, kPointerExit, [&](PointerHandler& h) { h.on_pointer_exit(e); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (Object* o = it->get(); o && !contains(old, o))
            send(o, kPointerEnter, [&](PointerHandler& h) { h.on_pointer_enter(e); });
}

void Ui::clear_hover(PointerState& p) { update_hover(p, nullptr); }

void Ui::pointer_down(World& world, int pointer, Vec2 position) {
    PointerState& p0 = state(pointer);
    const int id = p0.id;
    if (p0.down) pointer_up(world, pointer, p0.position, true);  // a lost release: finish the old press first
    // Fetched again because pointer_up erases the state of a pointer other than the mouse.
    PointerState* p = &state(id);
    p->down = true;
    p->position = p->press_position = position;
    Object* hit = hit_test(position);
    update_hover(*p, hit);

    // pressing anything but the selected control deselects it, except a key of an on-screen keyboard
    Object* pressed_control = selectable_object(hit);
    const auto* key = pressed_control ? pressed_control->get_component<Selectable>() : nullptr;
    if (pressed_control != selected_.get() && !(key && key->keeps_selection)) select(world, nullptr);

    PointerEvent e;
    e.pointer_id = pointer;
    e.position = e.press_position = position;
    // The nearest object that takes downs is the pressed one. Only if there is none does an object
    // that takes just clicks count, so that pointer_up has something to match the click with.
    Object* pressed = handler_object(hit, kPointerDown);
    if (pressed)
        send(pressed, kPointerDown, [&](PointerHandler& h) { h.on_pointer_down(e); });
    else
        pressed = handler_object(hit, kPointerClick);
    // This may be another object than the pressed one, such as a list around a button;
    // pointer_move decides between the two.
    Object* drag = handler_object(hit, kDrag);
    if (drag) send(drag, kInitializeDrag, [&](PointerHandler& h) { h.on_initialize_drag(e); });

    p = &state(id);  // handlers may have routed other pointers
    p->press = pressed;
    // The screen size and touch area of this moment let pointer_up judge the release if the screen
    // changes size in between.
    p->press_screen_w = world.screen_width();
    p->press_screen_h = world.screen_height();
    p->press_area = {};
    if (pressed)
        if (auto* rt = pressed->get_component<RectTransform>()) p->press_area = touch_area(*pressed, rt->screen_rect());
    p->drag = drag;
    p->dragging = false;
    p->eligible_for_click = true;
    // on_initialize_drag may have changed this in the event; false lets the first move start the
    // drag.
    p->use_drag_threshold = e.use_drag_threshold;
}

namespace {
/// The event of a pointer that moved to `position` (or was let go there); the pointer takes the position.
template <class State>
PointerEvent moved_to(State& p, int pointer, Vec2 position) {
    PointerEvent e;
    e.pointer_id = pointer;
    // Must be taken before p.position is overwritten below, so that it covers the way since this
    // pointer's last event.
    e.delta = position - p.position;
    e.position = position;
    e.press_position = p.press_position;
    p.position = position;
    return e;
}
}  // namespace

void Ui::pointer_move(World&, int pointer, Vec2 position) {
    PointerState& p = state(pointer);
    PointerEvent e = moved_to(p, pointer, position);  // handlers may mark it used
    const bool mouse = pointer == kMousePointer;
    // The mouse hovers without a button, a finger only while it is down.
    if (mouse || p.down) update_hover(p, hit_test(position));
    if (!p.down) return;
    Object* drag = p.drag.get();
    if (!drag) return;
    if (!p.dragging) {
        // Measured from the press and not from the last move, so slow steps add up: with a
        // threshold of 10, straight steps of 4 start the drag at the third one, at 12.
        const bool far = distance(position, p.press_position) >= drag_threshold;
        if (!p.use_drag_threshold || far) {
            p.dragging = true;
            send(drag, kBeginDrag, [&](PointerHandler& h) { h.on_begin_drag(e); });
            PointerState& q = state(pointer);
            if (Object* pressed = q.press.get(); pressed && pressed != drag) {
                // the drag takes the pointer: the pressed control lets go and no click follows
                q.press.reset();
                send(pressed, kPointerUp, [&](PointerHandler& h) { h.on_pointer_up(e); });
            }
            // This holds also when the pressed object is the dragged one: it keeps its press and
            // gets on_pointer_up later, but no click.
            state(pointer).eligible_for_click = false;
        }
    }
    // Asked anew, since a handler may have ended the drag. The move that begins a drag also sends
    // the first on_drag.
    if (state(pointer).dragging) send(drag, kDrag, [&](PointerHandler& h) { h.on_drag(e); });
}

void Ui::pointer_up(World& world, int pointer, Vec2 position, bool cancelled) {
    PointerState& p = state(pointer);
    PointerEvent e = moved_to(p, pointer, position);  // handlers may mark it used
    Object* pressed = p.press.get();
    // The screen changed size under the finger (the first tap takes a phone's page full screen, a
    // turn, a keyboard): every control moved, so the release is judged where the control was when
    // it was pressed, as the player saw it.
    const bool resized = p.press_screen_w != world.screen_width() || p.press_screen_h != world.screen_height();
    const bool on_press_area = resized && p.press_area.contains(position);
    // Only a drag that has begun gets an end; a mere candidate from the press hears nothing.
    Object* drag = p.dragging ? p.drag.get() : nullptr;
    const bool click = p.eligible_for_click && !cancelled;
    // Everything needed was copied above, and the state is cleared before a handler runs, so a
    // handler that routes events finds this pointer released.
    p.down = false;
    p.press.reset();
    p.drag.reset();
    p.dragging = false;
    p.eligible_for_click = false;

    Object* hit = hit_test(position);
    if (pressed) {
        send(pressed, kPointerUp, [&](PointerHandler& h) { h.on_pointer_up(e); });
        // The release must find the pressed object again as its click handler. It may land on
        // another child of that object, but sliding off it gives no click. After a resize the
        // remembered area counts as well.
        if (click && (handler_object(hit, kPointerClick) == pressed || on_press_area))
            send(pressed, kPointerClick, [&](PointerHandler& h) { h.on_pointer_click(e); });
    }
    if (drag) send(drag, kEndDrag, [&](PointerHandler& h) { h.on_end_drag(e); });
    // A lifted finger is nowhere, so its hover ends and its state goes. The down test keeps a
    // state that a handler has pressed anew.
    if (pointer != kMousePointer) {
        PointerState& q = state(pointer);
        clear_hover(q);
        const int id = q.id;
        pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                       [&](const PointerState& s) { return s.id == id && !s.down; }),
                        pointers_.end());
    } else {
        // The mouse stays on screen, so its state is kept and hovers what lies under it.
        update_hover(state(pointer), hit);
    }
}

// The wheel goes to the nearest scroll handler at or above the object under the point; it needs no
// press and leaves hover and selection alone.
void Ui::scroll(World&, Vec2 position, Vec2 delta) {
    Object* target = handler_object(hit_test(position), kScroll);
    if (!target) return;
    PointerEvent e;
    e.pointer_id = kMousePointer;
    e.position = position;
    e.scroll = delta;
    send(target, kScroll, [&](PointerHandler& h) { h.on_scroll(e); });
}

void Ui::key(World& world, Key key, bool ctrl, bool shift) {
    // A field being typed in takes each key, Enter too, so a default button is not pressed
    // meanwhile.
    if (InputField* f = focused_field()) {
        f->on_key(key, ctrl, shift);
        return;
    }
    // a held Enter's repeats answer nothing: the dialog that the answer opens stays up
    if (key != Key::Enter || !world.input().key_down_this_frame(Key::Enter)) return;
    // Enter presses a dialog's default button, if a finger could reach it: a dialog under
    // another one, or a hidden one, keeps still
    for (const SelectableSlot& s : selectables_) {
        auto* b = dynamic_cast<Button*>(s.selectable.get());
        if (!b || !b->enter_clicks || !live(*b) || !b->can_interact()) continue;
        if (!reaches(b->object(), center_of(b->object()))) continue;
        b->click();
        // Leaves at once: the click may add or remove controls and so change the list being
        // walked. The first match in order of registration is the one pressed.
        return;
    }
}

void Ui::text(World&, std::string_view utf8) {
    if (InputField* f = focused_field()) f->on_text(utf8);
}

void Ui::composition(World&, std::string_view utf8, int cursor) {
    if (InputField* f = focused_field()) f->on_composition(utf8, cursor);
}

// Compares each control's state with the one seen last time, tells those that changed, sweeps out
// dead slots and renews the mouse's hover.
void Ui::after_events(World&, bool mouse_present, Vec2 mouse_position) {
    // controls that went active or inactive since the last frame
    std::vector<std::pair<Ref<Selectable>, bool>> changed;
    // Changes are gathered here and told after the loop, since on_active_changed may register or
    // unregister controls. The new state is noted at once, so a change is told once.
    for (SelectableSlot& s : selectables_) {
        Selectable* sel = s.selectable.get();
        if (!sel) continue;
        const bool now = live(*sel);
        if (now != s.active) {
            s.active = now;
            changed.push_back({s.selectable, now});
        }
    }
    for (auto& [ref, now] : changed) {
        Selectable* sel = ref.get();
        // A control told earlier in this loop may have destroyed this one.
        if (!sel) continue;
        if (!now)
            for (PointerState& p : pointers_)  // so that the pointer enters it again once it is back
                p.hover.erase(std::remove_if(p.hover.begin(), p.hover.end(),
                                             [&](const Ref<Object>& r) { return r.get() == &sel->object(); }),
                              p.hover.end());
        sel->on_active_changed(now);
    }
    selectables_.erase(
        std::remove_if(selectables_.begin(), selectables_.end(), [](const SelectableSlot& s) { return !s.selectable; }),
        selectables_.end());
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const CanvasSlot& s) { return !s.canvas; }),
                    canvases_.end());
    // the UI may have moved under a still mouse
    if (mouse_present) {
        PointerState& m = state(kMousePointer);
        m.position = mouse_position;
        update_hover(m, hit_test(mouse_position));
    }
}

// ---- the focus -----------------------------------------------------------------------------

namespace {
// The control that a press of the focus goes to, tried in this order. Other kinds of Selectable
// give null and so cannot take the focus.
Selectable* pressable(const Object& o) {
    if (auto* b = o.get_component<Button>()) return b;
    if (auto* t = o.get_component<Toggle>()) return t;
    if (auto* f = o.get_component<InputField>()) return f;  // A on it: the game shows its letter board
    return nullptr;
}
Vec2 centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
/// The scroll list the object lies in, if any.
ScrollRect* scroll_list_of(const Object& o) {
    // Starts at the parent, so a list does not count as lying in itself. With lists inside lists
    // the nearest live one is given.
    for (Object* p = o.parent(); p; p = p->parent())
        if (auto* s = p->get_component<ScrollRect>(); s && live(*s)) return s;
    return nullptr;
}
}  // namespace

// A control can take the focus when it is usable, has a size and would be reached by a touch at
// its centre. Controls under a dialog fail that last test, which keeps the focus inside the
// dialog.
bool Ui::is_focusable(const World& world, const Object& o) const {
    const Selectable* s = pressable(o);
    if (!s || !live(*s) || !s->can_interact()) return false;
    const auto* rt = o.get_component<RectTransform>();
    if (!rt) return false;
    const Rect r = rt->screen_rect();
    if (r.w <= 0 || r.h <= 0) return false;
    const Rect screen{0, 0, static_cast<float>(world.screen_width()), static_cast<float>(world.screen_height())};
    const Vec2 c = centre(r);
    if (screen.contains(c) && reaches(o, c)) return true;
    // a row scrolled out of its list is there all the same, when the list itself can be reached: the
    // focus scrolls it into view
    const ScrollRect* list = scroll_list_of(o);
    if (!list) return false;
    const Rect view = list->clip_rect();
    if (view.contains(c)) return false;  // in view, yet covered
    // The middle of the list's view stands in for the row, whose own centre is cut off by the
    // clip.
    return screen.contains(centre(view)) && reaches(list->object(), centre(view));
}

std::vector<Object*> Ui::focusable(const World& world) const {
    std::vector<Object*> out;
    for (const SelectableSlot& s : selectables_) {
        Selectable* sel = s.selectable.get();
        // On an object with several Selectables only the one that pressable picks counts, so the
        // object is not judged once for each.
        if (!sel || pressable(sel->object()) != sel) continue;
        Object& o = sel->object();
        if (std::find(out.begin(), out.end(), &o) == out.end() && is_focusable(world, o)) out.push_back(&o);
    }
    return out;
}

// Does not ask whether the object can take the focus; the callers here have checked that. Null
// clears the focus and leaves the history as it is.
void Ui::set_focus(Object* o) {
    focused_ = o;
    if (!o) return;
    if (ScrollRect* list = scroll_list_of(*o))
        if (const auto* rt = o->get_component<RectTransform>()) list->scroll_into_view(rt->screen_rect());
    // The history holds an object once, newest last, so its old entry goes before the new one is
    // added; entries of dead objects go too.
    focus_history_.erase(std::remove_if(focus_history_.begin(), focus_history_.end(),
                                        [o](const Ref<Object>& r) { return !r || r.get() == o; }),
                         focus_history_.end());
    focus_history_.push_back(o);
    constexpr size_t kRemembered = 16;
    // A call adds one entry at most, so dropping the oldest one is enough to keep the limit.
    if (focus_history_.size() > kRemembered) focus_history_.erase(focus_history_.begin());
}

// A focus that still holds is left alone. Otherwise the choice is the most recent usable object of
// the history, then a button with focus_first, then one with enter_clicks, then the control
// nearest to the middle of the screen. When a dialog closes, the focus thus returns to the control
// used before it, if that is still usable.
void Ui::keep_focus(const World& world) {
    if (Object* f = focused_.get(); f && is_focusable(world, *f)) return;
    focused_.reset();
    const std::vector<Object*> all = focusable(world);
    if (all.empty()) return;
    for (auto it = focus_history_.rbegin(); it != focus_history_.rend(); ++it)
        if (Object* o = it->get(); o && std::find(all.begin(), all.end(), o) != all.end()) {
            set_focus(o);
            // Must leave here, since set_focus changes the history that the loop walks.
            return;
        }
    // Two passes, so that a focus_first button wins over an enter_clicks one registered earlier.
    for (const bool first : {true, false})
        for (Object* o : all)
            if (auto* b = o->get_component<Button>(); b && (first ? b->focus_first : b->enter_clicks)) {
                set_focus(o);
                return;
            }
    const Vec2 mid{static_cast<float>(world.screen_width()) / 2, static_cast<float>(world.screen_height()) / 2};
    Object* best = nullptr;
    float best_d = 0;
    for (Object* o : all) {
        const float d = distance(center_of(*o), mid);
        if (!best || d < best_d) {
            best = o;
            best_d = d;
        }
    }
    set_focus(best);
}

bool Ui::focus_on(const World& world, Object* object) {
    // A refusal leaves the present focus in place.
    if (!object || !is_focusable(world, *object)) return false;
    set_focus(object);
    return true;
}

bool Ui::move_focus(const World& world, Vec2 direction) {
    Object* from = focused_.get();
    // Without a usable focus the first push only brings one up; it does not also move it.
    if (!from || !is_focusable(world, *from)) {
        keep_focus(world);
        return focused_.get() != nullptr;
    }
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (len <= 0) return false;
    const Vec2 dir{direction.x / len, direction.y / len};
    const Vec2 c = center_of(*from);
    Object* best = nullptr;
    float best_score = 0;
    for (Object* o : focusable(world)) {
        if (o == from) continue;
        const Vec2 d = center_of(*o) - c;
        // along is the way in the wanted direction, across the way off to its side. Going right, a
        // control at (100, 30) from here has along 100 and across 30 and scores 160; one at (140,
        // 0) scores 140 and wins although it is farther. An along below 1 rules out controls
        // behind or at the same spot.
        const float along = d.x * dir.x + d.y * dir.y;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // that way means within 45 degrees of it: at a row's end "right" stays put rather than
        // climb to a control far above
        if (along < 1 || across > along) continue;
        // a control straight that way beats a nearer one off to the side
        const float score = along + 2 * across;
        if (!best || score < best_score) {
            best = o;
            best_score = score;
        }
    }
    if (!best) return false;
    set_focus(best);
    return true;
}

// Sends just the click, without a down or up, straight to the focused object's own handlers and
// not through a hit test, so neither hover nor selection is touched here.
bool Ui::press_focus(World& world) {
    Object* o = focused_.get();
    if (!o || !is_focusable(world, *o)) return false;
    PointerEvent e;
    e.pointer_id = kPadPointer;
    e.position = e.press_position = center_of(*o);
    send(o, kPointerClick, [&](PointerHandler& h) { h.on_pointer_click(e); });
    return true;
}

// Scrolls lists that have nothing to focus, such as a long text. The first reachable vertical list
// without focusable controls takes one step, and only the sign of direction.y counts.
bool Ui::scroll_with_focus(const World& world, Vec2 direction) {
    if (direction.y == 0) return false;
    const std::vector<Object*> walkable = focusable(world);
    for (Canvas* canvas : canvases()) {
        std::vector<ScrollRect*> lists;
        canvas->object().get_components_in_children<ScrollRect>(lists);
        for (ScrollRect* list : lists) {
            if (!list || !live(*list) || !list->vertical) continue;
            const Rect view = list->clip_rect();
            if (view.w <= 0 || view.h <= 0 || !reaches(list->object(), centre(view))) continue;
            // a list of buttons is walked by the focus, which scrolls it as it goes
            if (std::any_of(walkable.begin(), walkable.end(), [&](Object* o) { return scroll_list_of(*o) == list; }))
                continue;
            // Comparing the position before and after shows whether the list could move. The
            // search ends with this list even if it could not, and the result is then false.
            const float before = list->vertical_normalized_position();
            list->stop_movement();
            list->scroll_steps({0, direction.y < 0 ? 1.0f : -1.0f});
            return list->vertical_normalized_position() != before;
        }
    }
    return false;
}

// A board that is closed counts as none, even while it still exists.
LetterBoard* Ui::letter_board() const {
    LetterBoard* b = letter_board_.get();
    return b && b->is_open() ? b : nullptr;
}

// ---- automation --------------------------------------------------------------------------

Object* Ui::find(World& world, std::string_view path) {
    // The world's own lookup comes first, then each canvas from back to front, so a path that fits
    // in two canvases gives the lower one.
    if (Object* o = world.find(path)) return o;
    for (Canvas* c : world.ui().canvases())
        if (Object* o = c->object().find_path(path)) return o;
    return nullptr;
}

Vec2 Ui::center_of(const Object& object) {
    auto* rt = object.get_component<RectTransform>();
    // No RectTransform means no place on screen; tap and press check for one before they come
    // here.
    if (!rt) return {};
    const Rect r = rt->screen_rect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Whether a touch at this point would go to target: the top object hit must be target, lie inside
// it, or hand its presses to it. Something drawn over it that takes touches gives false.
bool Ui::reaches(const Object& target, Vec2 at) const {
    Object* hit = hit_test(at);
    if (!hit) return false;
    if (is_self_or_ancestor(&target, hit)) return true;
    // a graphic above the control but part of it (its handler is the control itself)
    return handler_object(hit, kPointerDown | kPointerClick) == &target;
}

// Sends a down and an up at the centre through the world's Input, under a source id of its own.
// They are sent even if the control is covered; the result only says whether the centre reaches
// it, judged after sending.
bool Ui::tap(Object& object) {
    if (!object.get_component<RectTransform>()) {
        log::warning("ui: tap on \"" + object.path() + "\", which is no UI object");
        return false;
    }
    Input& in = object.world().input();
    const Vec2 c = center_of(object);
    const int64_t src = in.automation_source();
    in.touch_down(src, c);
    in.touch_up(src, c);
    return live_object(object) && reaches(object, c);
}

bool Ui::press(Object& object) {
    if (!object.get_component<RectTransform>()) return false;
    // An object has one held touch at most, so a second press lets go of the first.
    release(object);
    Input& in = object.world().input();
    const Vec2 c = center_of(object);
    const int64_t src = in.automation_source();
    in.touch_down(src, c);
    // The source is kept so that release can lift the very touch that was put down.
    held_.push_back({&object, src});
    return live_object(object) && reaches(object, c);
}

// Does nothing for an object that is not held. The touch is lifted at the object's present centre,
// so a control that moved meanwhile is released on itself.
void Ui::release(Object& object) {
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if (it->object.get() != &object) continue;
        object.world().input().touch_up(it->source, center_of(object));
        held_.erase(it);
        // Leaves at once, since the erase has made the iterator stale.
        return;
    }
}

// A tap at a bare screen point; whether it hit something is not reported.
void Ui::touch(World& world, float x, float y) {
    Input& in = world.input();
    const int64_t src = in.automation_source();
    in.touch_down(src, {x, y});
    in.touch_up(src, {x, y});
}

std::vector<UiDumpEntry> Ui::dump(World& world) { return world.ui().dump(); }

// Lists the objects of the live canvases in drawing order. Inactive subtrees are left out by the
// walk, but the clip is not applied, so rows scrolled out of view are listed too.
std::vector<UiDumpEntry> Ui::dump() const {
    std::vector<UiDumpEntry> out;
    for (Canvas* canvas : canvases()) {
        auto visit = [&](Object& o, RectTransform* rt, const Rect& r, bool, const Rect&) {
            if (!rt && !o.get_component<Canvas>()) return;
            UiDumpEntry e;
            e.path = o.path();
            e.rect = r;
            // The object's own text comes first, then the first one found in an active child, so a
            // button shows its label. An input field's content wins over both.
            const Text* label = o.get_component<Text>();
            if (!label)
                for (Object* c : o.children())
                    if (c->active_self() && (label = c->get_component_in_children<Text>())) break;
            if (auto* field = o.get_component<InputField>())
                e.text = field->text();
            else if (label)
                e.text = label->plain_text();
            // Each component adds one kind at most, from the first cast that fits, so an object
            // with an Image and a Button gets both names.
            for (const auto& c : o.components()) {
                Component* comp = c.get();
                if (dynamic_cast<Canvas*>(comp))
                    e.kinds.push_back("Canvas");
                else if (auto* img = dynamic_cast<Image*>(comp)) {
                    e.kinds.push_back("Image");
                    e.sprite = img->sprite;
                } else if (dynamic_cast<Text*>(comp))
                    e.kinds.push_back("Text");
                else if (auto* b = dynamic_cast<Button*>(comp)) {
                    e.kinds.push_back("Button");
                    // Joined with the earlier value, so one usable control is enough to make the
                    // object clickable.
                    e.clickable = e.clickable || b->can_interact();
                } else if (auto* t = dynamic_cast<Toggle*>(comp)) {
                    e.kinds.push_back("Toggle");
                    e.clickable = e.clickable || t->can_interact();
                    e.value = t->is_on() ? 1.0f : 0.0f;
                } else if (auto* s = dynamic_cast<Slider*>(comp)) {
                    e.kinds.push_back("Slider");
                    e.value = s->value();
                } else if (dynamic_cast<ScrollRect*>(comp))
                    e.kinds.push_back("ScrollRect");
                else if (dynamic_cast<InputField*>(comp))
                    e.kinds.push_back("InputField");
            }
            // Runs a new hit test for this entry, so the cost of a dump can grow with the square
            // of the number of objects.
            e.reachable = reaches(o, {e.rect.x + e.rect.w / 2, e.rect.y + e.rect.h / 2});
            out.push_back(std::move(e));
        };
        walk_canvas(*canvas, visit);
    }
    return out;
}

}  // namespace pd
