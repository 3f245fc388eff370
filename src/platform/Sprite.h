#pragma once
// Sprites drawn in the world: a picture from assets/art, its size in world units, a tint.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace pd {

class Camera;

/// Sorting layers, drawn back to front.
enum SortingLayer : int {
    kLayerSky = 0,
    kLayerFar = 10,
    kLayerNear = 20,
    kLayerCourse = 30,
    kLayerActors = 40,
    kLayerFront = 50
};

class SpriteRenderer final : public Component {
public:
    /// Path under assets/art, e.g. "dogs/maltese_run_0.svg"; empty draws a plain rectangle in `color`.
    std::string picture;
    /// Size in world units before the object's scale.
    Vec2 size{1, 1};
    /// Point of the picture placed at the object's position: (0.5, 0.5) centre, (0.5, 0) bottom centre.
    Vec2 pivot{0.5f, 0.5f};
    Color color = Color::white();
    bool flip_x = false;
    bool flip_y = false;
    int sorting_layer = kLayerCourse;
    int order = 0;
    /// Repeat the picture every `tile` world units across the size (0 stretches it).
    Vec2 tile{0, 0};

    /// World-space box of the picture.
    Rect world_bounds() const;
};

/// Visibility test used by the moving obstacles.
struct RendererExtensions {
    /// True when the sprite's world bounds lie at least partly inside the camera's view.
    static bool IsVisibleFrom(const SpriteRenderer& renderer, const Camera& camera);
};

}  // namespace pd
