/*
 * Keeps a number between two bounds and mirrors it into the anchors of a fill and a handle. A
 * press or drag goes through set_from_pointer, which turns the screen position into a fraction,
 * and set_normalized_value, which turns that into a value. set_value then clamps it, updates the
 * anchors and calls the listeners, in that order.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace pd {

// A NaN or infinity becomes the minimum. The bounds are sorted for std::clamp, which needs low
// before high, so a slider running from 10 down to 0 works as well.
float Slider::clamp_value(float v) const {
    if (!std::isfinite(v)) v = min_;
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (whole_) v = std::round(v);
    return v;
}

void Slider::set_min_value(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    set_value(value_);
    // set_value returns early if the value still fits, yet its fraction may have moved: value 5
    // with the maximum raised from 10 to 20 goes from 0.5 to 0.25.
    update_visuals();
}

void Slider::set_max_value(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    set_value(value_);
    update_visuals();
}

void Slider::set_whole_numbers(bool on) {
    whole_ = on;
    set_value(value_);
    update_visuals();
}

void Slider::set_value(float v, bool notify) {
    const float c = clamp_value(v);
    if (c == value_) return;
    value_ = c;
    update_visuals();
    if (notify) {
        const auto copy = on_value_changed;
        for (const auto& f : copy)
            if (f) f(value_);
    }
}

float Slider::normalized_value() const {
    if (min_ == max_) return 0;
    return clamp01((value_ - min_) / (max_ - min_));
}

void Slider::set_normalized_value(float t, bool notify) { set_value(lerp(min_, max_, clamp01(t)), notify); }

void Slider::start() {
    Selectable::start();
    update_visuals();
}

// At t = 0.3 a left-to-right fill spans 0 to 0.3, and a right-to-left one 0.7 to 1 with the handle
// at 0.7. Anchors on the other axis are left alone.
void Slider::update_visuals() {
    const float t = normalized_value();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    // screen y grows downward, so bottom-to-top is the reversed one
    auto set_axis = [&](Vec2& v, float value) { (vertical ? v.y : v.x) = value; };
    if (RectTransform* fill = fill_rect.get()) {
        if (reversed) {
            set_axis(fill->anchor_min, 1 - t);
            set_axis(fill->anchor_max, 1);
        } else {
            set_axis(fill->anchor_min, 0);
            set_axis(fill->anchor_max, t);
        }
    }
    if (RectTransform* handle = handle_rect.get()) {
        const float at = reversed ? 1 - t : t;
        set_axis(handle->anchor_min, at);
        set_axis(handle->anchor_max, at);
    }
}

// Anchors are fractions of the parent, so the pointer is measured against the handle's parent,
// then the fill's, then this object. With an area starting at x = 100 and 200 wide, x = 150 gives
// 0.25, or 0.75 when reversed.
void Slider::set_from_pointer(Vec2 screen) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handle_rect.get()) area = h->parent_rect();
    if (!area)
        if (RectTransform* f = fill_rect.get()) area = f->parent_rect();
    if (!area) area = object().get_component<RectTransform>();
    if (!area) return;
    const Rect r = area->screen_rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    const float span = vertical ? r.h : r.w;
    if (span <= 0) return;
    float t = vertical ? (screen.y - r.y) / span : (screen.x - r.x) / span;
    if (reversed) t = 1 - t;
    set_normalized_value(t);
}

void Slider::on_pointer_down(PointerEvent& e) {
    Selectable::on_pointer_down(e);
    if (can_interact()) set_from_pointer(e.position);
}

void Slider::on_initialize_drag(PointerEvent& e) { e.use_drag_threshold = false; }

void Slider::on_drag(PointerEvent& e) {
    if (can_interact()) set_from_pointer(e.position);
}

}  // namespace pd
