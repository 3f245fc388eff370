/*
 * Maps between world, viewport and screen coordinates for an orthographic camera. The conversions
 * all rest on view_rect(), which is worked out afresh from the object's position and the screen
 * size, so there is no cached view to update.
 */
#include "platform/Camera.h"

#include "platform/World.h"

namespace pd {

void Camera::awake() {
    // The first camera to wake becomes the main one; later ones leave it in place.
    if (!world().main_camera()) world().set_main_camera(this);
}

void Camera::on_destroy() {
    if (world().main_camera() == this) world().set_main_camera(nullptr);
}

float Camera::aspect() const {
    return static_cast<float>(world().screen_width()) / static_cast<float>(world().screen_height());
}

Rect Camera::view_rect() const {
    const Vec3 p = object().position();
    // ortho_size is half the view height: 5 on a 1600 by 800 screen gives a view 20 wide and 10
    // high.
    const float h = ortho_size * 2;
    const float w = h * aspect();
    return {p.x - w / 2, p.y - h / 2, w, h};
}

Vec3 Camera::world_to_viewport(Vec3 world_pos) const {
    const Rect v = view_rect();
    return {(world_pos.x - v.x) / v.w, (world_pos.y - v.y) / v.h, world_pos.z - object().position().z};
}

Vec2 Camera::world_to_screen(Vec3 world_pos) const {
    const Vec3 vp = world_to_viewport(world_pos);
    return {vp.x * static_cast<float>(world().screen_width()),
            (1 - vp.y) * static_cast<float>(world().screen_height())};
}

Vec2 Camera::screen_to_viewport(Vec2 screen) const {
    return {screen.x / static_cast<float>(world().screen_width()),
            1 - screen.y / static_cast<float>(world().screen_height())};
}

Vec3 Camera::screen_to_world(Vec2 screen) const {
    const Vec2 vp = screen_to_viewport(screen);
    const Rect v = view_rect();
    return {v.x + vp.x * v.w, v.y + vp.y * v.h, 0};
}

bool Camera::is_visible(const Rect& b) const { return view_rect().overlaps(b); }

}  // namespace pd
