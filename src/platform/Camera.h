#pragma once
// The orthographic camera. World units are y-up; screen pixels have their origin at the top
// left with y down; viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right.
#include "platform/Math.h"
#include "platform/Object.h"

namespace pd {

class Camera final : public Component {
public:
    static constexpr int execution_order = -9000;
    /// Half the height of the view in world units.
    float ortho_size = 6;
    Color background{0.55f, 0.8f, 0.95f, 1};

    void awake() override;
    void on_destroy() override;

    float aspect() const;
    /// World rectangle the camera sees.
    Rect view_rect() const;
    Vec2 world_to_screen(Vec3 world) const;
    Vec3 world_to_viewport(Vec3 world) const;
    Vec2 screen_to_viewport(Vec2 screen) const;
    Vec3 screen_to_world(Vec2 screen) const;
    /// Whether a world-space box lies at least partly inside the view.
    bool is_visible(const Rect& world_bounds) const;
};

}  // namespace pd
