// The action key's recharge as the player sees it: pictures of the run just before and just after
// a throw, from the same software renderer the headless screenshots use.
#include <cmath>

#include "platform/OffscreenPicture.h"
#include "platform/OffscreenVideo.h"
#include "run/RunWorld.h"

namespace {

class ActionKeyPicture : public RunWorld {
protected:
    static void SetUpTestSuite() { OffscreenVideo::start(); }
    static void TearDownTestSuite() { OffscreenVideo::stop(); }
};

// On every stage's sky: the shade of the recharge darkens the round key and nothing around it,
// and the key stays as solid as it was (what lay behind it does not show through).
TEST_F(ActionKeyPicture, TheRechargeStaysInsideTheRoundKey) {
    for (const int stage : {1, 2, 3}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        world.set_screen_size(1920, 1080);
        start_run(flat("S"), stage);
        // the dog and the camera stand and the scenery that scrolls is put away, so that only the key changes
        // between the pictures
        play().moveSpeed = 0;
        for (auto* layer : {&play().background1_stage2, &play().background1, &play().background2, &play().background3,
                            &play().background1_stage3})
            if (*layer) (*layer)->set_active(false);
        frames(30);
        const Picture before = shoot(world, "before");
        play().action();
        frame();
        const Picture after = shoot(world, "after");
        ASSERT_EQ(before.w, 1920);
        ASSERT_EQ(after.w, 1920);

        const pd::Rect key = play().actionKeyObject->get_component<pd::RectTransform>()->screen_rect();
        // the stock beside the key counts one boomerang less: its label changes by right
        const pd::Rect count =
            play().boomerangLeftObject->find_child("count")->get_component<pd::RectTransform>()->screen_rect();
        const pd::Rect count_right =
            play().boomerangRightObject->find_child("count")->get_component<pd::RectTransform>()->screen_rect();
        const float cx = key.x + key.w / 2, cy = key.y + key.h / 2, r = key.w / 2;
        int darkened_outside = 0, darkened_inside = 0, inside = 0;
        for (int y = static_cast<int>(key.y) - 20; y < static_cast<int>(key.y + key.h) + 20; ++y)
            for (int x = static_cast<int>(key.x) - 20; x < static_cast<int>(key.x + key.w) + 20; ++x) {
                if (x < 0 || y < 0 || x >= before.w || y >= before.h) continue;
                const pd::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
                if (count.contains(at) || count_right.contains(at)) continue;
                const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                const bool darker = after.luma(x, y) < before.luma(x, y) - 25;
                if (d > r + 2) {
                    darkened_outside += darker;
                } else if (d < r * 0.85f) {
                    ++inside;
                    darkened_inside += darker;
                }
            }
        EXPECT_EQ(darkened_outside, 0) << "pixels around the key darkened by the recharge";
        EXPECT_GT(darkened_inside, inside / 2) << "the recharge shows on the key";
        game().close_all();
    }
}

}  // namespace
