#pragma once
// Screen-space layout of UI objects.
//
// A Canvas on an object makes it the root of a screen-space UI: its rect is the whole screen,
// measured in canvas units of a 1920 x 1080 reference screen scaled to match the HEIGHT
// (scale = screen height / 1080), so the canvas is 1080 units tall and 1440 (4:3) to 2520 (21:9)
// units wide. Every UI object below it carries a RectTransform placed in its parent's rect:
//
//   anchor_min / anchor_max  fractions of the parent rect (x from the left, y from the TOP)
//   pivot                    the point of the own rect that the position refers to (0,0 = top left)
//   anchored_position        pivot offset from the anchor point, canvas units, y down
//   size_delta               size added to the anchors' span (= the size when the anchors meet)
//
// The object's local scale scales the rect and its children about the pivot. Rects are resolved
// on demand, so a change shows at once. Object::local_position is not used by UI objects.
#include "platform/Math.h"
#include "platform/Object.h"

namespace pd {

class Canvas;

/// Nine points of a rect for anchoring.
enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// Where a rect lies on screen and how canvas units map to pixels there.
struct RectPlacement {
    /// Screen pixel of the pivot.
    Vec2 pivot_screen;
    /// Pixels per unit of this rect's own space (canvas scale times the local scales).
    Vec2 pixels_per_unit{1, 1};
    /// Size in own units.
    Vec2 size;
    Vec2 pivot;
    Rect screen_rect() const {
        const float w = size.x * pixels_per_unit.x, h = size.y * pixels_per_unit.y;
        return {pivot_screen.x - pivot.x * w, pivot_screen.y - pivot.y * h, w, h};
    }
};

class RectTransform final : public Component {
public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Canvas units, y down.
    Vec2 anchored_position;
    /// Canvas units.
    Vec2 size_delta{100, 100};
    /// Children are clipped to this rect when drawn and hit (scroll viewports, masks).
    bool clip_children = false;

    /// Anchors and pivot at one of nine points of the parent, `offset` from it (y down), a fixed size.
    void anchor_to(Anchor where, Vec2 offset, Vec2 size);
    /// Fills the parent rect, inset by the given canvas units.
    void stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    /// Spans the parent's width at the top/bottom edge with a fixed height (`inset` from the edge).
    void stretch_top(float height, float inset = 0);
    void stretch_bottom(float height, float inset = 0);

    RectPlacement placement() const;
    /// Placement given the parent's (for walks that go down the hierarchy).
    RectPlacement placement_in(const RectPlacement& parent) const;
    /// What a child of `object` is placed in: its canvas's screen, its rect, or the screen for a stray object.
    static RectPlacement parent_placement_of(const Object* object);
    /// The rect in screen pixels.
    Rect screen_rect() const { return placement().screen_rect(); }
    /// Size in canvas units of this rect's own space.
    Vec2 rect_size() const { return placement().size; }
    /// The pivot point in screen pixels.
    Vec2 screen_position() const { return placement().pivot_screen; }
    /// Moves the rect so that its pivot lands on this screen pixel.
    void set_screen_position(Vec2 screen);
    /// The RectTransform of the nearest UI ancestor, or nullptr for the canvas (or a stray rect).
    RectTransform* parent_rect() const;
    /// The canvas this rect belongs to, or nullptr.
    Canvas* canvas() const;
};

/// Root of a screen-space UI.
class Canvas final : public Component {
public:
    /// Canvases draw in ascending order (higher on top), and hit-test the other way round.
    int sort_order = 0;
    Vec2 reference_resolution{1920, 1080};

    void awake() override;
    void on_destroy() override;
    /// Pixels per canvas unit: screen height / reference height.
    float scale_factor() const;
    /// Canvas units of the whole screen.
    Vec2 size() const;
    /// Creation order, breaking ties of sort_order (the later one on top).
    uint64_t serial() const { return serial_; }

private:
    uint64_t serial_ = 0;
};

}  // namespace pd
