// The lobby's town through the real input: dragging the view within its bounds on different
// screen shapes, presses that begin on a button, the fountain's frames and the name badge.
#include "core/GameWorld.h"
#include "lobby/Lobby.h"
#include "platform/Camera.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"

namespace {

class LobbyTown : public GameWorld {
public:
    void start_at(int w, int h) {
        world.set_screen_size(w, h);
        start_lobby();
    }
    Lobby& lobby() { return *Lobby::Instance; }
    float camera_x() { return world.main_camera()->object().position().x; }
    void set_camera_x(float x) {
        pd::Object& cam = world.main_camera()->object();
        cam.set_position({x, cam.position().y, cam.position().z});
    }
    /// A finger down at `from`, moved evenly to `to` over `steps` frames, lifted there.
    void drag(pd::Vec2 from, pd::Vec2 to, int steps = 10) {
        world.input().touch_down(0, from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            world.input().touch_move(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frame();
        }
        world.input().touch_up(0, to);
        frame();
    }
    /// A point on the town clear of every control, at a fraction of the screen's width.
    pd::Vec2 town(float fx) {
        return {fx * static_cast<float>(world.screen_width()), 0.45f * static_cast<float>(world.screen_height())};
    }
};

TEST_F(LobbyTown, DraggingFarStopsTheCameraAtTheBoundsOfTheScreenShape) {
    const struct {
        int w, h;
        float right, left;
    } cases[] = {{1920, 1080, 4.6f, -5.379f}, {2160, 1080, 3.8f, -4.444f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        world.set_screen_size(c.w, c.h);
        world.load_scene_now("Game");
        frame();
        EXPECT_FLOAT_EQ(camera_x(), 0);
        for (int i = 0; i < 3; ++i) drag(town(0.9f), town(0.25f));  // the finger goes left: the view goes right
        EXPECT_NEAR(camera_x(), c.right, 0.001f);
        for (int i = 0; i < 6; ++i) drag(town(0.25f), town(0.9f));
        EXPECT_NEAR(camera_x(), c.left, 0.001f);
        const auto bounds = lobby().camera_bounds();
        EXPECT_NEAR(bounds[0], c.left, 0.001f);
        EXPECT_NEAR(bounds[1], c.right, 0.001f);
    }
}

TEST_F(LobbyTown, AQuarterOfTheScreenWidthMovesTheCameraSixAndAQuarterUnits) {
    start_at(1920, 1080);
    set_camera_x(-5);
    drag(town(0.75f), town(0.5f), 7);
    EXPECT_NEAR(camera_x(), 1.25f, 0.001f);
    EXPECT_FLOAT_EQ(world.main_camera()->object().position().y, 0) << "the view only moves sideways";
    // the wheel zooms nothing
    const float size = world.main_camera()->ortho_size;
    world.input().scroll({0, 3});
    frame();
    EXPECT_FLOAT_EQ(world.main_camera()->ortho_size, size);
}

TEST_F(LobbyTown, APressThatBeginsOnAButtonDoesNotMoveTheView) {
    start_at(1920, 1080);
    const pd::Vec2 play = pd::Ui::center_of(*world.find("Lobby/PlayButton"));
    drag(play, town(0.1f));
    EXPECT_FLOAT_EQ(camera_x(), 0);
    EXPECT_FALSE(shown(game().playgameObject)) << "a press that slid off the button is no click";
    // frames with the finger over a control are skipped: a drag that ends on the badge moves the view
    // only for the frames it spent on the town
    const pd::Rect badge = world.find("Lobby/Badge")->get_component<pd::RectTransform>()->screen_rect();
    const pd::Vec2 from{960, badge.y + badge.h / 2}, to{badge.x + badge.w / 2, from.y};
    drag(from, to, 4);
    const float whole = 25.0f * (from.x - to.x) / 1920.0f;
    EXPECT_GT(camera_x(), 0);
    EXPECT_LT(camera_x(), whole - 0.5f);
}

TEST_F(LobbyTown, TheFountainShowsItsSecondFrameForThirtyOneFramesThenTheFirstForThirty) {
    start_at(1280, 720);
    const Lobby& l = lobby();
    // the lobby's first frame showed frame 0 of the cycle
    EXPECT_EQ(l.fountain->picture, l.fountain2);
    for (int i = 1; i <= 130; ++i) {
        frame();
        const int in_cycle = i % 61;
        ASSERT_EQ(l.fountain->picture, in_cycle <= 30 ? l.fountain2 : l.fountain1) << "frame " << i;
    }
    EXPECT_NE(l.fountain1, l.fountain2);
}

TEST_F(LobbyTown, TheBadgeShowsTheNameWithAnUpperFirstLetterAndTheLevel) {
    start_at(1280, 720);
    // renamed through the popup, as a player would
    ASSERT_TRUE(world.ui().tap(*world.find("Lobby/Badge/Rename")));
    frame();
    ASSERT_TRUE(shown(lobby().nameDogpopup));
    // the field takes what is typed at once, its caret showing
    EXPECT_TRUE(lobby().dogNameInputText->is_focused());
    EXPECT_EQ(world.ui().focused_field(), lobby().dogNameInputText.get());
    lobby().dogNameInputText->set_text("rEX", false);
    ASSERT_TRUE(world.ui().tap(*world.find("Lobby/NameDialog/Body/Ok")));
    frame();
    EXPECT_FALSE(shown(lobby().nameDogpopup));
    EXPECT_EQ(lobby().dogNameText->text(), "Rex");
    EXPECT_EQ(world.store().get_string("Dog_name", ""), "rEX");
    // an empty name keeps the old one
    lobby().ONCLICK_open_nameDogPopup();
    lobby().dogNameInputText->set_text("", false);
    lobby().ONCLICK_set_dog_name();
    EXPECT_EQ(lobby().dogNameText->text(), "Rex");
    game().user_level = 7;
    lobby().apply_dog_name();
    EXPECT_EQ(lobby().levelText->text(), "<size=17>LV.</size> 7");
}

}  // namespace
