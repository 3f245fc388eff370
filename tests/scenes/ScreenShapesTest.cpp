// Every screen shape from 4:3 to 21:9, read from the same UI dump the automation writes: each
// panel with its close button lies inside the screen, the top bar's counters keep apart, and
// during a run no control covers the dog.
#include "lobby/Lobby.h"
#include "platform/Camera.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "run/RunWorld.h"

namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{1024, 768}, {1280, 960}, {1920, 1080}, {2340, 1080}, {2560, 1080}};

std::string name_of(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

const pd::UiDumpEntry* entry(const std::vector<pd::UiDumpEntry>& dump, const std::string& path) {
    for (const pd::UiDumpEntry& e : dump)
        if (e.path == path) return &e;
    return nullptr;
}

bool inside(const pd::Rect& r, const Shape& s) {
    constexpr float kSlack = 0.5f;  // rounding of the canvas scale
    return r.x >= -kSlack && r.y >= -kSlack && r.x + r.w <= s.w + kSlack && r.y + r.h <= s.h + kSlack;
}

std::string describe(const pd::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " +
           std::to_string(r.h) + ")";
}

class ScreenShapes : public RunWorld {};

TEST_F(ScreenShapes, EveryPanelAndItsCloseButtonLieInsideTheScreen) {
    const char* panels[] = {"Settings", "GoldsShop", "Playgame", "Dogs", "Upgrade", "Shop", "Achievement"};
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(name_of(s));
        world.set_screen_size(s.w, s.h);
        if (!Game::Instance) start_lobby();
        frame();
        for (const char* panel : panels) {
            SCOPED_TRACE(panel);
            game().open_popup(panel);
            frames(2);
            const std::vector<pd::UiDumpEntry> dump = pd::Ui::dump(world);
            const std::string root = std::string("Canvas_common/") + panel + "/Body";
            const pd::UiDumpEntry* body = entry(dump, root);
            const pd::UiDumpEntry* close = entry(dump, root + "/Close");
            ASSERT_TRUE(body && close);
            EXPECT_TRUE(inside(body->rect, s)) << describe(body->rect);
            EXPECT_TRUE(inside(close->rect, s)) << describe(close->rect);
            EXPECT_TRUE(close->reachable) << "a finger can tap the close button";
            game().close_all();
            frame();
        }
        // the counters and the buttons of the top bar, each apart from the others
        const std::vector<pd::UiDumpEntry> dump = pd::Ui::dump(world);
        const char* bar[] = {"GoldPill", "DiamondPill", "GoldsShop", "Settings"};
        for (size_t i = 0; i < std::size(bar); ++i) {
            const pd::UiDumpEntry* a = entry(dump, std::string("TopBar/Bar/") + bar[i]);
            ASSERT_TRUE(a) << bar[i];
            EXPECT_TRUE(inside(a->rect, s)) << bar[i];
            for (size_t j = i + 1; j < std::size(bar); ++j) {
                const pd::UiDumpEntry* b = entry(dump, std::string("TopBar/Bar/") + bar[j]);
                ASSERT_TRUE(b) << bar[j];
                EXPECT_FALSE(a->rect.overlaps(b->rect)) << bar[i] << " and " << bar[j];
            }
        }
    }
}

// The dog's picture on screen, as the camera sees it.
pd::Rect dog_rect(pd::World& world, pd::Object& dog) {
    const auto* s = dog.get_component<pd::SpriteRenderer>();
    const pd::Camera& cam = *world.main_camera();
    const pd::Vec3 p = dog.position();
    const pd::Vec2 a = cam.world_to_screen({p.x - s->size.x * s->pivot.x, p.y + s->size.y * (1 - s->pivot.y), 0});
    const pd::Vec2 b = cam.world_to_screen({p.x + s->size.x * (1 - s->pivot.x), p.y - s->size.y * s->pivot.y, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Running on the ground and at the top of a double jump, with the jump key on either side: no
// control, counter or label of the run lies over the dog. Full-screen layers (the canvas, the
// red flash that catches nothing) are not controls.
TEST_F(ScreenShapes, NoControlCoversTheDogDuringARun) {
    for (const bool jump_left : {true, false}) {
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(name_of(s) + (jump_left ? ", jump key left" : ", jump key right"));
            world.set_screen_size(s.w, s.h);
            Data::jump_key_left = jump_left;
            start_run(flat("S"));
            frames(30);
            for (const char* moment : {"running", "jumping"}) {
                SCOPED_TRACE(moment);
                if (std::string(moment) == "jumping") {
                    ASSERT_TRUE(world.ui().tap(*play().jumpKeyObject));
                    frames(12);
                    ASSERT_TRUE(world.ui().tap(*play().jumpKeyObject));
                    frames(20);
                }
                const pd::Rect dog_box = dog_rect(world, dog());
                ASSERT_GT(dog_box.w, 10);
                for (const pd::UiDumpEntry& e : pd::Ui::dump(world)) {
                    if (e.rect.w * e.rect.h >= 0.5f * s.w * s.h) continue;
                    EXPECT_FALSE(e.rect.overlaps(dog_box))
                        << e.path << " " << describe(e.rect) << " covers the dog " << describe(dog_box);
                }
            }
        }
    }
}

// A modal dialog dims everything behind it, the top bar too: while it shows, a finger cannot
// reach the bar's buttons, whichever canvas the dialog lives on.
TEST_F(ScreenShapes, AModalDialogDimsTheTopBar) {
    auto settings_reachable = [this] {
        const std::vector<pd::UiDumpEntry> dump = pd::Ui::dump(world);
        const pd::UiDumpEntry* e = entry(dump, "TopBar/Bar/Settings");
        return e && e->reachable;
    };
    start_lobby();
    frame();
    ASSERT_TRUE(settings_reachable());
    Lobby::Instance->ONCLICK_open_nameDogPopup();
    frames(2);
    EXPECT_FALSE(settings_reachable()) << "the naming dialog";
    Lobby::Instance->ONCLICK_close_nameDogPopup();
    frames(2);
    EXPECT_TRUE(settings_reachable());
    game().open_popup("Upgrade");
    frames(2);
    EXPECT_FALSE(settings_reachable()) << "a menu panel";
    game().close_all();

    start_run(flat("S"));
    frames(2);
    EXPECT_TRUE(settings_reachable()) << "while running";
    play().pause_game();
    frame();
    EXPECT_FALSE(settings_reachable()) << "the pause window";
    play().resume_game_system_only();
    play().resumeWindow->set_active(false);
    play().show_game_result();
    frame();
    EXPECT_FALSE(settings_reachable()) << "the results";
}

}  // namespace
