// Every label of the lobby, its panels and a run, drawn through the real text renderer at the
// narrowest, the common and the widest screen: its text stays inside its box and nothing is
// smaller than 12 pixels on a 720-pixel screen.
#include <SDL.h>

#include <cmath>
#include <memory>

#include "platform/Ui.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/Window.h"
#include "run/RunWorld.h"

namespace {

struct Shape {
    int w, h;
    const char* language = "English";
};

class TextFit : public RunWorld, public ::testing::WithParamInterface<Shape> {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    void TearDown() override {
        window.reset();
        RunWorld::TearDown();
    }

    /// One window per world: the window's picture cache listens to the world's scene loads.
    void open(int w, int h) {
        pd::sdl::WindowOptions o;
        o.width = w;
        o.height = h;
        o.vsync = false;
        o.hidden = true;
        window = std::make_unique<pd::sdl::Window>(o);
        ASSERT_TRUE(window->ok());
        window->renderer().set_synchronous(true);
        window->attach(world);
    }
    /// Draws the frame and checks every label drawn; `what` names the screen in failures.
    void check_labels(const std::string& what) {
        pd::sdl::Renderer& r = window->renderer();
        if (!r.text().fonts().available()) GTEST_SKIP() << "no font files";
        r.draw(world);
        const float min_px = std::floor(12.0f * static_cast<float>(world.screen_height()) / 720.0f);
        ASSERT_FALSE(r.labels_drawn().empty());
        for (const pd::sdl::DrawnLabel& l : r.labels_drawn()) {
            if (!l.object) continue;
            const std::string path = l.object->path();
            constexpr float kSlack = 1.5f;
            EXPECT_GE(l.content.x, l.rect.x - kSlack) << what << ": " << path << " runs out on the left";
            EXPECT_LE(l.content.x + l.content.w, l.rect.x + l.rect.w + kSlack)
                << what << ": " << path << " runs out on the right";
            EXPECT_LE(l.content.h, l.rect.h + kSlack) << what << ": " << path << " is taller than its box";
            EXPECT_GE(l.smallest_px, min_px) << what << ": " << path << " is too small to read";
        }
    }
    std::unique_ptr<pd::sdl::Window> window;
};

TEST_P(TextFit, EveryLabelFitsItsBoxAndReadsOnThisScreen) {
    const char* panels[] = {"Settings", "GoldsShop", "Playgame", "Dogs", "Upgrade", "Shop", "Achievement"};
    const Shape s = GetParam();
    const std::string screen = std::to_string(s.w) + "x" + std::to_string(s.h) + " " + s.language;
    pd::Localisation::set_device_language_override(s.language);
    open(s.w, s.h);
    world.load_scene_now("Game");
    frames(2);
    ASSERT_EQ(world.localisation().current_language(), s.language);
    check_labels(screen + " lobby");
    for (const char* panel : panels) {
        game().open_popup(panel);
        frames(2);
        check_labels(screen + " " + panel);
        game().close_all();
        frame();
    }
    start_run(flat("S"));
    frames(2);
    check_labels(screen + " run");
    play().pause_game();
    frame();
    play().ONCLICK_ask_leave_run();
    frame();
    check_labels(screen + " leaving");
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFit,
                         ::testing::Values(Shape{1280, 720}, Shape{1024, 768}, Shape{2560, 1080},
                                           Shape{1024, 768, "Korean"}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h) + i.param.language;
                         });

}  // namespace
