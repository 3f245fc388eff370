// Every label of the lobby, its panels, the name dialog with its letter board, a run and the
// results of a clear, drawn through the real text renderer at the narrowest, the common and the
// widest screen: its text stays inside its box and nothing is smaller than 12 pixels on a
// 720-pixel screen. A label drawn over a button (its title, a price, a caption beside an icon)
// reads on one line, clear of the gloss dot at the button's left end and of its outline at the
// right.
#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>

#include "core/Qna.h"
#include "core/TermKeys.h"
#include "lobby/Lobby.h"
#include "platform/Ui.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/Window.h"
#include "run/RunWorld.h"

namespace {

struct Shape {
    int w, h;
    const char* language = "English";
};

/// Share of a button's width its labels keep clear at the left: the picture's gloss dot lies from
/// 0.09 to 0.13 of its width, and a row's titles keep this same share clear.
constexpr float kGlossShare = 0.17f;
/// At the right the picture has only its outline in the rounded end: some air from it.
constexpr float kEndShare = 0.08f;

/// The button whose picture a label is drawn over (the label's own object or one it lies in), or null.
const pd::RectTransform* button_under(const pd::Object& label) {
    for (const pd::Object* o = &label; o; o = o->parent()) {
        const pd::Image* picture = o->get_component<pd::Image>();
        if (!picture) continue;
        for (const char* sprite :
             {"ui/button_blue.svg", "ui/button_green.svg", "ui/button_orange.svg", "ui/button_white.svg"})
            if (picture->sprite == sprite) return o->get_component<pd::RectTransform>();
    }
    return nullptr;
}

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
        pd::sdl::install_text_measure(world);  // rows of titles take the size that fits, as in the game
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
            if (const pd::RectTransform* button = button_under(*l.object)) {
                const pd::Rect b = button->screen_rect();
                EXPECT_EQ(l.lines, 1) << what << ": " << path << " breaks over lines on its button";
                EXPECT_GE(l.content.x, b.x + kGlossShare * b.w - kSlack)
                    << what << ": " << path << " stands on its button's gloss";
                EXPECT_LE(l.content.x + l.content.w, b.x + (1 - kEndShare) * b.w + kSlack)
                    << what << ": " << path << " runs into its button's end";
            }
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
    // a question with its price, a notice, the exit panel and the settings' About page
    const struct {
        const char* name;
        std::function<void(Game&)> open;
    } dialogs[] = {
        {"level-up question",
         [](Game&) {
             Qna::Instance->ONCLICK_qna1("LevelUp");
             Qna::Instance->ONCLICK_qna2("");
         }},
        {"notice",
         [](Game& g) { g.confirm_popup(g.world().localisation().text(terms::You_do_not_enough_diamonds), true); }},
        {"exit panel", [](Game& g) { g.pre_exit(); }},
        {"About",
         [](Game& g) {
             g.open_popup("Settings");
             g.open_about();
         }},
    };
    for (const auto& d : dialogs) {
        d.open(game());
        frames(2);
        check_labels(screen + " " + d.name);
        game().qna_close();
        game().confirm_ok();
        game().close_all();
        frame();
    }
    Lobby::Instance->ONCLICK_open_nameDogPopup();
    frames(2);
    check_labels(screen + " name dialog");
    pd::LetterBoard& board = *Lobby::Instance->nameBoard;
    board.open();
    frames(2);
    check_labels(screen + " letter board");
    board.show_page(1);
    frames(2);
    check_labels(screen + " letter board's second page");
    game().close_all();
    frame();
    // a clear of the second stage: Next shows the third stage, locked, with its price
    game().unlock_stage_c = false;
    start_run(flat("S").end_flag(6), 2);
    ASSERT_TRUE(run_until([&] { return play().is_show_game_result; }, 600));
    frames(2);
    ASSERT_TRUE(play().nextStageLockedSet->active_in_hierarchy());
    check_labels(screen + " results of a clear");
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
                         ::testing::Values(Shape{1280, 720}, Shape{1024, 768}, Shape{1920, 1080}, Shape{2560, 1080},
                                           Shape{1024, 768, "Korean"}, Shape{1920, 1080, "Korean"},
                                           Shape{2560, 1080, "Korean"}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h) + i.param.language;
                         });

}  // namespace
