/*
 * Checks that a camera converts consistently between world units, screen pixels and viewport
 * fractions, and that sprite bounds are tested against its view. Each row of the case table gets a
 * fresh world with its own screen size and camera, and one world point is taken to the screen, to
 * the viewport and back. The visibility test then moves one sprite across the edges of the view.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Sprite.h"
#include "platform/World.h"

namespace {

// half is half the view height in world units. Screen y grows downwards from the top and viewport
// y upwards from the bottom, so the top edge is screen y 0 but viewport y 1.
struct Case {
    int w, h;
    pd::Vec3 cam;
    float half;
    pd::Vec3 world;
    pd::Vec2 screen;
    pd::Vec2 viewport;
};

class CameraCases : public ::testing::TestWithParam<Case> {};

TEST_P(CameraCases, WorldScreenAndViewportAgree) {
    const Case c = GetParam();
    pd::World world;
    world.set_screen_size(c.w, c.h);
    pd::Object& o = world.create("Main Camera");
    o.set_position(c.cam);
    auto& cam = o.add_component<pd::Camera>();
    cam.ortho_size = c.half;
    ASSERT_EQ(world.main_camera(), &cam);
    const pd::Vec2 s = cam.world_to_screen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.01);
    EXPECT_NEAR(s.y, c.screen.y, 0.01);
    const pd::Vec3 v = cam.world_to_viewport(c.world);
    EXPECT_NEAR(v.x, c.viewport.x, 1e-4);
    EXPECT_NEAR(v.y, c.viewport.y, 1e-4);
    // The computed s is fed back in, not the table's value, so this and the next conversion check
    // a round trip.
    const pd::Vec2 v2 = cam.screen_to_viewport(s);
    EXPECT_NEAR(v2.x, c.viewport.x, 1e-4);
    EXPECT_NEAR(v2.y, c.viewport.y, 1e-4);
    const pd::Vec3 back = cam.screen_to_world(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-3);
    EXPECT_NEAR(back.y, c.world.y, 1e-3);
}

// Pixels per unit are height / (2 * half): 1080 / 12 = 90 in the first row, 720 / 18 = 40 in the
// fourth. There 4.5 units up is 180 px above the middle at 360, giving y 180. Half the view width
// is half * w / h, so 32 / 3 in the third row reaches the left edge.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraCases,
    ::testing::Values(
        Case{1920, 1080, {0, 0, -10}, 6, {0, 0, 0}, {960, 540}, {0.5f, 0.5f}},
        Case{1920, 1080, {0, 0, -10}, 6, {0, 6, 0}, {960, 0}, {0.5f, 1}},
        Case{1920, 1080, {10, 0, -10}, 6, {10 - 32.0f / 3, -6, 0}, {0, 1080}, {0, 0}},
        Case{1280, 720, {5, 2.91f, -10}, 9, {5, 2.91f + 4.5f, 0}, {640, 180}, {0.5f, 0.75f}},
        Case{2400, 1080, {0, 0, -10}, 6, {6, 0, 0}, {1200 + 6 * 90, 540}, {0.5f + 6 / (12 * 2400.0f / 1080), 0.5f}}));

TEST(Camera, SpriteBoundsAgainstTheView) {
    pd::World world;
    auto& cam = world.create("cam").add_component<pd::Camera>();
    cam.ortho_size = 6;  // view x from -10.67 to 10.67 at 16:9
    pd::Object& truck = world.create("truck");
    auto& sprite = truck.add_component<pd::SpriteRenderer>();
    sprite.size = {5, 2.4f};
    truck.set_position({13, 0, 0});  // left edge at 10.5: just inside
    EXPECT_TRUE(pd::RendererExtensions::IsVisibleFrom(sprite, cam));
    truck.set_position({13.3f, 0, 0});  // left edge at 10.8: just outside
    EXPECT_FALSE(pd::RendererExtensions::IsVisibleFrom(sprite, cam));
    // The bottom edge is at 8.3 - 1.2 = 7.1, over the view's top at 6. x is centred, so only the
    // vertical test can reject it.
    truck.set_position({0, 8.3f, 0});  // above the view
    EXPECT_FALSE(pd::RendererExtensions::IsVisibleFrom(sprite, cam));
}

}  // namespace
