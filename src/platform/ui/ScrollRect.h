#pragma once
// A scroll list: a content rect larger than its viewport, moved by dragging, the mouse wheel and
// a fling that slows down on unscaled time (so lists scroll in panels opened over a frozen run).
// The viewport clips its children (its RectTransform's clip_children is switched on).
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Selectable.h"

namespace pd {

class RectTransform;

class ScrollRect final : public Component, public PointerHandler {
public:
    /// After the game's frame hooks and the layouts, before graphics fade.
    static constexpr int execution_order = 1100;
    enum class Movement { Unrestricted, Elastic, Clamped };

    /// Moves inside the viewport; usually a child of it anchored at its top.
    Ref<RectTransform> content;
    /// The visible window; this object's own rect when left empty.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    Movement movement = Movement::Elastic;
    /// Seconds for the content to spring back inside when Elastic.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the fling speed left after one second.
    float deceleration_rate = 0.135f;
    /// Canvas units per wheel step.
    float scroll_sensitivity = 40;
    std::vector<std::function<void(Vec2)>> on_value_changed;

    /// 1 = top, 0 = bottom (1 when the content fits).
    float vertical_normalized_position() const;
    void set_vertical_normalized_position(float v);
    /// 0 = left, 1 = right.
    float horizontal_normalized_position() const;
    void set_horizontal_normalized_position(float v);
    /// Fling speed, screen pixels per second.
    Vec2 velocity() const { return velocity_; }
    void set_velocity(Vec2 v) { velocity_ = v; }
    void stop_movement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }
    /// Where children are drawn and hit (screen pixels).
    Rect clip_rect() const;
    /// Moves the content the least that brings this screen rect (a row, a button of it) into the view.
    void scroll_into_view(const Rect& screen);
    /// Moves the content as that many wheel steps do (y > 0 shows what lies above), within its bounds.
    void scroll_steps(Vec2 steps);

    void awake() override;
    void start() override;
    void update() override;

    unsigned pointer_events() const override { return kInitializeDrag | kBeginDrag | kDrag | kEndDrag | kScroll; }
    void on_initialize_drag(PointerEvent& e) override;
    void on_begin_drag(PointerEvent& e) override;
    void on_drag(PointerEvent& e) override;
    void on_end_drag(PointerEvent& e) override;
    void on_scroll(PointerEvent& e) override;

private:
    RectTransform* view() const;
    /// How far (pixels) the content must move to sit inside the viewport, given a trial move by `delta`.
    Vec2 overshoot(Vec2 delta) const;
    /// Moves the content by a screen-pixel offset.
    void move_content(Vec2 pixels);
    float rubber(float overstretch, float view_size) const;
    void notify();

    bool dragging_ = false;
    Vec2 velocity_;
    Vec2 drag_start_pointer_;
    Vec2 drag_start_content_;  // content pivot on screen when the drag began
    Vec2 prev_content_;
    bool have_prev_ = false;
    Vec2 spring_velocity_;
};

}  // namespace pd
