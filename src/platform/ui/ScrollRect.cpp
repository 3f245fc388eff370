/*
 * Moves a content rect inside a view rect and reports its position to listeners. Drags, wheel
 * steps, jumps and the per-frame motion each work out a pixel offset and hand it to move_content,
 * which checks no bounds itself. Limits come from overshoot, which tells how much a trial move
 * must be corrected. During a drag, update only measures the content's speed; afterwards it uses
 * that speed for a fling, or springs the content back from past an edge.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/World.h"
#include "platform/ui/RectTransform.h"

namespace pd {

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return object().get_component<RectTransform>();
}

Rect ScrollRect::clip_rect() const {
    RectTransform* v = view();
    return v ? v->screen_rect() : Rect{};
}

void ScrollRect::awake() {
    if (RectTransform* v = view()) v->clip_children = true;
}

void ScrollRect::start() {
    if (RectTransform* v = view()) v->clip_children = true;
}

// The result is the correction to add after the trial move, zero on an axis that is in bounds or
// switched off. With a view from 0 to 100, a content of 300 moved to -220 ends at 80, which gives
// +20; moved to 15 it gives -15.
Vec2 ScrollRect::overshoot(Vec2 delta) const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return {};
    const Rect vr = v->screen_rect();
    Rect cr = c->screen_rect();
    cr.x += delta.x;
    cr.y += delta.y;
    Vec2 o;
    // per axis: a content shorter than the view stays at the view's top/left
    auto axis = [](float vmin, float vsize, float cmin, float csize) {
        if (csize <= vsize) return vmin - cmin;
        if (cmin > vmin) return vmin - cmin;
        if (cmin + csize < vmin + vsize) return vmin + vsize - (cmin + csize);
        return 0.0f;
    };
    if (horizontal) o.x = axis(vr.x, vr.w, cr.x, cr.w);
    if (vertical) o.y = axis(vr.y, vr.h, cr.y, cr.h);
    return o;
}

// A row from 280 to 340 in a view from 100 to 300 gives 300 - 340 = -40, so the content goes up 40
// pixels. A rect already in view leaves a running fling alone and calls no listeners.
void ScrollRect::scroll_into_view(const Rect& r) {
    const Rect view = clip_rect();
    auto shift = [](float lo, float size, float view_lo, float view_size) {
        if (size >= view_size || lo < view_lo) return view_lo - lo;  // too big: its start shows
        if (lo + size > view_lo + view_size) return view_lo + view_size - (lo + size);
        return 0.0f;
    };
    const Vec2 by{horizontal ? shift(r.x, r.w, view.x, view.w) : 0, vertical ? shift(r.y, r.h, view.y, view.h) : 0};
    if (by.x == 0 && by.y == 0) return;
    stop_movement();
    move_content(by);
    notify();
}

void ScrollRect::move_content(Vec2 pixels) {
    RectTransform* c = content.get();
    if (!c || (pixels.x == 0 && pixels.y == 0)) return;
    c->set_screen_position(c->screen_position() + pixels);
}

// Grows ever more slowly and stays below view_size, keeping the sign: 100 pixels over in a view of
// 400 gives (1 - 1 / 1.1375) * 400, about 48.
float ScrollRect::rubber(float overstretch, float view_size) const {
    if (view_size <= 0) return 0;
    return (1 - 1 / (std::fabs(overstretch) * 0.55f / view_size + 1)) * view_size * (overstretch < 0 ? -1 : 1);
}

void ScrollRect::notify() {
    if (on_value_changed.empty()) return;
    const Vec2 v{horizontal_normalized_position(), vertical_normalized_position()};
    const auto copy = on_value_changed;
    for (const auto& f : copy)
        if (f) f(v);
}

// A content 600 high in a view of 200 hides 400; with 100 of that above the top, the result is 1 -
// 100 / 400 = 0.75. It is not clamped, so a stretched content reads above 1 or below 0.
float ScrollRect::vertical_normalized_position() const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return 1;
    const Rect vr = v->screen_rect(), cr = c->screen_rect();
    const float hidden = cr.h - vr.h;
    if (hidden <= 0) return 1;
    return 1 - (vr.y - cr.y) / hidden;
}

// n is not clamped, so values outside 0 to 1 place the content past an edge. A content that fits
// goes to the view's top.
void ScrollRect::set_vertical_normalized_position(float n) {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v || !std::isfinite(n)) return;
    const Rect vr = v->screen_rect(), cr = c->screen_rect();
    const float hidden = std::max(0.0f, cr.h - vr.h);
    const float target_y = vr.y - (1 - n) * hidden;
    move_content({0, target_y - cr.y});
    velocity_.y = 0;
    notify();
}

float ScrollRect::horizontal_normalized_position() const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return 0;
    const Rect vr = v->screen_rect(), cr = c->screen_rect();
    const float hidden = cr.w - vr.w;
    if (hidden <= 0) return 0;
    return (vr.x - cr.x) / hidden;
}

void ScrollRect::set_horizontal_normalized_position(float n) {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v || !std::isfinite(n)) return;
    const Rect vr = v->screen_rect(), cr = c->screen_rect();
    const float hidden = std::max(0.0f, cr.w - vr.w);
    move_content({vr.x - n * hidden - cr.x, 0});
    velocity_.x = 0;
    notify();
}

void ScrollRect::on_initialize_drag(PointerEvent&) { velocity_ = {}; }

void ScrollRect::on_begin_drag(PointerEvent& e) {
    if (!content) return;
    dragging_ = true;
    drag_start_pointer_ = e.press_position;  // the content follows the finger from where it first touched
    drag_start_content_ = content->screen_position();
    have_prev_ = false;
}

void ScrollRect::on_drag(PointerEvent& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    // Measured from the start of the drag, not from the last event, so the stretch applied below
    // does not build up from event to event.
    Vec2 d = e.position - drag_start_pointer_;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    Vec2 target = drag_start_content_ + d;
    const Vec2 now = c->screen_position();
    const Vec2 over = overshoot(target - now);
    if (movement == Movement::Elastic) {
        const Rect vr = view() ? view()->screen_rect() : Rect{};
        // the part past the edge shrinks to a rubber-band stretch
        if (over.x != 0) target.x += over.x - rubber(over.x, vr.w);
        if (over.y != 0) target.y += over.y - rubber(over.y, vr.h);
    } else if (movement == Movement::Clamped) {
        target = target + over;
    }
    move_content(target - now);
    notify();
}

void ScrollRect::on_end_drag(PointerEvent&) { dragging_ = false; }

void ScrollRect::on_scroll(PointerEvent& e) { scroll_steps(e.scroll); }

void ScrollRect::scroll_steps(Vec2 steps) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 d = steps;
    // a wheel on a list that only scrolls one way moves it along that way
    if (vertical && !horizontal && d.y == 0) d.y = d.x;
    if (horizontal && !vertical && d.x == 0) d.x = d.y;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    const RectPlacement p = c->placement();
    const Vec3 s = c->object().local_scale();
    const float ppu = s.y != 0 ? p.pixels_per_unit.y / s.y : p.pixels_per_unit.y;
    // wheel up (y > 0) shows what lies above: the content moves down the screen
    Vec2 px{-d.x * scroll_sensitivity * ppu, d.y * scroll_sensitivity * ppu};
    // Elastic stops at the edges here too: at the top, a step worth +80 pixels meets an overshoot
    // of -80 and nothing moves.
    if (movement != Movement::Unrestricted) px = px + overshoot(px);
    move_content(px);
    notify();
}

void ScrollRect::update() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = world().time().unscaled_delta;
    if (dt <= 0) return;
    const Vec2 pos = c->screen_position();
    const Vec2 over = overshoot({});
    bool moved = false;
    if (!dragging_) {
        Vec2 step;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float& sv = axis == 0 ? spring_velocity_.x : spring_velocity_.y;
            const float o = axis == 0 ? over.x : over.y;
            float& out = axis == 0 ? step.x : step.y;
            if (movement == Movement::Elastic && o != 0) {
                // critically damped spring back inside the view
                const float omega = 2.0f / std::max(elasticity, 1e-4f);
                const float k = omega * dt;
                const float e = 1.0f / (1 + k + 0.48f * k * k + 0.235f * k * k * k);
                const float change = -o;  // offset from where the content should rest
                const float temp = (sv + omega * change) * dt;
                sv = (sv - omega * temp) * e;
                float next = (change + temp) * e;
                if (std::fabs(next) < 0.5f) {
                    next = 0;
                    sv = 0;
                }
                out = next - change;
                v = 0;
            } else if (inertia && v != 0) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second.
                v *= std::pow(deceleration_rate, dt);
                if (std::fabs(v) < 1) v = 0;
                out = v * dt;
            } else {
                v = 0;
                sv = 0;
            }
        }
        if (movement == Movement::Clamped) {
            // Even a zero step is corrected, so a content left outside by a change of size returns
            // at once. An axis that needed correcting loses its fling.
            const Vec2 fix = overshoot(step);
            if (fix.x != 0) velocity_.x = 0;
            if (fix.y != 0) velocity_.y = 0;
            step = step + fix;
        }
        if (step.x != 0 || step.y != 0) {
            move_content(step);
            moved = true;
        }
    } else if (inertia && have_prev_) {
        const Vec2 measured = (pos - prev_content_) * (1 / dt);
        // At dt 0.02, a move of 10 pixels measures 500 per second and pulls velocity_ a fifth of
        // the way there, which evens out jerky frames.
        velocity_ = {lerp(velocity_.x, measured.x, dt * 10), lerp(velocity_.y, measured.y, dt * 10)};
    }
    prev_content_ = c->screen_position();
    // The first update of a drag only records a position; measuring starts with the second.
    have_prev_ = dragging_;
    if (moved) notify();
}

}  // namespace pd
