// Pictures of small scenes drawn through SDL's offscreen video driver with the software
// renderer, checked pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/OffscreenVideo.h"
#include "platform/Physics.h"
#include "platform/Sprite.h"
#include "platform/TextEffect.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Pictures.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/Window.h"

namespace {

using namespace pd;

// Channels are plain ints, so near() can subtract two of them and get a negative difference
// instead of one that wraps.
struct Rgb {
    int r, g, b;
};

// A copy of the renderer's output in memory. It stays as it was when the window draws again, which
// lets a test hold two frames and compare them.
class Frame {
public:
    Frame(SDL_Renderer* r) {
        SDL_GetRendererOutputSize(r, &w, &h);
        px.resize(static_cast<size_t>(w) * h);
        // The pitch of w * 4 bytes packs the rows without padding, which is what lets at() find a
        // pixel at y * w + x.
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
    }
    // Drops alpha and does not check its arguments: x must be in 0..w-1 and y in 0..h-1. count()
    // clamps its box before calling here; direct callers must keep inside themselves.
    Rgb at(int x, int y) const {
        const uint32_t p = px[static_cast<size_t>(y) * w + x];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    /// Pixels in the box for which `pred` holds.
    template <class F>
    int count(int x0, int y0, int x1, int y1, F pred, int* mean_x = nullptr) const {
        // The box is half open: column x1 and row y1 are left out. It is cut to the frame first,
        // so a box reaching past the screen is allowed and an empty one counts 0.
        int n = 0;
        long sum = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                if (pred(at(x, y))) {
                    ++n;
                    sum += x;
                }
        // The mean column is cut to a whole pixel, and -1 stands for no match, since 0 is a real
        // column.
        if (mean_x) *mean_x = n ? static_cast<int>(sum / n) : -1;
        return n;
    }
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

// The tolerance holds for each channel by itself, not for their sum: with 8, a red of 247 passes
// for 255 and 246 does not. A tolerance of 0 asks for equal colours.
bool near(Rgb a, Rgb b, int tol = 8) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// The video driver is started once for the whole suite, while each test gets its own world and
// window. Tests build the scene in `world`, call open() for a window over it, then draw() to get
// the pixels. The scene may be built before or after open(), and open() may be called again for
// another size with the scene kept.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OffscreenVideo::start(); }
    static void TearDownTestSuite() { OffscreenVideo::stop(); }

    /// A window of `w` x `h` drawable pixels over a world of the same screen size.
    void open(int w, int h) {
        // The old window goes before the new one is built; assigning alone would have both alive
        // for a moment.
        window.reset();
        sdl::WindowOptions o;
        o.width = w;
        o.height = h;
        o.vsync = false;
        o.hidden = true;
        window = std::make_unique<sdl::Window>(o);
        // A failed ASSERT here returns from open() only, so the calling test runs on with whatever
        // window it has.
        ASSERT_TRUE(window->ok());
        window->renderer().set_synchronous(true);
        window->attach(world);
        ASSERT_EQ(world.screen_width(), w);
        ASSERT_EQ(world.screen_height(), h);
    }
    // The pixels are read back straight after drawing, so the Frame shows this draw and no later
    // one.
    Frame draw() {
        window->renderer().draw(world);
        return Frame(window->sdl_renderer());
    }
    Camera& camera() {
        Object& o = world.create("Main Camera");
        auto& c = o.add_component<Camera>();
        // Half the height of the view: it is 12 units tall, so a 720-pixel screen has 60 pixels to
        // a unit and a 1080-pixel one has 90. The tests' pixel positions rest on this.
        c.ortho_size = 6;
        c.background = Color::rgba8(0, 0, 0);
        return c;
    }
    // With no picture the sprite is a plain rectangle of `color`; with one, the colour tints it.
    // The reference is to the component inside the world, so a test can go on changing it between
    // draws.
    SpriteRenderer& sprite(Vec3 at, Vec2 size, Color color, std::string picture = "") {
        Object& o = world.create("sprite");
        o.set_position(at);
        auto& s = o.add_component<SpriteRenderer>();
        s.size = size;
        s.color = color;
        s.picture = std::move(picture);
        return s;
    }
    Object& canvas() {
        Object& o = world.create("Canvas");
        o.add_component<Canvas>();
        o.add_component<RectTransform>();
        return o;
    }
    // The RectTransform is left as created; the caller places it with anchor_to().
    Object& ui_child(Object& parent, const char* name) {
        Object& o = world.create(name, &parent);
        o.add_component<RectTransform>();
        return o;
    }

    World world;
    // Declared after `world` so that it is destroyed first: the window is attached to the world
    // and must not outlive it.
    std::unique_ptr<sdl::Window> window;
};

TEST_F(RenderTest, SpriteLandsWhereTheCameraSeesItAtEverySize) {
    camera();
    sprite({2, 1, 0}, {1, 1}, Color::rgba8(0, 255, 0));
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        open(w, h);
        const Frame f = draw();
        const float ppu = static_cast<float>(h) / 12.0f;  // view is 12 units tall
        // World y points up and pixel y down, hence the minus. At 1280x720 a unit is 60 pixels and
        // the sprite's centre falls on (760, 300); at 1920x1080 it is 90 and the centre is (1140,
        // 450).
        const int cx = static_cast<int>(w / 2 + 2 * ppu), cy = static_cast<int>(h / 2 - 1 * ppu);
        EXPECT_TRUE(near(f.at(cx, cy), {0, 255, 0}));
        // the edges: inside 0.4 units from the centre, outside 0.6 units
        const int in = static_cast<int>(0.4f * ppu), out = static_cast<int>(0.6f * ppu);
        EXPECT_TRUE(near(f.at(cx - in, cy + in), {0, 255, 0}));
        EXPECT_TRUE(near(f.at(cx + out, cy), {0, 0, 0}));
        EXPECT_TRUE(near(f.at(cx, cy - out), {0, 0, 0}));
        // The world's origin must stay black, which catches a sprite drawn at the middle of the
        // screen whatever its position.
        EXPECT_TRUE(near(f.at(w / 2, h / 2), {0, 0, 0}));
    }
}

TEST_F(RenderTest, PicturesAreTintedAndLayersDrawBackToFront) {
    camera();
    SpriteRenderer& tinted = sprite({-3, 0, 0}, {2, 2}, Color{1, 0.5f, 0, 1}, "ui/white.svg");
    // two overlapping sprites: the later layer wins though created first
    SpriteRenderer& front = sprite({3, 0, 0}, {2, 2}, Color::rgba8(255, 0, 0), "ui/white.svg");
    front.sorting_layer = kLayerFront;
    SpriteRenderer& back = sprite({3, 0, 0}, {3, 3}, Color::rgba8(0, 0, 255));
    back.sorting_layer = kLayerSky;
    SpriteRenderer& half = sprite({0, 3, 0}, {2, 2}, Color{1, 1, 1, 0.5f}, "ui/white.svg");
    (void)tinted;
    (void)half;
    open(1280, 720);
    const Frame f = draw();
    const float ppu = 60;
    // A white picture times the tint gives the tint itself: half green is 127.5, so about 128.
    EXPECT_TRUE(near(f.at(static_cast<int>(640 - 3 * ppu), 360), {255, 128, 0}));
    EXPECT_TRUE(near(f.at(static_cast<int>(640 + 3 * ppu), 360), {255, 0, 0}));
    // The front sprite ends at x = 4 and the back one at 4.5, so at 4.3 only the back one can
    // show.
    EXPECT_TRUE(near(f.at(static_cast<int>(640 + 4.3f * ppu), 360), {0, 0, 255}));
    // White at half alpha over the black background gives about 128 in each channel.
    EXPECT_TRUE(near(f.at(640, static_cast<int>(360 - 3 * ppu)), {128, 128, 128}));
}

TEST_F(RenderTest, SolidPartsCopiedPlainlyLookAsIfAllWereBlended) {
    // real art with solid, see-through and empty parts: a far layer of hills, tiled ground, the
    // sky, a coin; drawn once as the renderer likes (solid bands unblended, empty ones skipped),
    // once a hair see-through so that every pixel is blended. A band lost or misplaced would show
    // the magenta behind.
    Camera& cam = camera();
    cam.background = Color::rgba8(255, 0, 255);
    struct Piece {
        const char* picture;
        Vec3 at;
        Vec2 size;
        float tile;
    };
    // At 60 pixels a unit, the offsets 0.37 and 0.11 are 22.2 and 6.6 pixels, so the hills and the
    // ground do not start on whole pixels, where rounding could misplace a band.
    const Piece pieces[] = {{"stage2/sky.svg", {0, 3, 0}, {13, 6}, 0},
                            {"stage2/layer1.svg", {0.37f, 0, 0}, {30, 6}, 10},
                            {"stage2/ground.svg", {0.11f, -4.5f, 0}, {24, 2.5f}, 4},
                            {"run/coin.svg", {2.3f, 1.1f, 0}, {0.8f, 0.8f}, 0}};
    std::vector<SpriteRenderer*> drawn;
    for (const Piece& p : pieces) {
        SpriteRenderer& s = sprite(p.at, p.size, Color::white(), p.picture);
        s.tile = {p.tile, 0};
        drawn.push_back(&s);
    }
    open(1280, 720);
    const Frame plain = draw();
    // Without this check the test could pass by comparing two blended frames, having never used
    // the plain copy.
    EXPECT_GT(window->renderer().counters().plain_pieces, 0) << "the sky and the ground have solid parts";
    // The smallest step below opaque in 8 bits. It shifts a channel by about one shade, which the
    // tolerance of 3 below absorbs.
    for (SpriteRenderer* s : drawn) s->color.a = 254.0f / 255.0f;
    const Frame blended = draw();
    EXPECT_EQ(window->renderer().counters().plain_pieces, 0);
    int differing = 0;
    for (int y = 0; y < plain.h; ++y)
        for (int x = 0; x < plain.w; ++x) differing += !near(plain.at(x, y), blended.at(x, y), 3);
    EXPECT_EQ(differing, 0);
    // Two frames of bare background would also be equal, so this makes sure the pictures were
    // really there.
    EXPECT_LT(plain.count(0, 0, plain.w, plain.h,
                          [](Rgb c) {
                              return near(c, {255, 0, 255}, 2);
                          }),
              plain.w * plain.h / 2)
        << "the pictures cover most of the screen";
}

TEST_F(RenderTest, OnlyTheSkysPartOnTheScreenIsMadeAndItLooksAsTheWhole) {
    // the sky hangs from the camera, twice the screen's size: only the part on the screen is
    // rasterised, and it shows the same pixels as the whole picture placed where the camera is
    Camera& cam = camera();
    cam.object().set_position({3, 1, -10});
    // At 1600x720 the view is about 26.7 by 12 units, so a sky of 44 by 24 reaches past the screen
    // on every side.
    SpriteRenderer& whole = sprite({3, 1, 0}, {44, 24}, Color::white(), "stage1/sky.svg");
    SpriteRenderer& part = sprite({0, 0, 0}, {44, 24}, Color::white(), "stage1/sky.svg");
    part.object().set_parent(&cam.object());
    // The local z of 10 cancels the camera's -10, which puts this sprite at (3, 1, 0), exactly
    // where `whole` stands.
    part.object().set_local_position({0, 0, 10});
    open(1600, 720);  // wider than the picture's own proportions: the part is not the picture's shape
    part.object().set_active(false);
    const Frame a = draw();
    EXPECT_EQ(window->renderer().counters().parts, 0);
    whole.object().set_active(false);
    part.object().set_active(true);
    // (with the whole at hand the part would be cut from it, not made)
    window->renderer().reset_textures();
    const Frame b = draw();
    EXPECT_EQ(window->renderer().counters().parts, 1);
    int differing = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) differing += !near(a.at(x, y), b.at(x, y), 3);
    // One pixel in a thousand, here 1152 of 1152000, may differ by more than 3 shades.
    EXPECT_LE(differing, a.w * a.h / 1000) << "anti-aliased edges may differ by a shade, nothing more";
}

TEST_F(RenderTest, MissingPictureDrawsAPlaceholderAndWarnsOnce) {
    log::set_echo(false);
    // Empties the log so that the count below holds only this test's warnings.
    log::clear();
    camera();
    sprite({0, 0, 0}, {2, 2}, Color::white(), "nowhere/missing.svg");
    open(1280, 720);
    // Drawn twice on purpose: a warning given on each frame would be counted as 2 below.
    draw();
    const Frame f = draw();
    const Rgb c = f.at(640, 360);
    EXPECT_GT(c.r, 60);
    EXPECT_TRUE(std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 20) << "a neutral grey, not a colour";
    int warnings = 0;
    for (const LogLine& l : log::lines())
        if (l.level == LogLevel::Warning && l.text.find("missing.svg") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(RenderTest, MovingBodyIsDrawnBetweenItsLastTwoSteps) {
    camera();
    Object& dog = world.create("dog");
    auto& body = dog.add_component<Body>();
    // Without gravity the body moves along x only and stays within the rows 300 to 420 that are
    // counted below.
    body.gravity_scale = 0;
    Collider::box(dog, {1, 1});
    auto& s = dog.add_component<SpriteRenderer>();
    s.color = Color::rgba8(0, 255, 0);
    s.size = {1, 1};
    open(1280, 720);
    world.step(0.0f);
    body.set_velocity({10, 0});
    world.step(0.03f);  // one 0.02 s step and half of the next
    ASSERT_NEAR(world.time().step_alpha, 0.5f, 0.01f);
    // 10 units a second for one step of 0.02 s is 0.2 units. The half step left over should put
    // the drawn body midway, at 0.1.
    ASSERT_NEAR(body.current_position().x - body.previous_position().x, 0.2f, 0.01f);
    const Frame f = draw();
    int mean_x = 0;
    f.count(
        0, 300, 1280, 420,
        [](Rgb c) {
            return near(c, {0, 255, 0});
        },
        &mean_x);
    // Turns the mean column back into world units. A body centred on 0.1 covers columns 616 to
    // 675, whose mean is cut to 645 and gives 0.083. That is within the 0.03 allowed, while a body
    // drawn at its last step, 0.2, would fail.
    const float drawn = (static_cast<float>(mean_x) - 640) / 60;
    EXPECT_NEAR(drawn, (body.previous_position().x + body.current_position().x) / 2, 0.03f);
}

TEST_F(RenderTest, MarkupRunsShowInTheirColours) {
    Object& c = canvas();
    Object& label = ui_child(c, "label");
    label.get_component<RectTransform>()->anchor_to(Anchor::Center, {0, 0}, {1200, 200});
    auto& text = label.add_component<Text>();
    text.set_font_size(90);
    text.set_text("<color=#ff0000>RED</color> <color=#0000ff>BLUE</color>");
    open(1280, 720);
    // Stops the test here when the font is absent, so that it reports the real cause and not
    // missing colours.
    ASSERT_TRUE(window->renderer().text().fonts().available()) << "NanumGothic is needed (fonts-nanum)";
    const Frame f = draw();
    const Rect r = label.get_component<RectTransform>()->screen_rect();
    int red_x = 0, blue_x = 0;
    // The thresholds take only nearly pure red, leaving out the darker blended pixels at the
    // letters' edges. The blue count below works the same way.
    const int reds = f.count(
        int(r.x), int(r.y), int(r.x + r.w), int(r.y + r.h), [](Rgb p) { return p.r > 200 && p.g < 60 && p.b < 60; },
        &red_x);
    const int blues = f.count(
        int(r.x), int(r.y), int(r.x + r.w), int(r.y + r.h), [](Rgb p) { return p.b > 200 && p.r < 60 && p.g < 60; },
        &blue_x);
    EXPECT_GT(reds, 100);
    EXPECT_GT(blues, 100);
    EXPECT_LT(red_x, blue_x) << "the runs follow each other on one line";
}

TEST_F(RenderTest, HangulIsDrawn) {
    Object& c = canvas();
    Object& label = ui_child(c, "label");
    label.get_component<RectTransform>()->anchor_to(Anchor::TopLeft, {100, 100}, {800, 150});
    auto& text = label.add_component<Text>();
    text.set_font_size(80);
    text.set_text("안녕하세요 멍멍");
    open(1280, 720);
    sdl::Fonts& fonts = window->renderer().text().fonts();
    ASSERT_TRUE(fonts.available());
    // Fonts commonly draw a box for a glyph they lack, and boxes would light pixels too. Asking
    // for the glyph first makes the count below mean real letters.
    EXPECT_TRUE(TTF_GlyphIsProvided32(fonts.get(40, false), U'멍'));
    const Frame f = draw();
    const Rect r = label.get_component<RectTransform>()->screen_rect();
    const int lit = f.count(int(r.x), int(r.y), int(r.x + r.w), int(r.y + r.h), [](Rgb p) { return p.r > 128; });
    EXPECT_GT(lit, 1500);
    // Starts 20 pixels under the label to leave room for its edge; anything lit further down would
    // be text spilling out of its box.
    EXPECT_EQ(f.count(0, int(r.y + r.h) + 20, 1280, 720, [](Rgb p) { return p.r > 128; }), 0)
        << "nothing drawn below the label";
}

TEST_F(RenderTest, UnchangedLabelsReuseTheirTextures) {
    Object& c = canvas();
    std::vector<Text*> texts;
    for (int i = 0; i < 10; ++i) {
        Object& label = ui_child(c, "label");
        // The labels are 50 high and 60 apart, so they do not overlap.
        label.get_component<RectTransform>()->anchor_to(Anchor::TopLeft, {20, 20 + 60.0f * i}, {600, 50});
        auto& t = label.add_component<Text>();
        t.set_text("Label <size=20>" + std::to_string(i) + "</size>");
        texts.push_back(&t);
    }
    // One label has an outline, so that the reuse is checked for text with an effect as well as
    // for plain text.
    texts[3]->object().add_component<TextEffect>().outline = 3;
    open(1280, 720);
    draw();
    // The count only matters as a difference: the first draw has made what the labels need, and
    // later draws are measured against this.
    const uint64_t made = window->renderer().textures_created();
    for (int i = 0; i < 5; ++i) draw();
    EXPECT_EQ(window->renderer().textures_created(), made);
    // a tint fade is drawn from the same texture; a new text makes one texture
    texts[0]->cross_fade_color(Color{1, 1, 1, 0.5f}, 0, true);
    draw();
    EXPECT_EQ(window->renderer().textures_created(), made);
    texts[1]->set_text("changed");
    draw();
    // Exactly one more: the changed label is made anew and the other nine keep their textures.
    EXPECT_EQ(window->renderer().textures_created(), made + 1);
}

TEST_F(RenderTest, TopRightImageHugsTheCornerAtEveryAspect) {
    Object& c = canvas();
    Object& badge = ui_child(c, "badge");
    badge.get_component<RectTransform>()->anchor_to(Anchor::TopRight, {0, 0}, {200, 100});
    badge.add_component<Image>().set_color(Color::rgba8(255, 255, 0));
    for (auto [w, h] : {std::pair{1440, 1080}, std::pair{2520, 1080}, std::pair{960, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        open(w, h);
        const Frame f = draw();
        // The canvas is scaled by the screen's height over 1080 whatever the width. At 720 the 200
        // by 100 badge is about 133 by 67 pixels; the probes at 195 and 95 units land just inside
        // it, those at 205 and 105 just outside.
        const float s = static_cast<float>(h) / 1080.0f;
        EXPECT_TRUE(near(f.at(w - 2, 1), {255, 255, 0}));
        EXPECT_TRUE(near(f.at(w - static_cast<int>(195 * s), static_cast<int>(95 * s)), {255, 255, 0}));
        EXPECT_TRUE(near(f.at(w - static_cast<int>(205 * s), 5), {0, 0, 0}));
        EXPECT_TRUE(near(f.at(w - 5, static_cast<int>(105 * s)), {0, 0, 0}));
    }
}

TEST_F(RenderTest, ScrollContentIsClippedToItsViewport) {
    Object& c = canvas();
    Object& view = ui_child(c, "view");
    auto* vrt = view.get_component<RectTransform>();
    vrt->anchor_to(Anchor::TopLeft, {100, 100}, {400, 300});
    vrt->clip_children = true;
    Object& content = ui_child(view, "content");
    content.get_component<RectTransform>()->anchor_to(Anchor::TopLeft, {0, 0}, {400, 900});
    content.add_component<Image>().set_color(Color::rgba8(0, 255, 255));
    open(1920, 1080);
    const Frame f = draw();
    EXPECT_TRUE(near(f.at(300, 390), {0, 255, 255}));
    // At 1080 pixels high a canvas unit is one pixel, so the view spans rows 100 to 400 and its
    // content would reach 1000. Row 410 is inside the content and outside the view, so only the
    // clipping can leave it black.
    EXPECT_TRUE(near(f.at(300, 410), {0, 0, 0}));
}

TEST_F(RenderTest, HeadlessScreenshotWritesThePicture) {
    camera();
    sprite({0, 0, 0}, {4, 4}, Color::rgba8(255, 0, 255));
    // No window is opened in this test; the screenshot takes its size from the world.
    world.set_screen_size(640, 360);
    const std::string file = (std::filesystem::temp_directory_path() / "pawdash_render_test.png").string();
    // Removes a picture left by an earlier run, which would otherwise pass for the one written
    // now.
    std::filesystem::remove(file);
    ASSERT_TRUE(sdl::take_offscreen_screenshot(world, file));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 360);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch is in bytes, so dividing by 4 turns it into pixels: row 180, column 320 is the
    // centre of 640x360.
    const uint32_t centre = static_cast<uint32_t*>(rgb->pixels)[180 * rgb->pitch / 4 + 320];
    EXPECT_EQ(centre, 0xFFFF00FFu);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
    std::filesystem::remove(file);
}

}  // namespace

namespace {

// Full screen and back: the game is laid out for the window's size each way, and the window comes
// back to its own size. (With no window manager SDL takes a full-screen window for the display's
// size whatever the window does, so the window is sized to the display itself.)
TEST_F(RenderTest, FullScreenAndBackLaysTheGameOutForTheWindowsSize) {
    camera();
    open(1024, 768);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    window->toggle_fullscreen();
    // The world's size is compared after pump(), once the window has had a chance to handle the
    // change and pass the new size on.
    window->pump(world);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(world.screen_width(), display.w);
    EXPECT_EQ(world.screen_height(), display.h);
    window->toggle_fullscreen();
    window->pump(world);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(world.screen_width(), 1024);
    EXPECT_EQ(world.screen_height(), 768);
}

}  // namespace

// ---- pictures larger than the texture limit -----------------------------------------------

TEST(TileGrid, TheTilesCoverThePictureOnceAndEachTextureFitsTheLimit) {
    // The sizes sit around the limit: 1024 within 1024 is one tile, 1025 needs two. A cut picture
    // loses 2 pixels of each texture to the border, so 3000x1500 within 700 has 698 to use, which
    // gives 5 columns by 3 rows, or 15.
    const struct {
        int w, h, limit;
        size_t tiles;
    } cases[] = {{1000, 500, 1024, 1}, {1024, 1024, 1024, 1}, {1025, 300, 1024, 2},
                 {4800, 900, 4096, 2}, {3000, 1500, 700, 15}, {7, 2000, 256, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " within " + std::to_string(c.limit));
        const auto grid = sdl::tile_grid(c.w, c.h, c.limit);
        EXPECT_EQ(grid.size(), c.tiles);
        std::vector<int> covered(static_cast<size_t>(c.w) * c.h, 0);
        for (const auto& [x, y, w, h] : grid) {
            // (with a pixel of each neighbour around it in its texture)
            const int room = grid.size() > 1 ? 2 : 0;
            EXPECT_LE(std::max(w, h) + room, c.limit);
            for (int j = y; j < y + h; ++j)
                for (int i = x; i < x + w; ++i) ++covered[static_cast<size_t>(j) * c.w + i];
        }
        // Each pixel must be counted exactly once: 0 would be a hole between tiles and 2 an
        // overlap, which would show twice in a see-through picture.
        EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int n) { return n == 1; }));
    }
}

/// Sets the texture limit for a test and puts it back.
class TextureLimit {
public:
    // The limit is static, shared by every picture cache, so one left changed would reach the
    // tests that follow. The destructor restores it even when a failed ASSERT leaves the test
    // early.
    explicit TextureLimit(int pixels) : was_(sdl::PictureCache::max_side()) { sdl::PictureCache::set_max_side(pixels); }
    ~TextureLimit() { sdl::PictureCache::set_max_side(was_); }

private:
    int was_;
};

TEST_F(RenderTest, APictureLargerThanTheTextureLimitIsAGridOfTexturesWithinIt) {
    open(1280, 720);
    const TextureLimit limit(700);
    sdl::PictureCache& cache = window->renderer().pictures();
    const size_t before = cache.texture_bytes();
    const sdl::Picture pic = cache.get("stage1/sky.svg", 2200, 1200);
    ASSERT_NE(pic.texture, nullptr);
    ASSERT_NE(pic.tiles, nullptr);
    EXPECT_EQ(pic.w, 2200);
    EXPECT_EQ(pic.h, 1200);
    size_t bytes = 0;
    long area = 0;
    for (const sdl::PictureTile& t : *pic.tiles) {
        int w = 0, h = 0;
        ASSERT_EQ(SDL_QueryTexture(t.texture, nullptr, nullptr, &w, &h), 0);
        EXPECT_LE(std::max(w, h), 700);
        EXPECT_EQ(w, t.tex_w);
        EXPECT_EQ(h, t.tex_h);
        // Four bytes a pixel over the texture's full size, border included. The area below uses
        // the tile's own w and h instead, without the border, and so must add up to the picture
        // exactly.
        bytes += static_cast<size_t>(w) * h * 4;
        area += static_cast<long>(t.w) * t.h;
    }
    EXPECT_EQ(area, 2200L * 1200);
    EXPECT_EQ(cache.texture_bytes() - before, bytes) << "the cache counts every tile's texture";
    // With 698 usable pixels a side, 2200 takes 4 columns and 1200 takes 2 rows, which makes 8
    // tiles.
    EXPECT_NE(cache.held().find("stage1/sky.svg 2200x1200 in 8 tiles"), std::string::npos) << cache.held();
    // one picture made, however many textures hold it
    EXPECT_EQ(cache.textures_created(), 1u);
}

TEST_F(RenderTest, PicturesDrawnAsTilesLookAsTheWholePictures) {
    // a frame of large pictures drawn once whole, once with every one of them cut into tiles:
    // the sky's part on the screen, a far layer repeating, a layer flipped and mirrored, a wide
    // panel filled part of the way, at places between pixels; then the camera zooming, which
    // draws them all a little scaled
    Camera& cam = camera();
    cam.background = Color::rgba8(255, 0, 255);
    cam.object().set_position({0.21f, 0.13f, -10});
    SpriteRenderer& sky = sprite({0, 0, 0}, {44, 24}, Color::white(), "stage1/sky.svg");
    sky.object().set_parent(&cam.object());
    sky.object().set_local_position({0.3f, 0.1f, 10});
    sky.sorting_layer = kLayerSky;
    SpriteRenderer& far = sprite({0.37f, -0.5f, 0}, {90, 6}, Color::white(), "stage1/far.svg");
    // The layer is 90 units wide with a tile of 30, so it repeats three times and the joins
    // between repeats are compared too.
    far.tile = {30, 0};
    far.sorting_layer = kLayerFar;
    SpriteRenderer& flipped = sprite({-4.13f, 2.2f, 0}, {24, 5}, Color{1, 0.8f, 0.7f, 1}, "stage2/layer1.svg");
    flipped.flip_x = true;
    flipped.sorting_layer = kLayerFar;
    flipped.order = 1;
    SpriteRenderer& mirrored = sprite({5.3f, -3.1f, 0}, {20, 4}, Color{1, 1, 1, 0.75f}, "stage2/layer2.svg");
    // Mirrored through a negative scale on both axes, where the layer above uses flip_x: the tiles
    // must be placed in the right order for both.
    mirrored.object().set_local_scale({-1, -1, 1});
    mirrored.sorting_layer = kLayerFar;
    mirrored.order = 2;
    Object& c = canvas();
    Object& panel = ui_child(c, "panel");
    panel.get_component<RectTransform>()->anchor_to(Anchor::Center, {0, 0}, {1200, 500});
    Image& fill = panel.add_component<Image>();
    fill.set_sprite("ui/advert_video.svg");
    fill.type = Image::Type::Filled;
    fill.fill_amount = 0.71f;
    open(1920, 1080);

    // the still frame, then two frames into a zoom
    auto frames = [&](int texture_limit) {
        // Lives until the lambda returns, so each run has its own limit and the next starts from
        // the usual one.
        const TextureLimit limit(texture_limit);
        // (both times from the same state: the camera at rest, nothing made)
        cam.ortho_size = 6;
        draw();
        for (int i = 0; i < 30; ++i) world.step(1.0f / 60);  // the camera has held still a while
        draw();
        // Drops the textures made by the draws above, so that the compared frames use pictures
        // made afresh under this limit.
        window->renderer().reset_textures();
        std::vector<Frame> out{draw()};
        for (const float size : {6.2f, 6.45f}) {
            cam.ortho_size = size;
            out.push_back(draw());
        }
        // Proves that each run tested what it should: tiles at a limit of 600, none at 16384.
        EXPECT_EQ(window->renderer().pictures().held().find(" tiles") != std::string::npos, texture_limit < 1920)
            << window->renderer().pictures().held();
        return out;
    };
    const std::vector<Frame> whole = frames(16384);
    const std::vector<Frame> tiled = frames(600);
    for (size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "still" : "zooming");
        const Frame& a = whole[i];
        const Frame& b = tiled[i];
        int differing = 0, off = 0, gaps = 0;
        long total = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                const Rgb p = a.at(x, y), q = b.at(x, y);
                // Three measures of the same pixel: any difference at all, one of more than 24
                // shades, and pure background in the tiled frame where the whole one has something
                // else.
                differing += !near(p, q, 0);
                off += !near(p, q, 24);
                gaps += near(q, {255, 0, 255}, 0) && !near(p, {255, 0, 255}, 24);
                total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        EXPECT_EQ(gaps, 0) << "the background shows between tiles";
        if (i == 0) {
            EXPECT_EQ(differing, 0) << "copied 1:1, a tile is a copy of its part of the whole";
            continue;
        }
        // scaled, a tile shows its part up to half a pixel from where the whole would: a shade
        // at the outlines near the joins, nothing more
        const long pixels = static_cast<long>(a.w) * a.h;
        // Of 2073600 pixels, 103680 may differ at all and 1036 by more than 24 shades, with a mean
        // below a quarter of a shade per channel.
        EXPECT_LE(differing, pixels / 20);
        EXPECT_LE(off, pixels / 2000);
        EXPECT_LT(static_cast<double>(total) / static_cast<double>(pixels * 3), 0.25);
    }
}

TEST_F(RenderTest, AFrameOfTilesAtRestIsNotDrawnAgain) {
    Camera& cam = camera();
    SpriteRenderer& sky = sprite({0, 0, 0}, {44, 24}, Color::white(), "stage1/sky.svg");
    sky.object().set_parent(&cam.object());
    sky.object().set_local_position({0, 0, 10});
    SpriteRenderer& far = sprite({0.37f, -0.5f, 0}, {90, 6}, Color::white(), "stage1/far.svg");
    far.tile = {30, 0};
    open(1280, 720);
    const TextureLimit limit(600);
    sdl::Renderer& r = window->renderer();
    // Starts with no pictures, so the first frame has to make them under the lowered limit.
    r.reset_textures();
    EXPECT_TRUE(r.draw_if_changed(world));
    r.draw_if_changed(world);  // (the pictures made in the first frame are in the second)
    EXPECT_FALSE(r.draw_if_changed(world));
    // A move of 0.13 units is nearly 8 pixels here, a change that must bring a new drawing.
    far.object().set_position({0.5f, -0.5f, 0});
    EXPECT_TRUE(r.draw_if_changed(world));
    // Confirms that the frames above really were drawn from tiles.
    EXPECT_NE(r.pictures().held().find(" tiles"), std::string::npos) << r.pictures().held();
}

TEST_F(RenderTest, ALargePictureReachesItsTextureWhole) {
    // a large picture's pixels go to its texture a band of rows at a time, each band's memory let
    // go once copied: drawn 1:1, the texture shows every row of the picture
    open(2200, 1200);
    const sdl::Picture pic = window->renderer().pictures().get("stage1/sky.svg", 2200, 1200);
    ASSERT_NE(pic.texture, nullptr);
    // The picture must be in one texture here, as the copy below takes pic.texture alone.
    ASSERT_EQ(pic.tiles, nullptr);
    SDL_Renderer* r = window->sdl_renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // Neutral tint and alpha with blending off, so that the copy puts the texture's pixels on the
    // screen unchanged.
    SDL_SetTextureColorMod(pic.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(pic.texture, 255);
    SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_NONE);
    ASSERT_EQ(SDL_RenderCopy(r, pic.texture, nullptr, nullptr), 0);
    const Frame f(r);
    // The expected pixels come from rasterising the same file directly with SDL_image at the same
    // size, without the picture cache.
    SDL_RWops* rw = SDL_RWFromFile((assets_dir() + "/art/stage1/sky.svg").c_str(), "rb");
    ASSERT_NE(rw, nullptr);
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, 2200, 1200);
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here, before the check on the
    // result can return.
    SDL_RWclose(rw);
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 2200);
    int differing = 0;
    for (int y = 0; y < 1200; ++y) {
        // The surface's rows may be padded, so each is found through its pitch, which counts bytes
        // and so needs a byte pointer.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 2200; ++x) {
            const uint32_t p = row[x];
            const Rgb want{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                           static_cast<int>(p & 0xFF)};
            differing += !near(f.at(x, y), want, 1);
        }
    }
    SDL_FreeSurface(s);
    EXPECT_EQ(differing, 0);
}
