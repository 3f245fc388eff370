/*
 * Fills a World with objects through small builders and uses them to lay out one fixed running
 * frame. A builder creates an object, attaches its components and returns a reference, so the
 * caller can go on to set fields such as the tile, pivot or fill amount. Images and labels share
 * one helper that places a rectangle under a parent, and the canvas is the root those rectangles
 * hang from. Positions are constants or simple functions of a loop index, so two builds give the
 * same picture. The references point into the World, which has to outlive them.
 */
#pragma once
// Scenes the render benchmark and the UI gallery draw: a typical running frame, and a page
// with every UI control.
#include <cmath>
#include <string>

#include "platform/Camera.h"
#include "platform/Sprite.h"
#include "platform/TextEffect.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace bench {

using namespace pd;

// Position and size are in world units. With no parent the object becomes a root; the sky passes
// the camera's object instead, so that it moves with it.
inline SpriteRenderer& add_sprite(World& w, const char* name, const std::string& picture, Vec3 at, Vec2 size, int layer,
                                  Object* parent = nullptr) {
    Object& o = w.create(name, parent);
    o.set_position(at);
    auto& s = o.add_component<SpriteRenderer>();
    s.picture = picture;
    s.size = size;
    s.sorting_layer = layer;
    return s;
}

// The common step under image and label: only the rectangle is set here, the graphic is added by
// the caller. Offsets grow to the right and downwards, so items on a right or bottom anchor use
// negative ones to come inwards.
inline Object& ui(World& w, Object& parent, const char* name, Anchor a, Vec2 offset, Vec2 size) {
    Object& o = w.create(name, &parent);
    o.add_component<RectTransform>().anchor_to(a, offset, size);
    return o;
}

inline Image& image(World& w, Object& parent, const char* name, const std::string& sprite, Anchor a, Vec2 offset,
                    Vec2 size) {
    Object& o = ui(w, parent, name, a, offset, size);
    auto& img = o.add_component<Image>();
    img.set_sprite(sprite);
    return img;
}

// Text sits in the middle of the box's height, so a box as tall as the icon beside it lines the
// two up. Labels are not raycast targets, unlike images, which keep their default.
inline Text& label(World& w, Object& parent, const char* name, const std::string& text, Anchor a, Vec2 offset,
                   Vec2 size, float font = 40, HAlign h = HAlign::Left) {
    Object& o = ui(w, parent, name, a, offset, size);
    auto& t = o.add_component<Text>();
    t.set_text(text);
    t.set_font_size(font);
    t.h_align = h;
    t.v_align = VAlign::Middle;
    t.raycast_target = false;
    return t;
}

// Created without a parent, so it is a root. Rectangles made by ui need an object like this above
// them.
inline Object& canvas(World& w, const char* name = "Canvas") {
    Object& o = w.create(name);
    o.add_component<Canvas>();
    o.add_component<RectTransform>();
    return o;
}

/// A running frame: sky, four parallax layers, the ground, ~60 course sprites, the run's HUD
/// (~30 images, 10 labels). Returns the camera.
inline Camera& build_run_scene(World& w) {
    Object& cam_obj = w.create("Main Camera");
    auto& cam = cam_obj.add_component<Camera>();
    // Half the visible height: 12 units fill the screen, so a 1080-pixel-high window has 1080 / 12
    // = 90 pixels to a unit.
    cam.ortho_size = 6;
    // the sky rides with the camera; the layers repeat along the course
    auto& sky = add_sprite(w, "sky", "stage2/sky.svg", {0, 0, 0}, {22, 12}, kLayerSky, &cam_obj);
    // Replaces the size passed just above. A 21:9 view 12 units high is 28 wide, which leaves 4
    // units to spare across and 1 in height.
    sky.size = {32, 13};  // wide enough for 21:9 screens
    // Here w and h are the size of one repeat, not of the whole strip. The rows share a sorting
    // layer, so order alone puts the later ones in front.
    const struct {
        const char* pic;
        float w, h, y;
        int order;
    } layers[] = {{"stage2/layer1.svg", 40, 8, 0.5f, 0},
                  {"stage2/layer2.svg", 30, 6, -1.0f, 1},
                  {"stage2/layer3.svg", 24, 4, -2.5f, 2}};
    for (const auto& l : layers) {
        // Three repeats wide: the first row gives a strip of 120 units from 40-unit tiles. A zero
        // in the tile's y means no vertical repeat.
        auto& s = add_sprite(w, "background", l.pic, {20, l.y, 0}, {l.w * 3, l.h}, kLayerFar, nullptr);
        s.tile = {l.w, 0};
        s.order = l.order;
    }
    // The fourth layer reuses the third one's picture with an 18-unit tile instead of 24, so it is
    // drawn at another size, four times across its 72 units, and slightly darkened by the tint.
    auto& near = add_sprite(w, "background3", "stage2/layer3.svg", {20, -3.2f, 0}, {72, 3}, kLayerNear);
    near.tile = {18, 0};
    near.color = Color{0.85f, 0.9f, 0.85f, 1};
    auto& ground = add_sprite(w, "ground", "stage2/ground.svg", {20, -6, 0}, {120, 2.5f}, kLayerCourse);
    ground.tile = {4, 0};
    // The position now marks the middle of the bottom edge: the ground spans y from -6 to -3.5 and
    // x from -40 to 80, in 30 tiles.
    ground.pivot = {0.5f, 0};
    // the course: coins in arcs, obstacles, food, the dog and the hawk (some out of view)
    for (int i = 0; i < 36; ++i)
        add_sprite(w, "Coin", "run/coin.svg", {-8.0f + i * 1.2f, -2.0f + 1.5f * std::sin(i * 0.5f), 0}, {0.6f, 0.6f},
                   kLayerCourse)
            .order = 2;
    const char* props[] = {"run/cone.svg",      "run/crate.svg",      "run/hydrant.svg",
                           "run/food_bone.svg", "run/food_apple.svg", "run/puddle.svg"};
    // Six pictures taken in turn, three times each, from x = -9 to 36.9. The bottom pivot stands
    // them on y = -3 whatever their height.
    for (int i = 0; i < 18; ++i)
        add_sprite(w, "prop", props[i % 6], {-9.0f + i * 2.7f, -3.0f, 0}, {1.0f, 1.1f}, kLayerCourse).pivot = {0.5f, 0};
    add_sprite(w, "dog", "dogs/maltese_run_0.svg", {-4, -2.6f, 0}, {1.8f, 1.46f}, kLayerActors);
    add_sprite(w, "hawk", "run/hawk_fly_0.svg", {3, 3.5f, 0}, {2.4f, 1.6f}, kLayerActors);
    add_sprite(w, "train", "run/train.svg", {16, -2.5f, 0}, {8, 3}, kLayerCourse);
    add_sprite(w, "flag", "run/end_flag.svg", {30, -3, 0}, {1.5f, 3}, kLayerCourse);

    // the HUD
    Object& c = canvas(w);
    image(w, c, "top_bar", "ui/top_bar.svg", Anchor::Top, {0, 0}, {1000, 110});
    image(w, c, "health_frame", "ui/bar_frame.svg", Anchor::TopLeft, {40, 30}, {600, 60});
    // Inset by 6 on each side of the frame: 40 + 6 and 30 + 6 for the corner, 600 - 12 and 60 - 12
    // for the size. Move both together. The 0.7 fill agrees with the "70 / 100" label.
    Image& fill = image(w, c, "health_fill", "ui/bar_fill_green.svg", Anchor::TopLeft, {46, 36}, {588, 48});
    fill.type = Image::Type::Filled;
    fill.fill_amount = 0.7f;
    image(w, c, "heart", "ui/icon_heart.svg", Anchor::TopLeft, {10, 20}, {80, 80});
    image(w, c, "gold_icon", "ui/icon_gold.svg", Anchor::TopRight, {-420, 24}, {72, 72});
    image(w, c, "diamond_icon", "ui/icon_diamond.svg", Anchor::TopRight, {-200, 24}, {72, 72});
    image(w, c, "pause", "ui/icon_pause.svg", Anchor::TopRight, {-40, 24}, {90, 90});
    image(w, c, "progress_bg", "ui/slider_bg.svg", Anchor::Top, {0, 130}, {700, 40});
    Image& progress = image(w, c, "progress_fill", "ui/slider_fill.svg", Anchor::Top, {0, 130}, {700, 40});
    progress.type = Image::Type::Filled;
    progress.fill_amount = 0.4f;
    // Set by hand to match the 0.4 fill: the 700-wide bar starts at -350, and 0.4 of it is 280,
    // giving -70. Vertically, 115 + 35 and 130 + 20 both give 150, the bar's middle.
    image(w, c, "progress_handle", "ui/handle_maltese.svg", Anchor::Top, {-70, 115}, {70, 70});
    image(w, c, "jump_key", "ui/key_jump.svg", Anchor::BottomRight, {-60, -60}, {260, 260});
    image(w, c, "action_key", "ui/key_action.svg", Anchor::BottomLeft, {60, -60}, {260, 260});
    image(w, c, "boomerang", "ui/icon_boomerang.svg", Anchor::BottomLeft, {120, -120}, {140, 140});
    // Three full stars, then two empty ones, from -160 to 160 in steps of 80, so the row is
    // centred.
    for (int i = 0; i < 5; ++i)
        image(w, c, "star", i < 3 ? "ui/icon_star.svg" : "ui/icon_star_empty.svg", Anchor::Top, {-160.0f + i * 80, 190},
              {64, 64});
    for (int i = 0; i < 12; ++i)
        image(w, c, "coin_trail", "run/coin.svg", Anchor::Center, {-500.0f + i * 90, -300}, {56, 56});
    image(w, c, "settings", "ui/icon_settings.svg", Anchor::TopRight, {-140, 130}, {80, 80});
    image(w, c, "music", "ui/icon_music.svg", Anchor::TopRight, {-40, 130}, {80, 80});
    label(w, c, "score", "<size=30>SCORE</size> 12,345", Anchor::Top, {0, 20}, {600, 70}, 56, HAlign::Center);
    label(w, c, "golds", "1,204", Anchor::TopRight, {-240, 30}, {170, 60}, 44);
    label(w, c, "diamonds", "37", Anchor::TopRight, {-110, 30}, {100, 60}, 44);
    label(w, c, "health_number", "70 / 100", Anchor::TopLeft, {250, 30}, {200, 60}, 36, HAlign::Center);
    label(w, c, "stage", "<color=#ffe14d>STAGE 2</color> City", Anchor::TopLeft, {40, 110}, {500, 60}, 38);
    label(w, c, "jump_label", "JUMP", Anchor::BottomRight, {-60, -30}, {260, 60}, 40, HAlign::Center);
    label(w, c, "throw_label", "THROW", Anchor::BottomLeft, {60, -30}, {260, 60}, 40, HAlign::Center);
    // label returns the Text, so the chain goes back to its object to add the outline as a second
    // component.
    label(w, c, "combo", "<size=70>x3</size> combo!", Anchor::Center, {0, -150}, {600, 100}, 44, HAlign::Center)
        .object()
        .add_component<TextEffect>()
        .outline = 3;
    label(w, c, "best", "BEST 20,000", Anchor::TopLeft, {40, 170}, {400, 50}, 30);
    label(w, c, "hint", "점프 키를 눌러 뛰어요", Anchor::Bottom, {0, -40}, {800, 60}, 36, HAlign::Center);
    return cam;
}

}  // namespace bench
