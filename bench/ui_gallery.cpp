// Writes pictures of a page with every UI control over a running scene, for looking at the
// drawing by eye:  ui_gallery [OUT_DIR]  ->  OUT_DIR/ui_gallery_1280x720.png, ..._2400x1080.png
// Needs no display (the pictures come from the software renderer).
#include <cstdio>
#include <string>

#include "BenchScenes.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/sdl/Backend.h"

namespace {

using namespace pd;

// Makes a 300x100 button at `at` from the parent's top left, with its own picture as the target
// graphic and a bold caption set 4 units off the middle. The returned reference lets the caller
// alter the button afterwards, as is done for the disabled one.
Button& button(World& w, Object& parent, const char* name, const std::string& sprite, Vec2 at,
               const std::string& caption) {
    Image& img = bench::image(w, parent, name, sprite, Anchor::TopLeft, at, {300, 100});
    auto& b = img.object().add_component<Button>();
    b.target_graphic = &img;
    bench::label(w, img.object(), "label", caption, Anchor::Center, {0, -4}, {300, 100}, 38, HAlign::Center)
        .set_bold(true);
    return b;
}

// Builds the run scene first and the gallery canvas after it. The object names form the paths that
// shoot() looks up, such as Gallery/panel/hover, so a name changed here has to change there too.
void build_gallery(World& w) {
    bench::build_run_scene(w);
    Object& c = bench::canvas(w, "Gallery");
    // Canvases with a lower sort order are drawn beneath this one, which keeps the controls in
    // front.
    c.get_component<Canvas>()->sort_order = 10;
    // a panel in the middle
    Image& panel = bench::image(w, c, "panel", "ui/panel.svg", Anchor::Center, {0, 40}, {1400, 760});
    Object& p = panel.object();
    bench::label(w, p, "title", "<size=64>UI</size> <color=#ff7a2f>gallery</color> · <color=#3aa0ff>갤러리</color>",
                 Anchor::Top, {0, 40}, {1200, 90}, 48, HAlign::Center)
        .set_color(Color::rgba8(60, 42, 63));
    // buttons in their four states: normal, highlighted (mouse over), pressed (held), disabled
    button(w, p, "normal", "ui/button_green.svg", {80, 160}, "Normal");
    // The buttons are 300 wide and start 320 apart, which leaves gaps of 20 and ends the last one
    // at 1340 of the panel's 1400. This one and the next are built like the normal one; shoot()
    // brings about their states with the mouse and a finger.
    button(w, p, "hover", "ui/button_blue.svg", {400, 160}, "Hover");
    button(w, p, "pressed", "ui/button_orange.svg", {720, 160}, "Pressed");
    button(w, p, "disabled", "ui/button_green.svg", {1040, 160}, "Disabled").set_interactable(false);
    // a slider
    Object& slider_obj = bench::ui(w, p, "slider", Anchor::TopLeft, {80, 310}, {600, 50});
    slider_obj.add_component<Image>().set_sprite("ui/slider_bg.svg");
    Object& fill_area = bench::ui(w, slider_obj, "fill", Anchor::Left, {0, 0}, {0, 50});
    auto* fill_rt = fill_area.get_component<RectTransform>();
    // The y anchors run from 0 to 1 and both x anchors are 0, so with a zero size_delta the fill
    // spans the slider's height and starts with no width of its own.
    fill_rt->anchor_min = {0, 0};
    fill_rt->anchor_max = {0, 1};
    fill_rt->pivot = {0, 0.5f};
    fill_rt->size_delta = {0, 0};
    fill_area.add_component<Image>().set_sprite("ui/slider_fill.svg");
    Object& handle = bench::ui(w, slider_obj, "handle", Anchor::Left, {0, 0}, {80, 80});
    handle.get_component<RectTransform>()->pivot = {0.5f, 0.5f};
    handle.add_component<Image>().set_sprite("ui/slider_handle.svg");
    auto& slider = slider_obj.add_component<Slider>();
    // Both rectangles are handed over before set_value, so the slider already knows them when its
    // value changes. The 65% label below is fixed text and has to be edited together with the
    // 0.65.
    slider.fill_rect = fill_rt;
    slider.handle_rect = handle.get_component<RectTransform>();
    slider.set_value(0.65f);
    bench::label(w, p, "slider_label", "<color=#3a9a27>65%</color>", Anchor::TopLeft, {700, 305}, {120, 60}, 40)
        .set_color(Color::rgba8(60, 42, 63));
    // a health bar, filled
    bench::image(w, p, "bar", "ui/bar_frame.svg", Anchor::TopLeft, {80, 400}, {600, 60});
    // The fill lies 6 units inside the frame on every side: 80 + 6 = 86, 400 + 6 = 406, 600 - 12 =
    // 588 and 60 - 12 = 48.
    Image& bar = bench::image(w, p, "bar_fill", "ui/bar_fill_red.svg", Anchor::TopLeft, {86, 406}, {588, 48});
    bar.type = Image::Type::Filled;
    bar.fill_amount = 0.35f;
    // a scroll list, clipped to its viewport
    Object& view = bench::ui(w, p, "list", Anchor::TopRight, {-80, 300}, {520, 300});
    view.add_component<Image>().set_color(Color{0.23f, 0.16f, 0.25f, 0.25f});
    view.get_component<RectTransform>()->clip_children = true;
    Object& content = bench::ui(w, view, "content", Anchor::Top, {0, 0}, {520, 0});
    // Eight rows of 80, seven gaps of 10 and the top padding come to 720 units in a viewport 300
    // high, so there is plenty to clip. The rows are 500 wide because the side padding takes 10
    // from each side of the 520.
    auto& layout = content.add_component<ListLayout>();
    layout.spacing = 10;
    layout.padding_top = layout.padding_left = layout.padding_right = 10;
    for (int i = 0; i < 8; ++i) {
        Object& row = bench::ui(w, content, "row", Anchor::Top, {0, 0}, {500, 80});
        row.add_component<Image>().set_sprite(i % 2 ? "ui/panel_small.svg" : "ui/button_round.svg");
        row.get_component<Image>()->set_sprite("ui/panel_small.svg");
        bench::image(w, row, "icon", i % 2 ? "ui/icon_diamond.svg" : "ui/icon_gold.svg", Anchor::Left, {15, 0},
                     {56, 56});
        bench::label(
            w, row, "name",
            std::string(i % 2 ? "Diamonds" : "Golds") + " <size=26>x" + std::to_string((i + 1) * 100) + "</size>",
            Anchor::Left, {90, 0}, {380, 70}, 34)
            .set_color(Color::rgba8(60, 42, 63));
    }
    auto& scroll = view.add_component<ScrollRect>();
    scroll.content = content.get_component<RectTransform>();
    scroll.horizontal = false;
    // a text input with Hangul, focused, with an input-method composition going on
    Image& field_bg = bench::image(w, p, "name_field", "ui/white.svg", Anchor::TopLeft, {80, 500}, {600, 90});
    field_bg.set_color(Color{1, 1, 1, 0.95f});
    Object& field_obj = field_bg.object();
    Text& field_text = bench::label(w, field_obj, "text", "", Anchor::Center, {0, 0}, {560, 80}, 44);
    field_text.set_color(Color::rgba8(40, 30, 45));
    Text& ph = bench::label(w, field_obj, "placeholder", "이름을 입력하세요", Anchor::Center, {0, 0}, {560, 80}, 44);
    ph.set_color(Color{0.5f, 0.5f, 0.5f, 0.7f});
    auto& field = field_obj.add_component<InputField>();
    // Text and placeholder lie in the same box, and the field gets both before its text is set.
    field.text_component = &field_text;
    field.placeholder = &ph;
    field.set_text("초코 멍멍");
    // labels with mark-up, and one with an outline over the world
    bench::label(w, p, "markup",
                 "<b>Bold</b>, <i>italic</i>, <size=30>small</size>, <size=60>big</size>, <color=red>red</color> "
                 "<color=#2f7dff>blue</color>",
                 Anchor::Bottom, {0, -70}, {1300, 80}, 44, HAlign::Center)
        .set_color(Color::rgba8(60, 42, 63));
    // A child of the canvas and not of the panel, so its place is measured from the bottom of the
    // canvas.
    Text& outlined = bench::label(w, c, "outlined", "<color=#ffe14d>STAGE CLEAR!</color> 스테이지 클리어",
                                  Anchor::Bottom, {0, -20}, {1400, 110}, 64, HAlign::Center);
    auto& fx = outlined.object().add_component<TextEffect>();
    fx.outline = 4;
    fx.shadow_offset = {4, 5};
}

// Each picture gets a world of its own, so no focus, held finger or layout carries over from the
// other size.
void shoot(int width, int height, const std::string& file) {
    World w;
    w.set_screen_size(width, height);
    build_gallery(w);
    // Some frames pass first so that the layout has run before the centres of controls are asked
    // for.
    for (int i = 0; i < 3; ++i) w.step(1.0f / 60);
    Input& in = w.input();
    // The result of find() is dereferenced at once, so every path passed here must name an
    // existing object.
    auto centre = [&](const char* path) { return Ui::center_of(*w.find(path)); };
    // the pointer over one button, a finger holding another, the text field focused
    in.mouse_move(centre("Gallery/panel/hover"));
    // Finger 101 is not lifted again, which keeps this button held until the picture is taken.
    in.touch_down(101, centre("Gallery/panel/pressed"));
    w.step(1.0f / 60);
    // A second finger goes down and up within one frame to tap the field. The step after it lets
    // the tap take effect before the composition arrives, which needs a focused field.
    in.touch_down(102, centre("Gallery/panel/name_field"));
    in.touch_up(102, centre("Gallery/panel/name_field"));
    w.step(1.0f / 60);
    in.text_editing("ㅎ", 1);
    for (int i = 0; i < 20; ++i) w.step(1.0f / 60);  // tint fades finish
    if (pd::sdl::take_offscreen_screenshot(w, file)) std::printf("%s\n", file.c_str());
    pd::sdl::release_offscreen();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    // The two sizes differ in shape, 16:9 and 20:9, so the pictures also show how the anchored
    // parts move on a wider screen.
    shoot(1280, 720, dir + "/ui_gallery_1280x720.png");
    shoot(2400, 1080, dir + "/ui_gallery_2400x1080.png");
    return 0;
}
