#pragma once
// A slider: a value between min and max, shown by a fill rect and a handle rect whose anchors
// follow the value; dragged by pointer while interactable.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace pd {

class RectTransform;

class Slider final : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    /// Grows with the value: its anchor_max (or anchor_min, reversed) follows it, so give it zero size_delta along the
    /// axis.
    Ref<RectTransform> fill_rect;
    /// Its anchors sit at the value along the axis.
    Ref<RectTransform> handle_rect;
    std::vector<std::function<void(float)>> on_value_changed;

    float min_value() const { return min_; }
    float max_value() const { return max_; }
    void set_min_value(float v);
    void set_max_value(float v);
    bool whole_numbers() const { return whole_; }
    void set_whole_numbers(bool on);
    float value() const { return value_; }
    /// Clamped to [min, max] (rounded when whole numbers); listeners are called when it changed and `notify`.
    void set_value(float v, bool notify = true);
    /// 0 at min, 1 at max (0 when min == max).
    float normalized_value() const;
    void set_normalized_value(float t, bool notify = true);

    void start() override;
    unsigned pointer_events() const override { return Selectable::pointer_events() | kInitializeDrag | kDrag; }
    void on_pointer_down(PointerEvent& e) override;
    void on_initialize_drag(PointerEvent& e) override;
    void on_drag(PointerEvent& e) override;

private:
    float clamp_value(float v) const;
    void update_visuals();
    void set_from_pointer(Vec2 screen);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace pd
