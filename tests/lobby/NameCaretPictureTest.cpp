// The name dialog's caret as the player sees it: pictures from the software renderer the headless
// screenshots use. It stands steady right after typing (so a screenshot then shows it), then blinks.
#include <algorithm>
#include <vector>

#include "core/GameWorld.h"
#include "lobby/Lobby.h"
#include "platform/OffscreenPicture.h"
#include "platform/OffscreenVideo.h"
#include "platform/Ui.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace {

/// The box around the pixels of `area` that differ between two pictures (w 0 when none does).
pd::Rect differing(const Picture& a, const Picture& b, const pd::Rect& area) {
    int x0 = a.w, y0 = a.h, x1 = -1, y1 = -1;
    for (int y = std::max(0, static_cast<int>(area.y)); y < std::min(a.h, static_cast<int>(area.y + area.h)); ++y)
        for (int x = std::max(0, static_cast<int>(area.x)); x < std::min(a.w, static_cast<int>(area.x + area.w)); ++x)
            if (a.px[static_cast<size_t>(y) * a.w + x] != b.px[static_cast<size_t>(y) * b.w + x]) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

class NameCaretPicture : public GameWorld {
protected:
    static void SetUpTestSuite() { OffscreenVideo::start(); }
    static void TearDownTestSuite() { OffscreenVideo::stop(); }
    /// Frames until `seconds` of real time have passed since `from`.
    void run_until(double from, double seconds) {
        while (world.time().unscaled_time - from < seconds - 1e-6) frame();
    }
};

TEST_F(NameCaretPicture, TheCaretShowsRightAfterTypingThenBlinks) {
    start_lobby();
    Lobby& lobby = *Lobby::Instance;
    pd::InputField& field = *lobby.dogNameInputText;
    lobby.ONCLICK_open_nameDogPopup();
    frame();
    ASSERT_TRUE(world.ui().tap(field.object()));
    frame();
    ASSERT_TRUE(field.is_focused());
    world.input().text_input("Rex");
    frame();
    const double typed = world.time().unscaled_time;
    const pd::Rect box = field.object().get_component<pd::RectTransform>()->screen_rect();
    const pd::Rect text = field.text_component->rect_transform()->screen_rect();

    const Picture steady = shoot(world, "steady");
    run_until(typed, 0.5);
    EXPECT_TRUE(field.caret_visible()) << "still steady half a second after typing";
    run_until(typed, pd::InputField::kCaretSteady + 0.2);
    ASSERT_FALSE(field.caret_visible());
    const Picture off = shoot(world, "off");
    run_until(typed, pd::InputField::kCaretSteady + pd::InputField::kCaretBlink / 2 + 0.2);
    ASSERT_TRUE(field.caret_visible());
    const Picture on = shoot(world, "on");
    ASSERT_EQ(steady.px.size(), off.px.size());

    // what the caret adds: a thin upright bar in the field, after the text's middle, about a line high
    const pd::Rect caret = differing(steady, off, box);
    ASSERT_GT(caret.w, 0) << "no caret in the field right after typing";
    EXPECT_LE(caret.w, 6);
    EXPECT_GE(caret.h, 0.4f * text.h);
    EXPECT_GT(caret.x, text.x + text.w / 2) << "the caret stands after the typed letters";
    EXPECT_GE(caret.y, box.y);
    EXPECT_LE(caret.y + caret.h, box.y + box.h);
    EXPECT_EQ(differing(steady, on, box).w, 0) << "blinking back on, the caret is drawn as it was";

    // and it goes with the focus
    ASSERT_TRUE(world.ui().tap(*world.find("Lobby/NameDialog/Body/Ok")));
    frame();
    EXPECT_FALSE(field.caret_visible());
}

}  // namespace
