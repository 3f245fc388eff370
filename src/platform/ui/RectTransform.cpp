/*
 * Resolves UI rects to screen pixels from anchors, pivot, offset and local scale. A placement
 * query climbs the parents until it meets a canvas or an object without a rect, takes the screen
 * as the base there, and applies one rect per level on the way back. Nothing is cached, so an
 * edited field counts at the next query, and a deep hierarchy costs a climb each time. Canvases
 * supply the pixels per unit at the root and register with the world's UI while they live.
 */
#include "platform/ui/RectTransform.h"

#include "platform/Ui.h"
#include "platform/World.h"

namespace pd {

namespace {
Vec2 anchor_point(Anchor a) {
    switch (a) {
        case Anchor::TopLeft: return {0, 0};
        case Anchor::Top: return {0.5f, 0};
        case Anchor::TopRight: return {1, 0};
        case Anchor::Left: return {0, 0.5f};
        case Anchor::Center: return {0.5f, 0.5f};
        case Anchor::Right: return {1, 0.5f};
        case Anchor::BottomLeft: return {0, 1};
        case Anchor::Bottom: return {0.5f, 1};
        case Anchor::BottomRight: return {1, 1};
    }
    return {0.5f, 0.5f};
}

// The screen as a placement: pivot at its top left pixel, size in canvas units. At 2560 x 1440
// with a reference height of 1080 the scale is 1.333 and the size 1920 x 1080.
RectPlacement screen_placement(const World& w, const Canvas* canvas) {
    RectPlacement p;
    const float sh = static_cast<float>(w.screen_height());
    const float sw = static_cast<float>(w.screen_width());
    const float scale = canvas ? canvas->scale_factor() : sh / 1080.0f;
    p.pixels_per_unit = {scale, scale};
    p.size = {sw / scale, sh / scale};
    p.pivot = {0, 0};
    p.pivot_screen = {0, 0};
    return p;
}
}  // namespace

void RectTransform::anchor_to(Anchor where, Vec2 offset, Vec2 size) {
    const Vec2 a = anchor_point(where);
    // With the pivot on the anchor point, a zero offset puts the rect flush in that corner or on
    // that edge. At the right or bottom, negative offsets move it inwards.
    anchor_min = anchor_max = pivot = a;
    anchored_position = offset;
    size_delta = size;
}

void RectTransform::stretch(float left, float top, float right, float bottom) {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    pivot = {0.5f, 0.5f};
    size_delta = {-(left + right), -(top + bottom)};
    // The pivot is the centre, so unequal insets shift it by half their difference: left 100 and
    // right 50 in a parent 1000 wide give width 850 centred at 525, so from 100 to 950.
    anchored_position = {(left - right) / 2, (top - bottom) / 2};
}

void RectTransform::stretch_top(float height, float inset) {
    anchor_min = {0, 0};
    anchor_max = {1, 0};
    pivot = {0.5f, 0};
    size_delta = {0, height};
    anchored_position = {0, inset};
}

void RectTransform::stretch_bottom(float height, float inset) {
    anchor_min = {0, 1};
    anchor_max = {1, 1};
    pivot = {0.5f, 1};
    size_delta = {0, height};
    // y grows downwards, so moving in from the bottom edge is negative.
    anchored_position = {0, -inset};
}

RectTransform* RectTransform::parent_rect() const {
    if (object().get_component<Canvas>()) return nullptr;
    Object* p = object().parent();
    return p ? p->get_component<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (Object* o = &object(); o; o = o->parent())
        if (auto* c = o->get_component<Canvas>()) return c;
    return nullptr;
}

RectPlacement RectTransform::parent_placement_of(const Object* o) {
    if (!o) return {};
    // The canvas is tested first: an object with both a Canvas and a RectTransform counts as the
    // whole screen, whatever its rect fields say.
    if (auto* c = o->get_component<Canvas>()) return screen_placement(o->world(), c);
    if (auto* rt = o->get_component<RectTransform>()) return rt->placement();
    // an object without a rect between UI objects, or a rect outside any canvas: the screen
    return screen_placement(o->world(), nullptr);
}

RectPlacement RectTransform::placement() const {
    if (auto* c = object().get_component<Canvas>()) return screen_placement(object().world(), c);
    Object* p = object().parent();
    return placement_in(p ? parent_placement_of(p) : screen_placement(object().world(), nullptr));
}

RectPlacement RectTransform::placement_in(const RectPlacement& parent) const {
    if (auto* c = object().get_component<Canvas>()) return screen_placement(object().world(), c);
    // The parent's top left corner measured from its pivot, in the parent's units; a parent 200
    // wide with pivot 0.5 gives -100.
    const Vec2 ptl{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    const float ax0 = ptl.x + anchor_min.x * parent.size.x, ax1 = ptl.x + anchor_max.x * parent.size.x;
    const float ay0 = ptl.y + anchor_min.y * parent.size.y, ay1 = ptl.y + anchor_max.y * parent.size.y;
    RectPlacement me;
    me.size = {ax1 - ax0 + size_delta.x, ay1 - ay0 + size_delta.y};
    me.pivot = pivot;
    // The position refers to the point at the pivot's fraction between the two anchors, which is
    // the anchor itself when they meet.
    const Vec2 local{lerp(ax0, ax1, pivot.x) + anchored_position.x, lerp(ay0, ay1, pivot.y) + anchored_position.y};
    me.pivot_screen = {parent.pivot_screen.x + local.x * parent.pixels_per_unit.x,
                       parent.pivot_screen.y + local.y * parent.pixels_per_unit.y};
    const Vec3 s = object().local_scale();
    // The own scale enters only here, after the pivot has been placed, so it resizes the rect and
    // its children about a fixed pivot.
    me.pixels_per_unit = {parent.pixels_per_unit.x * s.x, parent.pixels_per_unit.y * s.y};
    return me;
}

void RectTransform::set_screen_position(Vec2 screen) {
    if (object().get_component<Canvas>()) return;  // the canvas is the screen
    const RectPlacement now = placement();
    const Vec3 s = object().local_scale();
    // the parent's pixels per unit: ours without our own scale
    const float ppx = s.x != 0 ? now.pixels_per_unit.x / s.x : 0;
    const float ppy = s.y != 0 ? now.pixels_per_unit.y / s.y : 0;
    // With a zero scale the pixels cannot be turned back into units, so the rect stays where it
    // is.
    if (ppx == 0 || ppy == 0) return;
    // anchored_position is in the parent's units: with 1 pixel per own unit and a local scale of
    // 0.5 the parent has 2, and a move of 30 pixels adds 15.
    anchored_position.x += (screen.x - now.pivot_screen.x) / ppx;
    anchored_position.y += (screen.y - now.pivot_screen.y) / ppy;
}

void Canvas::awake() { serial_ = world().ui().register_canvas(*this); }

void Canvas::on_destroy() { world().ui().unregister_canvas(*this); }

float Canvas::scale_factor() const {
    // A reference height of zero or less falls back to 1080, which avoids a division by zero.
    const float ref = reference_resolution.y > 0 ? reference_resolution.y : 1080.0f;
    return static_cast<float>(world().screen_height()) / ref;
}

Vec2 Canvas::size() const {
    const float s = scale_factor();
    return {static_cast<float>(world().screen_width()) / s, static_cast<float>(world().screen_height()) / s};
}

}  // namespace pd
