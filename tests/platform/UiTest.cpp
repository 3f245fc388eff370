/*
 * Drives the user interface through a real World with simulated touches, mouse, keys and text, and
 * checks what the controls, lists, text fields and pad focus do in answer. Most tests build their
 * controls on a fixture's canvas, step once so the layout exists, queue input, step again and then
 * read the result. Clicks land in a shared list of names, and the text field logs its edits in a
 * list of events, so both which handlers ran and their order can be compared. A step between an
 * action and its check is part of the test: queued input has no effect until the World steps.
 * Calls that act directly, such as moving or pressing the focus, can be checked at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/Backend.h"

namespace pd {
namespace {

// Timed checks count in these frames: a press step and six more make 7/60 s, about 0.117 s, just
// past a fade of 0.1 s.
constexpr float kFrame = 1 / 60.0f;

// The screen is 1920 x 1080, the height at which one canvas unit is one pixel, so the tests use
// button offsets directly as touch points. A test that changes the screen size loses that and has
// to scale. The World is declared before the lists its handlers write to, so it is destroyed after
// them.
class UiScene : public ::testing::Test {
protected:
    UiScene() {
        log::set_echo(false);
        w.set_screen_size(1920, 1080);
        canvas = &ui::make_canvas(w, "Canvas");
    }
    // Queued input, layout, fades and scrolling advance here. Several frames matter only for what
    // takes time, such as a fade or a fling.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) w.step(kFrame);
    }
    // The offset is the button's top left corner, so {100, 100} with the default size covers x 100
    // to 300 and y 100 to 200. The name also serves as the title and as the entry left in
    // `clicks`. The handler holds its own copy of the name but points at the fixture. Without a
    // parent the button goes on the canvas, above the siblings made earlier.
    Button& button(const std::string& name, Vec2 offset, Vec2 size = {200, 100}, Object* parent = nullptr) {
        Button& b = ui::make_button(parent ? *parent : *canvas, name, "ui/button_green.svg", name, Anchor::TopLeft,
                                    offset, size);
        b.on_click.push_back([this, name] { clicks.push_back(name); });
        return b;
    }
    // Touches a point, whatever lies there, so it suits tests about what is on top. `Ui::tap` aims
    // at an object instead and reports whether the touch reaches it.
    void tap_at(Vec2 p) {
        w.ui().touch(w, p.x, p.y);
        step();
    }
    World w;
    Object* canvas = nullptr;
    std::vector<std::string> clicks;
};

// ---- hit testing and routing -----------------------------------------------------------

TEST_F(UiScene, TopmostControlTakesTheTap) {
    // The first covers x 100 to 300 and y 100 to 200, the second x 150 to 350 and y 120 to 220. So
    // (260, 160) lies in both, while (120, 110) is left of the second one's edge at 150.
    button("under", {100, 100});
    button("over", {150, 120});  // later sibling: drawn above, overlapping
    step();
    tap_at({260, 160});  // inside both
    EXPECT_EQ(clicks, std::vector<std::string>{"over"});
    tap_at({120, 110});  // only the lower one
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));
}

// The icon sits in the middle of a button spanning 100 to 400 both ways, so its centre is (250,
// 250). The hit test names the icon itself; the click is then handed up the hierarchy to the
// button that holds it.
TEST_F(UiScene, ChildGraphicReachesItsButton) {
    Button& b = button("parent", {100, 100}, {300, 300});
    ui::make_image(b.object(), "icon", "ui/icon.svg", Anchor::Center, {}, {50, 50});
    step();
    EXPECT_EQ(w.ui().hit_test({250, 250}), b.object().find_child("icon"));
    tap_at({250, 250});
    EXPECT_EQ(clicks, std::vector<std::string>{"parent"});
}

// A small key on a panel, with a picture drawn over part of the space beside it: with a fingertip
// of 100 px the key takes touches up to 50 px from its centre, but never what is drawn above it,
// and never while it cannot be used.
TEST_F(UiScene, SmallControlsCatchAFingertipAroundThem) {
    // The panel lies under both keys, so a touch that misses them has something definite to hit
    // and the table can name it instead of expecting nothing.
    Object& panel = ui::make_image(*canvas, "panel", "ui/panel.svg", Anchor::TopLeft, {0, 0}, {1000, 1000}).object();
    Button& key = button("key", {400, 400}, {40, 40}, &panel);  // centre (420, 420)
    // Starts at x 460, inside the key's enlarged reach, which ends at 470. The touch at 465
    // therefore falls in both, and the drawn picture has to win.
    ui::make_image(*canvas, "above", "ui/icon.svg", Anchor::TopLeft, {460, 380}, {100, 100});
    // Its centre is (820, 420), so the touch at (780, 420) is 40 px away and would be caught if
    // the key were interactable.
    Button& off = button("off", {800, 400}, {40, 40}, &panel);
    off.set_interactable(false);
    // The reach is half of this on either side of the centre: from 420 that is 370 to 470. A touch
    // at x 375 is 45 px away and counts; one at 365 is 55 px away and goes to the panel.
    w.ui().min_touch_size = 100;
    step();
    Object* k = &key.object();
    Object* p = &panel;
    const struct {
        Vec2 at;
        Object* hit;
    } cases[] = {
        {{420, 420}, k},  // on the picture
        {{375, 420}, k},  // beside it, inside the fingertip
        {{420, 468}, k},
        {{365, 420}, p},                            // past the fingertip: the panel
        {{465, 420}, canvas->find_child("above")},  // the picture drawn above wins
        {{780, 420}, p},                            // a key that cannot be used is no bigger than it is drawn
    };
    for (const auto& c : cases) EXPECT_EQ(w.ui().hit_test(c.at), c.hit) << c.at.x << "," << c.at.y;
    tap_at({375, 420});
    EXPECT_EQ(clicks, std::vector<std::string>{"key"});
    w.ui().min_touch_size = 0;  // the desktop: only where it is drawn
    EXPECT_EQ(w.ui().hit_test({375, 420}), p);
}

// The hidden button stands exactly over the other one, so the same finger position reaches one or
// the other depending on whether the panel is active.
TEST_F(UiScene, InactiveParentHidesItsControls) {
    button("below", {100, 100});
    Object& panel = ui::make_fill(*canvas, "panel");
    Button& hidden = button("hidden", {100, 100}, {200, 100}, &panel);
    panel.set_active(false);
    step();
    // The false return says the touch does not land on the wanted object, not that no touch was
    // sent: the next step still clicks the button lying there.
    EXPECT_FALSE(w.ui().tap(hidden.object()));
    step();
    EXPECT_EQ(clicks, std::vector<std::string>{"below"});  // the tap fell through to what is under it
    panel.set_active(true);
    step();
    EXPECT_TRUE(w.ui().tap(hidden.object()));
    step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"below", "hidden"}));
}

// Both buttons fill the same place. A disabled button still takes the hit and simply does nothing
// with it; if it dropped out of the hit test, the tap would click the button underneath.
TEST_F(UiScene, NonInteractableButtonBlocksWhatIsUnderIt) {
    button("target", {100, 100});
    Button& cover = button("cover", {100, 100});
    cover.set_interactable(false);
    step();
    tap_at({200, 150});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(w.ui().is_over_control({200, 150}));
    EXPECT_EQ(cover.current_state(), Selectable::State::Disabled);
}

TEST_F(UiScene, OverlayBlocksUnlessItLetsPointersThrough) {
    Button& target = button("target", {100, 100});
    // At 4000 x 4000 and centred it covers the whole 1920 x 1080 screen. It has no handler of its
    // own: being a raycast target is enough to stop the touch.
    Image& overlay = ui::make_image(*canvas, "dim", "", Anchor::Center, {}, {4000, 4000}, {0, 0, 0, 0.5f});
    step();
    EXPECT_FALSE(w.ui().tap(target.object()));
    step();
    EXPECT_TRUE(clicks.empty());
    overlay.raycast_target = false;
    EXPECT_TRUE(w.ui().tap(target.object()));
    step();
    EXPECT_EQ(clicks, std::vector<std::string>{"target"});
}

// The two buttons share the centre of the screen, so the canvas order alone decides. The list of
// canvases runs from back to front, which is why the last entry is the one hit first.
TEST_F(UiScene, HigherCanvasIsOnTopWhateverItsAge) {
    Object& menu = ui::make_canvas(w, "Menu", 10);
    Object& scene = ui::make_canvas(w, "Scene", 0);  // created later, still below
    Button& top = ui::make_button(menu, "top", "", "", Anchor::Center, {}, {200, 200});
    Button& low = ui::make_button(scene, "low", "", "", Anchor::Center, {}, {200, 200});
    int top_clicks = 0, low_clicks = 0;
    top.on_click.push_back([&] { ++top_clicks; });
    low.on_click.push_back([&] { ++low_clicks; });
    step();
    EXPECT_EQ(w.ui().canvases().back(), menu.get_component<Canvas>());
    tap_at({960, 540});
    EXPECT_EQ(top_clicks, 1);
    EXPECT_EQ(low_clicks, 0);
}

// The first button spans x 100 to 300 and the second 500 to 700, both y 100 to 200. A press at 200
// released at 600 therefore begins on one and ends on the other, and neither clicks.
TEST_F(UiScene, ClickNeedsDownAndUpOnTheSameControl) {
    Button& a = button("a", {100, 100});
    button("b", {500, 100});
    int a_up = 0;
    a.on_up.push_back([&] { ++a_up; });
    step();
    Input& in = w.input();
    in.touch_down(7, {200, 150});
    step();
    in.touch_move(7, {600, 150});
    in.touch_up(7, {600, 150});
    step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(a_up, 1);  // the pressed control hears its release wherever it happens

    // The four events are handled in order within a single step. Leaving the control does not
    // cancel the press; where the finger is when it lifts decides.
    in.touch_down(7, {200, 150});
    in.touch_move(7, {900, 900});  // out and back in: still a click
    in.touch_move(7, {210, 150});
    in.touch_up(7, {210, 150});
    step();
    EXPECT_EQ(clicks, std::vector<std::string>{"a"});
}

// A phone's page grows when the first tap takes it full screen, between the finger's press and its
// release: the controls move under the still finger. The release counts where the control was
// when it was pressed; one let go outside that place does not click.
TEST_F(UiScene, APressStillClicksWhenTheScreenChangesSizeBeforeTheRelease) {
    w.set_screen_size(915, 412);
    // At 915 x 412 the scale is 412/1080, about 0.381, so the button spans roughly x 686 to 801
    // and y 278 to 336, with its centre near (743, 307).
    Button& play =
        ui::make_button(*canvas, "play", "ui/button_green.svg", "play", Anchor::BottomRight, {-300, -200}, {300, 150});
    play.on_click.push_back([this] { clicks.push_back("play"); });
    step();
    // Taken once, at the small size, and reused in both cases. Reading it again after the resize
    // would follow the button and defeat the test.
    const Vec2 finger = Ui::center_of(play.object());
    const struct {
        const char* what;
        Vec2 release;
        bool clicks;
    } cases[] = {
        {"the finger stays", finger, true},
        {"the finger slides off the control", {finger.x - 200, finger.y}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        // The case before leaves the taller screen behind, so the size is put back and laid out
        // before the finger goes down.
        w.set_screen_size(915, 412);
        step();
        Input& in = w.input();
        in.touch_down(3, finger);
        step();
        // The scale becomes 480/1080, about 0.444, and the button's top edge moves from about y
        // 278 to 324. The finger at 307 is now above it, which the assertion below confirms before
        // the release is judged.
        w.set_screen_size(915, 480);  // full screen: taller, so every control grows and moves
        step();
        ASSERT_NE(w.ui().hit_test(finger), &play.object());  // the control is no longer under the finger
        in.touch_up(3, c.release);
        step();
        EXPECT_EQ(!clicks.empty(), c.clicks);
    }
}

// A press made through the Ui keeps its finger down until `release` names the same object, so a
// second finger can tap elsewhere meanwhile. Each finger has its own pressed control: the tap must
// neither release the held key nor change its state.
TEST_F(UiScene, TwoFingersWorkTwoKeysAtOnce) {
    Button& jump = button("jump", {100, 800});
    Button& action = button("action", {1600, 800});
    int downs = 0, ups = 0;
    jump.on_down.push_back([&] { ++downs; });
    jump.on_up.push_back([&] { ++ups; });
    step();
    EXPECT_TRUE(w.ui().press(jump.object()));
    step();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(jump.current_state(), Selectable::State::Pressed);
    EXPECT_TRUE(w.ui().tap(action.object()));
    step();
    EXPECT_EQ(clicks, std::vector<std::string>{"action"});
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(jump.current_state(), Selectable::State::Pressed);
    step();
    EXPECT_EQ(w.input().touch_count(), 1);  // the tap's finger has gone, the jump finger stays
    // The held key has been down since before the tap, and its release still counts as a click, so
    // it comes second in the list.
    w.ui().release(jump.object());
    step();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"action", "jump"}));
}

// Disabling a held button must not swallow its release, or whatever its down handler began would
// never be ended. The up handler runs, the click does not, and a fresh press of the disabled
// button reaches no handler.
TEST_F(UiScene, NonInteractableButtonHearsNoPressButReleasesAHeldOne) {
    Button& b = button("b", {100, 100});
    int downs = 0, ups = 0;
    b.on_down.push_back([&] { ++downs; });
    b.on_up.push_back([&] { ++ups; });
    step();
    w.ui().press(b.object());
    step();
    b.set_interactable(false);  // made unclickable while held
    w.ui().release(b.object());
    step();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(clicks.empty());
    w.ui().tap(b.object());
    step();
    EXPECT_EQ(downs, 1);
}

// The finger is still down when its button goes, so later input has to cope with a press whose
// control no longer exists. The button reference is not used after the destroy; the last tap goes
// by position and finds nothing to click.
TEST_F(UiScene, DestroyedWhileHeldIsSafe) {
    Button& b = button("b", {100, 100});
    step();
    w.ui().press(b.object());
    step();
    b.object().destroy();
    step();
    w.input().touch_up(1 << 20, {0, 0});  // an unknown finger: ignored
    w.ui().release(*canvas);              // nothing held there: ignored
    step();
    tap_at({150, 150});
    EXPECT_TRUE(clicks.empty());
}

// The handler runs from the very button it destroys. The button keeps its own copy of the
// function, but that copy refers to `build` and `list` by reference, so both must outlive the
// taps.
TEST_F(UiScene, ClickHandlerMayRebuildTheList) {
    // a click that destroys its own row and spawns a new one, as list panels do
    Object& list = ui::make_fill(*canvas, "list");
    std::function<void()> build;
    build = [&] {
        for (Object* c : list.children()) c->destroy();
        // The helper's recorder is added first and `build` after it, so the click is noted before
        // the row is replaced. Two taps thus give two names, the second from a row that the first
        // tap made.
        Button& row = button("row", {100, 100}, {200, 100}, &list);
        row.on_click.push_back(build);
    };
    build();
    step();
    tap_at({150, 150});
    tap_at({150, 150});
    step();
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(list.children().size(), 1u);
}

// The pointer is still over the button after the mouse is released, yet the state is Selected, not
// Highlighted: selection outranks hovering. Moving away earlier, before any click, returns the
// button to Normal.
TEST_F(UiScene, MouseHoverHighlights) {
    Button& b = button("b", {100, 100});
    step();
    w.input().mouse_move({150, 150});
    step();
    EXPECT_EQ(b.current_state(), Selectable::State::Highlighted);
    w.input().mouse_move({1500, 900});
    step();
    EXPECT_EQ(b.current_state(), Selectable::State::Normal);
    w.input().mouse_move({150, 150});
    w.input().mouse_down(0, {150, 150});
    step();
    EXPECT_EQ(b.current_state(), Selectable::State::Pressed);
    w.input().mouse_up(0, {150, 150});
    step();
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});
    EXPECT_EQ(b.current_state(), Selectable::State::Selected);  // a pressed control keeps the selection
}

// Turning off leaves the check mark in place and drives its drawn alpha to 0.
TEST_F(UiScene, ToggleFlipsOnClick) {
    Object& o = ui::make_rect(*canvas, "sound", Anchor::Center, {}, {100, 100});
    o.add_component<Image>();
    Image& check = ui::make_image(o, "check", "ui/check.svg", Anchor::Center, {}, {80, 80});
    Toggle& t = o.add_component<Toggle>();
    t.graphic = &check;
    std::vector<bool> seen;
    t.on_value_changed.push_back([&](bool on) { seen.push_back(on); });
    step();
    EXPECT_TRUE(t.is_on());
    w.ui().tap(o);
    step();
    EXPECT_FALSE(t.is_on());
    EXPECT_EQ(check.draw_color().a, 0);
    // The second argument keeps the handlers quiet, so the list still holds just the one change
    // made by the tap.
    t.set_is_on(true, false);
    EXPECT_EQ(seen, std::vector<bool>{false});
}

// ---- colour tint -------------------------------------------------------------------------

TEST_F(UiScene, TintFadesOnUnscaledTimeWhileFrozen) {
    // With the time scale at 0, scaled time stands still, so a fade that used it would stay at
    // white for good. The test proves the fade runs on real time, as a button on a paused screen
    // needs.
    Button& b = button("resume", {100, 100});
    b.colors.pressed = {0.5f, 0.5f, 0.5f, 1};
    b.colors.fade_duration = 0.1f;
    step();
    Graphic& g = *b.target_graphic;
    EXPECT_EQ(g.tint(), Color::white());
    w.time().time_scale = 0;
    w.ui().press(b.object());
    step();  // the press lands and the fade takes its first frame
    EXPECT_LT(g.tint().r, 1.0f);
    EXPECT_GT(g.tint().r, 0.5f);
    // These six frames and the press frame add up to about 0.117 s, so the fade of 0.1 s has ended
    // and the tint rests on the pressed colour.
    step(6);  // 0.1 s of real time has passed
    EXPECT_NEAR(g.tint().r, 0.5f, 1e-4);
    EXPECT_FALSE(g.fading());
    // the graphic's own colour is the game's, apart from the tint
    g.set_color({0.17f, 0.64f, 0.2f, 1});
    // The drawn colour is the product of the two: green 0.64 times a tint of 0.5 gives 0.32.
    // Changing the graphic's own colour leaves the tint as it was.
    EXPECT_NEAR(g.draw_color().g, 0.32f, 1e-4);
}

// The multiplier applies to alpha as well: (0.5, 0.4, 0.2, 0.5) times 2 is (1, 0.8, 0.4, 1).
TEST_F(UiScene, ColorMultiplierScalesTheTint) {
    Button& b = button("b", {100, 100});
    b.colors.normal = {0.5f, 0.4f, 0.2f, 0.5f};
    b.colors.color_multiplier = 2;
    step();
    EXPECT_EQ(b.target_graphic->tint(), (Color{1, 0.8f, 0.4f, 1}));  // the first state shows at once
}

// A button that tints every graphic under its target, as the game's resume button does.
class TintAll final : public Button {
public:
    // Every call in order, with whether it was to take effect at once. The first is expected to be
    // Normal and instant, so a new button does not fade in from another colour.
    std::vector<std::pair<State, bool>> seen;

protected:
    // The call is recorded before the check for a target, so a transition made while no graphic is
    // set still shows up. States other than Pressed all take the normal colour. The collected
    // graphics include the target's own as well as those below it, which is why the test sees both
    // the image and the icon change.
    void do_state_transition(State state, bool instant) override {
        seen.push_back({state, instant});
        if (!target_graphic) return;
        std::vector<Graphic*> all;
        target_graphic->object().get_components_in_children(all);
        const Color c = state == State::Pressed ? colors.pressed : colors.normal;
        for (Graphic* g : all) g->cross_fade_color(c, instant ? 0 : colors.fade_duration, true);
    }
};

TEST_F(UiScene, StateTransitionCanBeReplaced) {
    Image& img = ui::make_image(*canvas, "resume", "", Anchor::Center, {}, {200, 100});
    Image& icon = ui::make_image(img.object(), "icon", "", Anchor::Center, {}, {50, 50});
    TintAll& b = img.object().add_component<TintAll>();
    b.colors.pressed = {0.25f, 0.25f, 0.25f, 1};
    // Without a fade the pressed colour is reached in the step that handles the press, so exact
    // values can be compared.
    b.colors.fade_duration = 0;
    step();
    ASSERT_FALSE(b.seen.empty());
    EXPECT_EQ(b.seen.front(), std::make_pair(Selectable::State::Normal, true));
    w.ui().press(img.object());
    step();
    EXPECT_EQ(b.seen.back(), std::make_pair(Selectable::State::Pressed, false));
    EXPECT_EQ(icon.tint().r, 0.25f);
    EXPECT_EQ(img.tint().r, 0.25f);
}

// ---- layout -----------------------------------------------------------------------------

struct Screen {
    // In pixels. The expected scale comes from the height alone.
    int w, h;
};

// Runs one layout check over narrow, ordinary and wide screens, each with a World of its own in
// place of the shared fixture.
class Anchors : public ::testing::TestWithParam<Screen> {};

// An offset moves the element's matching corner away from the same corner of the canvas, with y
// growing downward. On 1280 x 720 the scale is 2/3, so a top right offset of (-20, 20) puts the
// right edge at 1280 - 13.33 = 1266.67 and the top at 13.33.
TEST_P(Anchors, CornerElementsHugTheirCorners) {
    const Screen s = GetParam();
    World w;
    w.set_screen_size(s.w, s.h);
    Object& canvas = ui::make_canvas(w, "Canvas");
    const float scale = s.h / 1080.0f;
    // The canvas stays 1080 units high and its width follows the screen's shape: 1024 x 768 gives
    // 1440 units, 3440 x 1440 gives 2580.
    EXPECT_NEAR(canvas.get_component<Canvas>()->size().x, s.w / scale, 1e-3);

    Object& pause = ui::make_rect(canvas, "pause", Anchor::TopRight, {-20, 20}, {120, 100});
    const Rect r = pause.get_component<RectTransform>()->screen_rect();
    EXPECT_NEAR(r.x + r.w, s.w - 20 * scale, 1e-3);
    EXPECT_NEAR(r.y, 20 * scale, 1e-3);
    EXPECT_NEAR(r.w, 120 * scale, 1e-3);

    Object& jump = ui::make_rect(canvas, "jump", Anchor::BottomLeft, {30, -30}, {200, 200});
    const Rect j = jump.get_component<RectTransform>()->screen_rect();
    EXPECT_NEAR(j.x, 30 * scale, 1e-3);
    EXPECT_NEAR(j.y + j.h, s.h - 30 * scale, 1e-3);

    Object& bar = ui::make_fill(canvas, "bar");
    // Keeps the full width of the parent and fixes the height at 100 units, so the bar spans the
    // screen whatever its shape.
    bar.get_component<RectTransform>()->stretch_top(100);
    const Rect b = bar.get_component<RectTransform>()->screen_rect();
    EXPECT_NEAR(b.w, s.w, 1e-3);
    EXPECT_NEAR(b.h, 100 * scale, 1e-3);

    Object& centre = ui::make_rect(canvas, "c", Anchor::Center, {}, {400, 200});
    EXPECT_NEAR(Ui::center_of(centre).x, s.w / 2.0f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, Anchors,
                         ::testing::Values(Screen{1440, 1080}, Screen{1024, 768}, Screen{1920, 1080}, Screen{1280, 720},
                                           Screen{2520, 1080}, Screen{3440, 1440}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             // GoogleTest wants parameter names that are unique and made of
                             // letters, digits and underscores, hence an "x" between the numbers,
                             // as in 1440x1080.
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

// Setting a screen position has to undo both the canvas scale and the panel's own scale before it
// is stored locally. The width shows both at work: 40 units times 2 times 720/1080 is 53.33 px.
TEST_F(UiScene, ScreenPositionRoundTripsUnderScaledParents) {
    w.set_screen_size(1280, 720);
    Object& panel = ui::make_rect(*canvas, "panel", Anchor::TopLeft, {300, 200}, {500, 400});
    panel.set_local_scale({2, 2, 1});
    Object& coin = ui::make_rect(panel, "coin", Anchor::Center, {10, 10}, {40, 40});
    RectTransform& rt = *coin.get_component<RectTransform>();
    rt.set_screen_position({1000, 50});
    EXPECT_NEAR(rt.screen_position().x, 1000, 1e-3);
    EXPECT_NEAR(rt.screen_position().y, 50, 1e-3);
    EXPECT_NEAR(rt.screen_rect().w, 40 * 2 * (720 / 1080.0f), 1e-3);
}

// The hidden middle row takes neither height nor spacing. The last row starts at 5 + 100 + 10 =
// 115, and the content ends at 5 + 100 + 10 + 100 = 215. Rows made 100 wide are stretched to the
// content's 600.
TEST_F(UiScene, ListLayoutStacksRowsAndFitsTheContent) {
    Object& content = ui::make_rect(*canvas, "content", Anchor::TopLeft, {}, {600, 0});
    ListLayout& layout = content.add_component<ListLayout>();
    layout.spacing = 10;
    layout.padding_top = 5;
    for (int i = 0; i < 3; ++i) ui::make_rect(content, "row" + std::to_string(i), Anchor::Center, {}, {100, 100});
    content.find_child("row1")->set_active(false);
    step();
    const Rect r2 = content.find_child("row2")->get_component<RectTransform>()->screen_rect();
    EXPECT_NEAR(r2.y, 5 + 100 + 10, 1e-3);
    EXPECT_NEAR(r2.w, 600, 1e-3);
    EXPECT_NEAR(content.get_component<RectTransform>()->rect_size().y, 5 + 210, 1e-3);
}

// ---- slider ------------------------------------------------------------------------------

TEST_F(UiScene, SliderClampsAndFills) {
    // The slider is 1000 units wide, so the fill's width reads directly as the share of the range:
    // a value of 10 out of 50 gives 200.
    Object& o = ui::make_rect(*canvas, "Slider", Anchor::TopLeft, {100, 100}, {1000, 50});
    o.add_component<Image>();
    Object& area = ui::make_fill(o, "Fill Area");
    Object& fill = ui::make_fill(area, "Fill");
    Slider& s = o.add_component<Slider>();
    s.fill_rect = fill.get_component<RectTransform>();
    std::vector<float> seen;
    s.on_value_changed.push_back([&](float v) { seen.push_back(v); });
    s.set_max_value(50);
    s.set_value(10);
    EXPECT_FLOAT_EQ(s.normalized_value(), 0.2f);
    EXPECT_NEAR(fill.get_component<RectTransform>()->screen_rect().w, 200, 1e-3);
    s.set_value(70);  // past the maximum: full
    EXPECT_EQ(s.value(), 50);
    EXPECT_NEAR(fill.get_component<RectTransform>()->screen_rect().w, 1000, 1e-3);
    // Lowering the maximum below the value pulls the value down, from 50 to 25, and the handlers
    // hear of it like any other change.
    s.set_max_value(25);
    EXPECT_EQ(s.value(), 25);
    s.set_value(-3);
    EXPECT_EQ(s.value(), 0);
    s.set_whole_numbers(true);
    s.set_value(12.6f);
    EXPECT_EQ(s.value(), 13);
    // Five entries, with the values as they stand after clamping and rounding: 70 is reported as
    // 50 and 12.6 as 13. Raising the maximum while the value was 0, and turning on whole numbers,
    // changed no value and so reported nothing.
    EXPECT_EQ(seen, (std::vector<float>{10, 50, 25, 0, 13}));
    // With both ends at 5 the share would be zero divided by zero, so the empty range needs an
    // answer of its own.
    s.set_min_value(5);
    s.set_max_value(5);
    EXPECT_EQ(s.normalized_value(), 0);  // an empty range shows empty, never NaN
}

// The track runs from x 100 to 1100 for values 0 to 10, so a press at 350 gives 250/1000 of the
// range, 2.5. A drag to x 2000 is far past the end and stops at 10. Once disabled, a press at 150,
// which would mean 0.5, leaves the value alone.
TEST_F(UiScene, SliderFollowsTheDragOnlyWhenInteractable) {
    Object& o = ui::make_rect(*canvas, "Slider", Anchor::TopLeft, {100, 100}, {1000, 50});
    o.add_component<Image>();
    Slider& s = o.add_component<Slider>();
    s.set_max_value(10);
    step();
    Input& in = w.input();
    in.touch_down(1, {350, 125});
    step();
    EXPECT_NEAR(s.value(), 2.5f, 1e-4);  // a press sets the value at once
    in.touch_move(1, {352, 125});        // dragging starts without a threshold
    in.touch_move(1, {2000, 125});
    step();
    EXPECT_EQ(s.value(), 10);
    in.touch_up(1, {2000, 125});
    step();
    s.set_interactable(false);
    in.touch_down(1, {150, 125});
    in.touch_move(1, {160, 125});
    in.touch_up(1, {160, 125});
    step();
    EXPECT_EQ(s.value(), 10);
}

// ---- scroll list -------------------------------------------------------------------------

class ScrollList : public UiScene {
protected:
    // The view covers y 100 to 500 and the content is 1000 high, so there are 1000 - 400 = 600
    // units to scroll. The row lies at the top of the content, under the points where the tests
    // press. Movement is clamped here; the elastic test changes it for itself.
    ScrollList() {
        Object& view = ui::make_rect(*canvas, "view", Anchor::TopLeft, {100, 100}, {600, 400});
        view.add_component<Image>();
        Object& content_obj = ui::make_rect(view, "content", Anchor::TopLeft, {}, {600, 1000});
        content_obj.get_component<RectTransform>()->stretch_top(1000);
        content = content_obj.get_component<RectTransform>();
        scroll = &view.add_component<ScrollRect>();
        scroll->content = content;
        scroll->movement = ScrollRect::Movement::Clamped;
        row = &button("row", {0, 0}, {600, 100}, &content_obj);
        step();
    }
    // Screen y of the content's top edge: 100 with the list at its top, 100 - 600 = -500 at its
    // bottom. Smaller values mean further down the list.
    float content_top() const { return content->screen_rect().y; }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    Button* row = nullptr;
};

// The position counts down as the list goes down: 1 is the top and 0 the bottom. At 0.5 half of
// the 600 units are scrolled, so the content's top is at -200.
TEST_F(ScrollList, NormalizedPositionRunsFromTopToBottom) {
    EXPECT_FLOAT_EQ(scroll->vertical_normalized_position(), 1);
    scroll->set_vertical_normalized_position(0);
    EXPECT_NEAR(content_top(), 100 - 600, 1e-3);
    EXPECT_NEAR(scroll->vertical_normalized_position(), 0, 1e-5);
    scroll->set_vertical_normalized_position(0.5f);
    EXPECT_NEAR(content_top(), 100 - 300, 1e-3);
    scroll->set_vertical_normalized_position(1);
    EXPECT_NEAR(content_top(), 100, 1e-3);
    EXPECT_EQ(scroll->clip_rect().h, 400);
}

TEST_F(ScrollList, WheelScrollsAndStopsAtTheEnds) {
    w.input().mouse_move({300, 300});
    // Two notches move the content 80 units, so one notch is 40.
    w.input().scroll({0, -2});  // wheel down: see further down the list
    step();
    EXPECT_NEAR(content_top(), 100 - 80, 1e-3);
    EXPECT_FLOAT_EQ(w.input().scroll_delta().y, -2);
    // Five notches back would be 200 units, but only 80 were scrolled, so the content stops at the
    // top instead of leaving a gap there.
    w.input().scroll({0, 5});
    step();
    EXPECT_NEAR(content_top(), 100, 1e-3);  // clamped at the top
    w.input().scroll({0, -100});
    step();
    EXPECT_NEAR(content_top(), 100 - 600, 1e-3);  // clamped at the bottom
    step();
    EXPECT_EQ(w.input().scroll_delta().y, 0);  // the wheel is per frame
}

// The finger goes up 20 px in each of ten frames, and the content follows by the full 200. It ends
// at y -50, off the screen, and the drag still counts. Once the press has become a drag, the row
// under it must not click, or scrolling would set off whatever it touched.
TEST_F(ScrollList, DragScrollsAndCancelsTheRowClick) {
    Input& in = w.input();
    in.touch_down(1, {300, 150});  // on the row
    step();
    for (int i = 1; i <= 10; ++i) {
        in.touch_move(1, {300, 150.0f - 20 * i});
        step();
    }
    EXPECT_NEAR(content_top(), 100 - 200, 1e-3);
    in.touch_up(1, {300, -50});
    step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_NE(row->current_state(), Selectable::State::Pressed);
}

// The finger moves 30 px a frame, which is 1800 px a second, and upward is negative, so the
// release velocity is below 0. Slowing down therefore means the velocity rises toward 0.
TEST_F(ScrollList, FlingCoastsOnUnscaledTimeAndSlowsDown) {
    w.time().time_scale = 0;  // lists still fling over a frozen run
    Input& in = w.input();
    in.touch_down(1, {300, 450});
    step();
    for (int i = 1; i <= 6; ++i) {
        in.touch_move(1, {300, 450.0f - 30 * i});
        step();
    }
    in.touch_up(1, {300, 270});
    step();
    const float released = content_top();
    const float v0 = scroll->velocity().y;
    EXPECT_LT(v0, 0);
    step(10);
    const float after = content_top();
    EXPECT_LT(after, released);           // it kept going up the screen
    EXPECT_GT(scroll->velocity().y, v0);  // slower
    // Ten seconds of frames, enough for the velocity to reach exactly 0 and not merely come near
    // it; a list that kept creeping would fail here.
    step(600);
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_GE(content_top(), 100 - 600 - 1e-3);  // clamped inside
}

// The list starts at its top, so the whole pull of 5 x 40 = 200 px goes past the edge. The content
// has to follow by less than that, and within the two seconds after the release it returns to 100.
TEST_F(ScrollList, ElasticSpringsBackInside) {
    scroll->movement = ScrollRect::Movement::Elastic;
    Input& in = w.input();
    in.touch_down(1, {300, 150});
    step();
    for (int i = 1; i <= 5; ++i) {
        in.touch_move(1, {300, 150.0f + 40 * i});  // pulling down past the top
        step();
    }
    EXPECT_GT(content_top(), 100);
    EXPECT_LT(content_top(), 100 + 200);  // it resists
    in.touch_up(1, {300, 350});
    step(120);
    EXPECT_NEAR(content_top(), 100, 1e-3);
}

// Scrolled to the bottom, the content begins at -500, so the row lies between -500 and -400 while
// the view shows 100 to 500. The row is active and interactable; the view's clipping alone keeps
// it from being hit.
TEST_F(ScrollList, RowsOutsideTheViewportCannotBeHit) {
    scroll->set_vertical_normalized_position(0);  // the row sits above the view now
    step();
    EXPECT_FALSE(w.ui().tap(row->object()));
    step();
    EXPECT_TRUE(clicks.empty());
    const auto clip = w.ui().clip_rect(row->object());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->y, 100);
}

// ---- input field -------------------------------------------------------------------------

class NameField : public UiScene {
protected:
    // The handlers and the hook write to one list, so the tests can check the order between
    // submitting, ending the edit and switching text input on or off.
    NameField() {
        Object& o = ui::make_rect(*canvas, "name", Anchor::Center, {}, {600, 100});
        o.add_component<Image>();
        Text& label = ui::make_text(o, "Text", "", Anchor::Center, {}, {580, 90});
        Text& hint = ui::make_text(o, "Placeholder", "Name", Anchor::Center, {}, {580, 90});
        field = &o.add_component<InputField>();
        field->text_component = &label;
        field->placeholder = &hint;
        field->character_limit = 8;
        field->on_submit.push_back([this](const std::string& t) { events.push_back("submit:" + t); });
        field->on_end_edit.push_back([this](const std::string& t) { events.push_back("end:" + t); });
        w.ui().text_input_hook = [this](bool on, Rect) { events.push_back(on ? "start" : "stop"); };
        step();
    }
    ~NameField() override { w.ui().text_input_hook = nullptr; }  // `events` goes before the World
    void focus() {
        w.ui().tap(field->object());
        step();
    }
    // The whole string arrives as one text event, as a paste or an input method may deliver it, so
    // the field's limit has to work within an event too.
    void type(const std::string& s) {
        w.input().text_input(s);
        step();
    }
    // Down and up come in the same step, and one edit results. Modifier keys are pressed
    // separately by the tests, so that they stay down across several calls.
    void key(Key k) {
        w.input().key_down(k);
        w.input().key_up(k);
        step();
    }
    InputField* field = nullptr;
    std::vector<std::string> events;
};

// Focus alone leaves the placeholder showing; the first text hides it. Backspace then turns
// "Max<b>" into "Max<b", Left puts the caret before the "b" and Delete removes it, which leaves
// "Max<" with the caret at 4.
TEST_F(NameField, TapFocusesAndTypingEdits) {
    focus();
    EXPECT_TRUE(field->is_focused());
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_TRUE(field->placeholder->enabled());
    type("Max<b>");
    EXPECT_EQ(field->text(), "Max<b>");
    EXPECT_EQ(field->text_component->plain_text(), "Max<b>");  // shown as typed, not read as mark-up
    EXPECT_FALSE(field->placeholder->enabled());
    key(Key::Backspace);
    key(Key::Left);
    key(Key::Delete);
    EXPECT_EQ(field->text(), "Max<");
    EXPECT_EQ(field->caret_position(), 4);
    key(Key::Enter);
    EXPECT_FALSE(field->is_focused());
    // Enter reports the submit first, then text input is switched off, and the end of the edit
    // comes last. A submit handler therefore runs before the end handler.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "submit:Max<", "stop", "end:Max<"}));
}

// A Hangul syllable takes three bytes in UTF-8, so removing one byte would leave broken text. The
// caret counts letters too: after Left it stands at 1, and removing the letter before it brings it
// to 0.
TEST_F(NameField, BackspaceRemovesWholeHangulLetters) {
    focus();
    type("멍멍이");
    EXPECT_EQ(utf8::length(field->text()), 3);
    key(Key::Backspace);
    EXPECT_EQ(field->text(), "멍멍");
    key(Key::Left);
    key(Key::Backspace);
    EXPECT_EQ(field->text(), "멍");
    EXPECT_EQ(field->caret_position(), 0);
    key(Key::Backspace);  // nothing before the caret
    EXPECT_EQ(field->text(), "멍");
}

// Text being composed appears in the label but is kept out of `text()` until the input method
// commits it, so code reading the name mid-syllable sees "a".
TEST_F(NameField, CompositionShowsUntilCommitted) {
    focus();
    type("a");
    w.input().text_editing("ㅎ", 1);
    step();
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(field->composition(), "ㅎ");
    EXPECT_EQ(field->text_component->text(), "aㅎ");
    w.input().text_editing("하", 1);
    key(Key::Backspace);  // the input method owns the keys while composing
    EXPECT_EQ(field->text(), "a");
    // The composition and its commit arrive in one step. The committed text replaces what was
    // being composed; adding to it would show the syllable twice.
    w.input().text_editing("한", 1);
    w.input().text_input("한");
    step();
    EXPECT_EQ(field->text(), "a한");
    EXPECT_TRUE(field->composition().empty());
    EXPECT_EQ(field->text_component->text(), "a한");
}

// The syllable still being composed when the edit ends is part of the name, however it ends:
// Enter, a tap on another control (the dialog's OK), a tap beside the field.
TEST_F(NameField, AnOpenCompositionIsCommittedWhenTheEditEnds) {
    struct Case {
        const char* how;
        std::function<void()> end;
        const char* kept;
    };
    const std::vector<Case> cases = {
        {"Enter", [this] { key(Key::Enter); }, "초코"},
        {"a tap beside the field",
         [this] {
             // The field is 600 x 100 in the middle of the screen, from x 660 and y 490, so this
             // corner is well outside it.
             tap_at({10, 10});
         },
         "초코"},
        {"the field deselected", [this] { w.ui().select(w, nullptr); }, "초코"},
    };
    // The cases share one field, so the text is emptied before each. The second editing event
    // replaces the first, which leaves one syllable open after the committed one; ending the edit
    // joins the two. Deselecting takes no step, so the commit must happen within that call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        field->set_text("");
        focus();
        type("초");
        w.input().text_editing("ㅋ", 1);
        w.input().text_editing("코", 1);
        step();
        ASSERT_EQ(field->composition(), "코");
        c.end();
        EXPECT_FALSE(field->is_focused());
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_TRUE(field->composition().empty());
        EXPECT_EQ(events.back(), std::string("end:") + c.kept);
    }
}

// Nine syllables are typed and the first eight stay, although they fill 24 bytes.
TEST_F(NameField, LimitCountsLettersNotBytes) {
    focus();
    type("강아지강아지강아지");
    EXPECT_EQ(field->text(), "강아지강아지강아");
    type("x");
    EXPECT_EQ(utf8::length(field->text()), 8);
    // Text set by code passes the same filter and limit. The line break is dropped before the
    // letters are counted, so eight of them reach the "a" of "break"; had it been counted, the
    // result would be one letter shorter.
    field->set_text("line\nbreak\x01 and \xff bad bytes");
    EXPECT_EQ(field->text(), "linebrea");
}

// Escape goes back to the text the field held when it took the focus, so "Boxy" becomes "Bo"
// again. A tap elsewhere ends the edit as well but keeps what was typed.
TEST_F(NameField, EscapeRevertsAndTapElsewhereEndsTheEdit) {
    field->set_text("Bo");
    focus();
    type("xy");
    key(Key::Escape);
    EXPECT_EQ(field->text(), "Bo");
    EXPECT_FALSE(field->is_focused());
    focus();  // still selected after escape: a new tap focuses it again
    EXPECT_TRUE(field->is_focused());
    type("!");
    tap_at({10, 10});  // nothing there
    EXPECT_FALSE(field->is_focused());
    EXPECT_EQ(events.back(), "end:Bo!");
}

// A field can lose its screen without any input reaching it, and text input must not stay on for a
// field that is gone. Hiding the parent ends the edit and keeps the text; destroying the field
// clears the focused field too, so no stale pointer is left. The fixture's `field` must not be
// used after that.
TEST_F(NameField, HidingOrDestroyingTheFieldStopsTextInput) {
    focus();
    type("Bo");
    field->object().parent()->set_active(false);  // the popup closes
    step();
    EXPECT_FALSE(field->is_focused());
    EXPECT_FALSE(w.ui().text_input_active());
    EXPECT_EQ(events.back(), "end:Bo");
    field->object().parent()->set_active(true);
    step();
    focus();
    EXPECT_TRUE(w.ui().text_input_active());
    field->object().destroy();
    step();
    EXPECT_FALSE(w.ui().text_input_active());
    EXPECT_EQ(w.ui().focused_field(), nullptr);
}

// Text and keys go to the focused field and are dropped when there is none; they are not held back
// for the next one to take the focus.
TEST_F(NameField, KeysReachNoFieldWithoutFocus) {
    type("abc");
    key(Key::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(w.ui().focused_field() == nullptr);
}

TEST_F(NameField, SelectionCopyAndPaste) {
    focus();
    type("Sophia");
    // Control is held down over both keys, so A selects the whole text and C copies it instead of
    // typing letters. The "B" typed afterwards replaces the selection, and pasting puts the copy
    // after it: seven letters, within the limit of eight.
    w.input().key_down(Key::LeftCtrl);
    key(Key::A);
    key(Key::C);
    w.input().key_up(Key::LeftCtrl);
    type("B");
    EXPECT_EQ(field->text(), "B");
    w.input().key_down(Key::LeftCtrl);
    key(Key::V);
    EXPECT_EQ(field->text(), "BSophia");
}

// ---- automation dump ----------------------------------------------------------------------

TEST_F(UiScene, DumpListsActiveObjectsWithTextAndClickability) {
    Button& ok = button("ok", {100, 100});
    Button& off = button("off", {400, 100});
    off.set_interactable(false);
    Object& hidden = ui::make_fill(*canvas, "hidden");
    ui::make_text(hidden, "label", "secret", Anchor::Center, {}, {100, 100});
    hidden.set_active(false);
    ui::make_text(*canvas, "level", "<size=17>LV.</size> 3", Anchor::TopLeft, {0, 0}, {100, 50});
    step();
    const std::vector<UiDumpEntry> d = w.ui().dump();
    // Returns a pointer into the dump above, valid while that vector lives unchanged, or null when
    // no entry has the path. The null is what the checks for hidden objects rely on.
    auto entry = [&](const std::string& path) -> const UiDumpEntry* {
        for (const auto& e : d)
            if (e.path == path) return &e;
        return nullptr;
    };
    ASSERT_TRUE(entry("Canvas/ok"));
    EXPECT_TRUE(entry("Canvas/ok")->clickable);
    EXPECT_EQ(entry("Canvas/ok")->text, "ok");
    EXPECT_TRUE(entry("Canvas/ok")->reachable);
    EXPECT_EQ(entry("Canvas/ok")->rect.x, 100);
    EXPECT_FALSE(entry("Canvas/off")->clickable);
    EXPECT_EQ(entry("Canvas/level")->text, "LV. 3");
    EXPECT_FALSE(entry("Canvas/hidden"));
    EXPECT_FALSE(entry("Canvas/hidden/label"));
    EXPECT_EQ(Ui::find(w, "Canvas/ok"), &ok.object());
    // A path need not begin at the canvas: a tail of it finds the object as well.
    EXPECT_EQ(Ui::find(w, "ok/Text"), ok.object().find_child("Text"));
}

// ---- a long text line by line ------------------------------------------------------------

class LongText : public UiScene {
protected:
    // The content is stretched over the view's width and hangs from its top edge, with its pivot
    // there too. Its anchored y is therefore 0 at the top of the list and falls as the list is
    // scrolled down. The line list sets the height itself. At 40 units a line, the 400 units of
    // the view hold ten full lines.
    LongText() {
        Object& view = ui::make_rect(*canvas, "view", Anchor::TopLeft, {100, 100}, {600, 400});
        view.add_component<Image>();
        viewport = view.get_component<RectTransform>();
        viewport->clip_children = true;
        Object& content_obj = ui::make_rect(view, "content", Anchor::Top, {}, {0, 0});
        content = content_obj.get_component<RectTransform>();
        content->anchor_min = {0, 0};
        content->anchor_max = {1, 0};
        content->pivot = {0.5f, 0};
        scroll = &view.add_component<ScrollRect>();
        scroll->content = content;
        scroll->movement = ScrollRect::Movement::Clamped;
        list = &view.add_component<LineList>();
        list->content = content;
        list->viewport = viewport;
        list->line_height = 40;
    }
    // The text ends with a line break, and the list does not count an empty line after it: 5000
    // here means 5000 lines.
    static std::string numbered(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + "\n";
        return s;
    }
    /// The texts of the rows shown, top to bottom.
    std::vector<std::string> shown() const {
        std::vector<std::pair<float, std::string>> rows;
        for (Object* c : content->object().children())
            if (c->active_self())
                rows.emplace_back(c->get_component<RectTransform>()->screen_rect().y, c->get_component<Text>()->text());
        // Rows are reused as the list moves, so the order of the children says nothing about their
        // order on the screen. Sorting by screen y restores it.
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> out;
        for (auto& r : rows) out.push_back(r.second);
        return out;
    }
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    LineList* list = nullptr;
};

// Ten lines fill the view and one more covers a partly shown line, hence eleven rows. Scrolled by
// 4000, the first line is 4000/40 = 100. At the end, 199600/40 = 4990 leaves just ten lines, so
// there is no eleventh row to show.
TEST_F(LongText, OnlyTheLinesInViewAreLabelsWhereverTheListIs) {
    struct Case {
        const char* what;
        std::string text;
        float scrolled;  // canvas units down the list
        size_t first, rows;
    };
    const Case cases[] = {
        {"no text", "", 0, 0, 0},
        {"fewer lines than fit", "a\nb\r\nc", 0, 0, 3},
        {"a long text at its top", numbered(5000), 0, 0, 11},
        {"part-way down", numbered(5000), 4000, 100, 11},
        {"half a line down", numbered(5000), 20, 0, 11},
        {"at its end", numbered(5000), 5000 * 40 - 400, 4990, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->set_text(c.text);
        // The height follows the new text in this step. The position is set afterwards, so the
        // view is placed within content that is already tall enough.
        step();
        EXPECT_EQ(content->rect_size().y, static_cast<float>(list->lines().size()) * 40) << "as tall as every line";
        // Negative moves the content up, which is down the list.
        content->anchored_position.y = -c.scrolled;
        step();
        EXPECT_EQ(list->first_shown(), c.first);
        const std::vector<std::string> rows = shown();
        ASSERT_EQ(rows.size(), c.rows);
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], list->lines()[c.first + i]);
        EXPECT_LE(content->object().children().size(), 11u) << "rows are reused, not made anew";
    }
    EXPECT_EQ(list->lines()[1], "line 1");
}

// The view itself holds both the scrolling and the line list: the wheel moves the content by 5 x
// 40 = 200 units, and the rows follow from its new position.
TEST_F(LongText, TheWheelScrollsTheLines) {
    list->set_text(numbered(200));
    step();
    w.input().mouse_move({300, 300});
    w.input().scroll({0, -5});  // five steps of 40 units: five lines
    step(2);
    EXPECT_EQ(list->first_shown(), 5u);
    EXPECT_EQ(shown().front(), "line 5");
}

// ---- the focus a game pad moves ---------------------------------------------------------

TEST_F(UiScene, TheFocusMovesToTheControlStraightThatWay) {
    // two rows: a control straight below beats a nearer one off to the side
    button("music", {100, 100});
    button("vibration", {700, 180});
    button("sound", {100, 300});
    Button& off = button("off", {100, 500});
    off.set_interactable(false);  // what cannot be pressed is never focused
    step();
    Ui& ui = w.ui();
    // Gives the focus to some control when none has it. Which one is left open, so the moves below
    // first bring it to a known place.
    ui.keep_focus(w);
    ASSERT_TRUE(ui.focused());
    ui.move_focus(w, {-1, -1});  // wherever it started, up and left ends on "music"
    ui.move_focus(w, {0, -1});
    ui.move_focus(w, {-1, 0});
    EXPECT_EQ(ui.focused()->name(), "music");
    EXPECT_TRUE(ui.move_focus(w, {0, 1}));
    EXPECT_EQ(ui.focused()->name(), "sound");
    EXPECT_FALSE(ui.move_focus(w, {0, 1})) << "nothing pressable below";
    EXPECT_EQ(ui.focused()->name(), "sound");
    EXPECT_TRUE(ui.move_focus(w, {1, 0})) << "right and a little up";
    EXPECT_EQ(ui.focused()->name(), "vibration");
    EXPECT_FALSE(ui.move_focus(w, {1, 0})) << "the end of the row";
    // From "vibration" to "sound" is 600 to the left and 120 down, so it counts as a move left and
    // the focus stays.
    EXPECT_FALSE(ui.move_focus(w, {0, 1})) << "sound lies more to the left than below: not down";
    // Presses the focused control within the call, so the click is in the list without another
    // step.
    EXPECT_TRUE(ui.press_focus(w));
    EXPECT_EQ(clicks, std::vector<std::string>{"vibration"});
}

// `keep_focus` is called again after each change of screen. It moves the focus off a control the
// panel has covered and remembers that control, so closing the panel returns to it and not to a
// fresh starting point.
TEST_F(UiScene, APanelOnTopHoldsTheFocusAndGivesItBackWhenItCloses) {
    button("play", {1500, 900});
    button("shop", {100, 900});
    Object& panel = ui::make_fill(*canvas, "panel");
    panel.add_component<Image>().set_color(Color{0, 0, 0, 0.5f});  // the backdrop covers the lobby
    button("close", {1600, 100}, {90, 90}, &panel);
    Button& ok = button("ok", {860, 500}, {200, 100}, &panel);
    // Marks the button a dialog starts on. "close" was made before it and would be the likelier
    // choice if creation order decided.
    ok.enter_clicks = true;
    button("cancel", {1200, 500}, {200, 100}, &panel);
    panel.set_active(false);
    step();
    Ui& ui = w.ui();
    ui.keep_focus(w);
    // Ends on "shop" from either start: from "play" it moves left, and from "shop" there is
    // nothing further left.
    ui.move_focus(w, {-1, 0});
    EXPECT_EQ(ui.focused()->name(), "shop");
    panel.set_active(true);
    step();
    ui.keep_focus(w);
    EXPECT_EQ(ui.focused()->name(), "ok") << "a dialog starts on its default button";
    std::vector<std::string> names;
    for (Object* o : ui.focusable(w)) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"close", "ok", "cancel"})) << "nothing under the backdrop";
    ui.move_focus(w, {1, 0});
    EXPECT_EQ(ui.focused()->name(), "cancel");
    panel.set_active(false);
    step();
    ui.keep_focus(w);
    EXPECT_EQ(ui.focused()->name(), "shop") << "back where it was before the panel opened";
}

// The view shows 300 of 1200 units and the rows stand 200 apart, so the last one, at 1020 to 1120,
// begins far below the view. Clipped rows cannot be touched, but the focus has to reach them and
// bring them into view.
TEST_F(UiScene, TheFocusScrollsAListToTheRowItReaches) {
    Object& view = ui::make_rect(*canvas, "view", Anchor::TopLeft, {100, 100}, {400, 300});
    view.add_component<Image>().set_color(Color::clear());
    Object& content = ui::make_rect(view, "content", Anchor::Top, {}, {400, 1200});
    content.get_component<RectTransform>()->pivot = {0.5f, 0};
    ScrollRect& list = view.add_component<ScrollRect>();
    list.content = content.get_component<RectTransform>();
    for (int i = 0; i < 6; ++i) button("row" + std::to_string(i), {100, 20.0f + 200.0f * i}, {200, 100}, &content);
    step();
    Ui& ui = w.ui();
    ui.keep_focus(w);
    ASSERT_TRUE(ui.focused());
    // The starting row is left open, so two moves up settle on the first one; a move with nothing
    // above changes nothing.
    ui.move_focus(w, {0, -1});
    ui.move_focus(w, {0, -1});
    EXPECT_EQ(ui.focused()->name(), "row0");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(ui.move_focus(w, {0, 1})) << "to the row below, out of view or not";
    EXPECT_EQ(ui.focused()->name(), "row5");
    step();
    const Rect row = ui.focused()->get_component<RectTransform>()->screen_rect();
    EXPECT_TRUE(list.clip_rect().contains({row.x + row.w / 2, row.y + row.h / 2})) << "scrolled into view";
    // There are 900 units to scroll, and the last row's centre at 1070 comes into view after at
    // least 770 of them, well past the middle.
    EXPECT_LT(list.vertical_normalized_position(), 0.5f);
    EXPECT_TRUE(ui.press_focus(w));
    EXPECT_EQ(clicks, std::vector<std::string>{"row5"});
}

// The ring lives on a canvas of order 90, above the controls, and has to surround the focused
// button on all four sides. Because it is drawn on top it would take touches meant for the button
// if it were hit-tested, so the last check touches just inside the button's top edge.
TEST_F(UiScene, TheRingFollowsTheFocusWhileItIsShown) {
    button("a", {100, 100});
    Object& top = ui::make_canvas(w, "Focus", 90);
    top.add_component<FocusRing>();
    step();
    Ui& ui = w.ui();
    ui.keep_focus(w);
    step();
    Object* ring = top.find_child("Ring");
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->active_self()) << "hidden until the game shows the focus";
    ui.focus_shown = true;
    step();
    ASSERT_TRUE(ring->active_self());
    const Rect r = ring->get_component<RectTransform>()->screen_rect();
    const Rect b = ui.focused()->get_component<RectTransform>()->screen_rect();
    EXPECT_LT(r.x, b.x);
    EXPECT_LT(r.y, b.y);
    EXPECT_GT(r.x + r.w, b.x + b.w);
    EXPECT_GT(r.y + r.h, b.y + b.h);
    EXPECT_EQ(ui.hit_test({b.x + b.w / 2, b.y + 2}), ui.focused()) << "the ring takes no finger";
}

// ---- a row of buttons takes one title size: the largest at which every title fits its button,
// clear of the gloss at its ends, measured with the game's fonts in the language shown

class TitleRowScene : public UiScene {
protected:
    /// A row of 300 x 90 buttons with these titles, sized as one.
    std::vector<Text*> row(const std::vector<std::string>& labels) {
        // Buttons 300 wide are placed 320 apart, leaving gaps of 20. Two rows made in one test lie
        // over each other, which does no harm because these tests read sizes and send no touches.
        std::vector<Button*> buttons;
        for (size_t i = 0; i < labels.size(); ++i)
            buttons.push_back(&button(labels[i], {20 + 320.0f * static_cast<float>(i), 20}, {300, 90}));
        // Works out one size for the whole row. The number is the size used when there is no way
        // to measure text; with a measure installed, it plays no part in the expected results.
        ui::same_title_size(buttons, 32);
        std::vector<Text*> titles;
        for (Button* b : buttons) titles.push_back(b->object().find_child("Text")->get_component<Text>());
        return titles;
    }
    /// How wide a title is drawn at its size.
    float width_of(const Text& t) const { return w.ui().text_width(t.plain_text(), t.font_size(), t.bold()); }
};

TEST_F(TitleRowScene, ALongTitleShrinksItsWholeRowAndAShortRowKeepsItsSize) {
    // Has to come before the rows are built, or they would take the fallback size.
    sdl::install_text_measure(w);
    // 90 x 0.45 = 40.5, the size a row keeps when its titles already fit.
    const float built = 90 * 0.45f;  // what a 90-high button's title starts at
    const std::vector<Text*> short_row = row({"Rate us", "Facebook", "Twitter"});
    for (const Text* t : short_row) EXPECT_FLOAT_EQ(t->font_size(), built) << t->text();

    const std::vector<Text*> long_row = row({"Rate us", "Sir Barksalot's Games", "Twitter"});
    const float size = long_row[0]->font_size();
    EXPECT_LT(size, built);
    EXPECT_GT(size, 18) << "shrunk as far as it needs, not to the floor";
    for (const Text* t : long_row) EXPECT_FLOAT_EQ(t->font_size(), size) << t->text();
    // 17% is kept clear at both ends, 51 of 300 units each, which leaves 198 for the title.
    const float room = 300 * (1 - 2 * 0.17f);
    EXPECT_LE(width_of(*long_row[1]), room) << "the longest title fits, clear of the gloss";
    // The pair of checks pins the size from both sides: the title fits as it is, and one unit
    // larger it would not. A row shrunk too far would pass the first and fail this one.
    EXPECT_GT(w.ui().text_width(long_row[1]->plain_text(), size + 1, false), room) << "and no larger size would";

    // a button of the row hidden (a results row before its last button shows): the rest fit alone
    long_row[1]->object().parent()->set_active(false);
    // The row is measured again during a step, so hiding a button or changing a title shows in the
    // sizes one step later. The row also has to grow back, not just shrink.
    w.step(1 / 60.0f);
    EXPECT_FLOAT_EQ(long_row[0]->font_size(), built);
    long_row[1]->object().parent()->set_active(true);
    w.step(1 / 60.0f);
    EXPECT_FLOAT_EQ(long_row[0]->font_size(), size);

    // another language: a title changes, and the row follows it, both ways
    long_row[1]->set_text("Games");
    w.step(1 / 60.0f);
    for (const Text* t : long_row) EXPECT_FLOAT_EQ(t->font_size(), built);
    // The row built first is still followed as well: a longer third title makes its first title
    // shrink with it, and both end at one size that leaves the gloss clear.
    short_row[2]->set_text(
        "\xEB\x8D\x94 \xEB\xA7\x8E\xEC\x9D\x80 \xEA\xB2\x8C\xEC\x9E\x84 \xEB\x8D\x94 \xEB\xA7\x8E\xEC\x9D\x80");
    w.step(1 / 60.0f);
    EXPECT_LT(short_row[0]->font_size(), built);
    EXPECT_FLOAT_EQ(short_row[0]->font_size(), short_row[2]->font_size());
    EXPECT_LE(width_of(*short_row[2]), room);
}

// No measure is installed in this World, so even a row whose long title would need shrinking takes
// the given 32, not the 40.5 that the buttons were built with.
TEST_F(TitleRowScene, WithoutAWayToMeasureTheRowTakesItsFallback) {
    for (const Text* t : row({"Rate us", "Sir Barksalot's Games"})) EXPECT_FLOAT_EQ(t->font_size(), 32);
}

}  // namespace
}  // namespace pd
