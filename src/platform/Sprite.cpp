/*
 * Works out a sprite's box in world units and tests it against a camera's view.
 */
#include "platform/Sprite.h"

#include <cmath>

#include "platform/Camera.h"

namespace pd {

Rect SpriteRenderer::world_bounds() const {
    const Vec3 p = object().position();
    const Vec3 s = object().lossy_scale();
    // Mirroring by a negative scale must not give a negative width or height.
    const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

bool RendererExtensions::IsVisibleFrom(const SpriteRenderer& renderer, const Camera& camera) {
    return camera.is_visible(renderer.world_bounds());
}

}  // namespace pd
