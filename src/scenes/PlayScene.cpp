// The run scene "Play": the camera with the scenery of the three stages, the two dogs, the course
// container and the course blocks of the chosen stage, the hawk, boomerang and flying-coin
// templates, the run's screen (keys, health, progress, score, pause, banners, countdown, pause
// window, results panel) and the shared top bar. Tunables come from assets/data/play.json.
#include <string>

#include "audio/Sound.h"
#include "core/Game.h"
#include "core/Qna.h"
#include "core/Stages.h"
#include "core/TermKeys.h"
#include "platform/Animation.h"
#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/DataFile.h"
#include "platform/Localisation.h"
#include "platform/Physics.h"
#include "platform/Sprite.h"
#include "platform/TextEffect.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/Animal.h"
#include "run/BooMeRang.h"
#include "run/Coin.h"
#include "run/Dog.h"
#include "run/Eagle.h"
#include "run/Food.h"
#include "run/GameResults_SlidingNumber.h"
#include "run/HealthUI.h"
#include "run/MultiImageButton.h"
#include "run/Play.h"
#include "run/action_btn.h"
#include "run/block_stage.h"
#include "run/camera_fit.h"
#include "run/jump_btn.h"
#include "run/keyboard_keys.h"
#include "run/pad_keys.h"
#include "run/run_hints.h"
#include "scenes/CourseBuilder.h"
#include "scenes/Scenes.h"

namespace {

using pd::Anchor;
using pd::Color;
using pd::Object;
using pd::Vec2;
using pd::Vec3;

const Color kInk = Color::rgba8(50, 56, 72);
const Color kPanel = Color::rgba8(255, 250, 240);
const Color kDim{0, 0, 0, 0.45f};
const Color kMask{0.1f, 0.1f, 0.15f, 0.55f};
constexpr const char* kZero = "<color=\"#4BB584\">0</color> ";

/// The run's tunables: a stage's own value ("stage2.moveSpeed") before the common one
/// ("run.moveSpeed"); a grouped key ("dog.mass") is read as it stands.
struct Tunables {
    pd::DataFile file;
    int stage = 1;
    float get(const std::string& key, float fallback) const {
        if (key.find('.') != std::string::npos) return file.get_float(key, fallback);
        return file.get_float("stage" + std::to_string(stage) + "." + key, file.get_float("run." + key, fallback));
    }
    int get_int(const std::string& key, int fallback) const {
        if (key.find('.') != std::string::npos) return file.get_int(key, fallback);
        return file.get_int("stage" + std::to_string(stage) + "." + key, file.get_int("run." + key, fallback));
    }
};

/// Every Play button reaches the live run controller, never a stale one.
void on_play(pd::Button& b, void (Play::*fn)()) {
    b.on_click.push_back([fn] {
        if (Play::Instance) (Play::Instance.get()->*fn)();
    });
}

pd::SpriteRenderer& sprite(Object& o, const std::string& picture, Vec2 size, Vec2 pivot, int layer, int order = 0) {
    auto& s = o.add_component<pd::SpriteRenderer>();
    s.picture = picture;
    s.size = size;
    s.pivot = pivot;
    s.sorting_layer = layer;
    s.order = order;
    return s;
}

pd::Text& label(Object& parent, const std::string& name, const std::string& text, Anchor at, Vec2 offset, Vec2 size,
                float font = 44, Color color = kInk) {
    return pd::ui::make_text(parent, name, text, at, offset, size, font, color);
}

// ---- the world ---------------------------------------------------------------------------------

/// A scrolling layer: the layer object sits at its parent's origin and its copies "1".."4" of
/// the picture side by side, so that resetting it by one picture's width is seamless.
Object& make_layer(Object& parent, const std::string& name, const std::string& picture, Vec2 size, float bottom,
                   int layer) {
    pd::World& w = parent.world();
    Object& root = w.create(name, &parent);
    for (int i = 0; i < 4; ++i) {
        Object& copy = w.create(std::to_string(i + 1), &root);
        // "1" stays at the origin: its width is the repeat length
        const float x = i == 0 ? 0.0f : size.x * static_cast<float>(i == 1 ? -1 : i - 1);
        copy.set_local_position({x, bottom, 0});
        sprite(copy, picture, size, {0.5f, 0}, layer);
    }
    return root;
}

Object& make_static(Object& parent, const std::string& name, const std::string& picture, Vec2 size, float y, int layer,
                    float tile = 0) {
    Object& o = parent.world().create(name, &parent);
    o.set_local_position({0, y, 0});
    sprite(o, picture, size, {0.5f, 0.5f}, layer).tile = {tile, 0};
    return o;
}

void build_camera_and_scenery(pd::World& w, Play& play, float look_ahead) {
    Object& cam = w.create("Main Camera");
    cam.set_position({look_ahead, 0, -10});
    auto& camera = cam.add_component<pd::Camera>();
    camera.ortho_size = 6;
    w.set_main_camera(&camera);

    // the scenery hangs from the camera, so it stays in view; the run scrolls the layers within it
    Object& scenery = w.create("Scenery", &cam);
    scenery.set_local_position({0, 0, 10});
    // every stage's scenery, as the stage table lists it: the skies first, then the layers
    const Vec2 sky{44, 24};
    for (const stages::Stage& s : stages::all())
        play.scenery.push_back({&make_static(scenery, s.sky.object, s.art + "/" + s.sky.picture, sky, 0, pd::kLayerSky),
                                s.number, "", false});
    for (const stages::Stage& s : stages::all())
        for (const stages::Layer& l : s.layers) {
            const std::string picture = s.art + "/" + l.picture;
            Object& o = l.repeat ? make_layer(scenery, l.object, picture, l.size, l.y, l.sorting_layer)
                                 : make_static(scenery, l.object, picture, l.size, l.y, l.sorting_layer, l.tile);
            play.scenery.push_back({&o, s.number, l.scroll, l.scaled});
        }
    // the first three stages' scenery by the names the run has always had for it
    auto named = [&](const char* name) { return scenery.find_child(name); };
    play.sky1 = named("sky1");
    play.sky2 = named("sky2");
    play.sky3 = named("sky3");
    play.background1_stage2 = named("background1_stage2");
    play.background2_stage2 = named("background2_stage2");
    play.background1 = named("background1");
    play.background2 = named("background2");
    play.background3 = named("background3");
    play.background1_stage3 = named("background1_stage3");
}

Object& make_dog(pd::World& w, const std::string& breed, const Tunables& data) {
    Object& dog = w.create(breed);
    dog.set_tag("Dog");
    dog.set_position({0, Play::block_height + course_layout::kFloorTop + 0.05f, 0});
    auto& body = dog.add_component<pd::Body>();
    body.type = pd::BodyType::Dynamic;
    body.mass = data.get("dog.mass", 1);
    body.gravity_scale = data.get("dog.gravity_scale", 3);
    body.fixed_rotation = true;
    // narrower than the picture, so the dog drops into a pit it does not jump
    const float w_box = data.get("dog.box_width", 1.0f), h_box = data.get("dog.box_height", 1.05f);
    pd::Collider::box(dog, {w_box, h_box}, {0, h_box / 2});
    const std::string art = "dogs/" + breed + "_";
    sprite(dog, art + "run_0.svg", {1.6f, 1.3f}, {75.0f / 160.0f, 0}, pd::kLayerActors);
    auto& anim = dog.add_component<pd::Animator>();
    anim.states = {
        {"die", {{"IsDie", true}}, {art + "die.svg"}, 1, false},
        {"double_jump", {{"IsDoubleJump", true}}, {art + "double_jump.svg"}, 1, false},
        {"jump", {{"IsJump", true}}, {art + "jump.svg"}, 1, false},
        {"run", {}, {art + "run_0.svg", art + "run_1.svg", art + "run_2.svg", art + "run_3.svg"}, 12, true},
    };
    dog.add_component<Dog>();
    // the feet, from which the floor test looks down
    w.create("begin", &dog).set_local_position({-w_box * 0.45f, 0.04f, 0});
    w.create("end", &dog).set_local_position({w_box * 0.45f, 0.04f, 0});
    return dog;
}

pd::Prefab hawk_prefab(float flash_speed) {
    return {"Eagle", [flash_speed](Object& root) {
                auto& s = sprite(root, "run/hawk_fly_0.svg", {2.4f, 1.6f}, {0.5f, 0.5f}, pd::kLayerActors, 5);
                auto& anim = root.add_component<pd::Animator>();
                anim.states = {
                    {"attack", {{"IsAttack", true}}, {"run/hawk_attack.svg"}, 1, false},
                    {"return", {{"IsReturn", true}}, {"run/hawk_return.svg"}, 1, false},
                    {"fly", {}, {"run/hawk_fly_0.svg", "run/hawk_fly_1.svg"}, 6, true},
                };
                // the body between the wings: it swoops to the height of the dog's feet, low enough to
                // catch a dog that stays on the ground and to meet a boomerang thrown from it
                pd::Collider::box(root, {1.2f, 0.6f}, {0, 0.3f}, true);
                auto& eagle = root.add_component<Eagle>();
                // one picture, swapped by the animation, serves the flying, returning and swooping poses
                eagle.eagleImage1 = &s;
                eagle.eagleImage2 = &s;
                eagle.eagleAttackImage1 = &s;
                eagle.flashSpeed = flash_speed;
            }};
}

pd::Prefab boomerang_prefab(float mass, float gravity) {
    return {"Boomerang", [mass, gravity](Object& root) {
                auto& body = root.add_component<pd::Body>();
                body.type = pd::BodyType::Dynamic;
                body.mass = mass;
                body.gravity_scale = gravity;
                body.bullet = true;
                // thrown from the dog's feet; it flies at the height of the dog's body
                pd::Collider::circle(root, 0.3f, {0, 0.6f}, true);
                Object& look = root.world().create("look", &root);
                look.set_local_position({0, 0.6f, 0});
                sprite(look, "run/boomerang.svg", {0.7f, 0.7f}, {0.5f, 0.5f}, pd::kLayerActors, 6);
                root.add_component<BooMeRang>();
            }};
}

pd::Prefab flying_coin_prefab() {
    return {"Coin", [](Object& root) {
                root.add_component<pd::RectTransform>().anchor_to(Anchor::TopLeft, {}, {60, 60});
                auto& img = root.add_component<pd::Image>();
                img.sprite = "run/coin.svg";
                img.raycast_target = false;
                root.add_component<Coin>();
            }};
}

void load_courses(Play& play, int stage) {
    CourseHooks hooks;
    hooks.on_moving_object = [](Object& block, Object& mover, int kind) {
        auto& b = block.add_component<block_stage>();
        b.moveObject = &mover;
        b.theMoveObjectType = static_cast<moveObjectType>(kind);
    };
    hooks.on_food = [](Object& food) { food.add_component<Food>(); };
    hooks.on_animal = [](Object& sprite_child, Object& animal) {
        auto& a = animal.add_component<Animal>();
        a.animalImage1 = sprite_child.get_component<pd::SpriteRenderer>();
        a.animalImage2 = a.animalImage1;
    };
    // only the running stage's maps are read; the other stages' template fields stay empty
    StageCourses c = load_stage_courses(stage, hooks);
    if (stage == 1) {
        play.block_start_prefab = std::move(c.start);
        play.blocks_prefab = std::move(c.blocks);
        play.block_end_prefab = std::move(c.end);
    } else if (stage == 2) {
        play.block_start_prefab_stage2 = std::move(c.start);
        play.blocks_prefab_stage2 = std::move(c.blocks);
        play.block_end_prefab_stage2 = std::move(c.end);
    } else {
        // the third stage and every later one of the table: make_block takes these for them
        play.block_start_prefab_stage3 = std::move(c.start);
        play.blocks_prefab_stage3 = std::move(c.blocks);
        play.block_end_prefab_stage3 = std::move(c.end);
    }
}

// ---- the screen --------------------------------------------------------------------------------

/// A bar that shows a value: a frame, a fill that follows the value and, when asked, a handle.
pd::Slider& make_bar(Object& parent, const std::string& name, Anchor at, Vec2 offset, Vec2 size,
                     const std::string& fill, pd::Image** handle_out = nullptr, const std::string& handle_sprite = "") {
    Object& o = pd::ui::make_image(parent, name, "ui/bar_frame.svg", at, offset, size).object();
    Object& area = pd::ui::make_fill(o, "Fill Area");
    area.get_component<pd::RectTransform>()->stretch(8, 8, 8, 8);
    Object& f = pd::ui::make_fill(area, "Fill");
    f.add_component<pd::Image>().sprite = fill;
    auto& slider = o.add_component<pd::Slider>();
    slider.fill_rect = f.get_component<pd::RectTransform>();
    if (handle_out) {
        Object& slide = pd::ui::make_fill(o, "Handle Slide Area");
        slide.get_component<pd::RectTransform>()->stretch(8, 0, 8, 0);
        pd::Image& handle =
            pd::ui::make_image(slide, "Handle", handle_sprite, Anchor::Left, {}, {size.y * 1.6f, size.y * 1.6f});
        handle.raycast_target = false;
        slider.handle_rect = handle.rect_transform();
        *handle_out = &handle;
    }
    // it shows a value; the player does not drag it, and it keeps its own colours
    slider.transition = pd::Selectable::Transition::None;
    slider.set_interactable(false);
    return slider;
}

Object& make_stock_icon(Object& canvas, const std::string& name, Anchor at, Vec2 offset) {
    Object& icon = pd::ui::make_image(canvas, name, "ui/icon_boomerang.svg", at, offset, {80, 80}).object();
    icon.get_component<pd::Image>()->raycast_target = false;
    // bold, white on a dark rim: it reads over the day sky, the dusk and the night alike
    pd::Text& count = label(icon, "count", "X15", Anchor::Bottom, {0, 52}, {140, 60}, 46, Color::white());
    count.set_bold(true);
    count.object().add_component<pd::TextEffect>().outline = 4;
    return icon;
}

/// A first-run hint: a dark bubble with the advice, its arrow pointing sideways at the key beside it
/// (run_hints places it). It catches no pointers.
Object& make_hint(Object& canvas, const std::string& name, const char* term) {
    // narrow enough to stay clear of the health bar beside it on a 16:9 screen
    pd::Image& bubble = pd::ui::make_image(canvas, name, "ui/top_bar.svg", Anchor::BottomLeft, {}, {340, 130});
    bubble.raycast_target = false;
    pd::Text& advice =
        localise(label(bubble.object(), "Text", "", Anchor::Center, {}, {306, 118}, 32, Color::white()), term);
    advice.rect_transform()->stretch(17, 6, 17, 6);  // the bubble lies lower and wider on a narrow screen
    advice.h_align = pd::HAlign::Center;
    advice.v_align = pd::VAlign::Middle;
    pd::ui::make_image(bubble.object(), "Arrow", "ui/hint_arrow_left.svg", Anchor::Left, {-48, 0}, {48, 48})
        .raycast_target = false;
    bubble.object().set_active(false);
    return bubble.object();
}

Object& make_banner(Object& canvas, const std::string& name, const char* term) {
    Object& banner =
        pd::ui::make_image(canvas, name, "ui/banner_ribbon.svg", Anchor::Center, {0, -180}, {900, 200}).object();
    banner.get_component<pd::Image>()->raycast_target = false;
    localise(label(banner, "Text", "", Anchor::Center, {0, -10}, {760, 140}, 80, Color::white()), term);
    return banner;
}

pd::Button& make_button(Object& parent, const std::string& name, const std::string& sprite, const std::string& text,
                        Anchor at, Vec2 offset, Vec2 size) {
    return pd::ui::make_button(parent, name, sprite, text, at, offset, size);
}

/// Health: the heart, the bar and the number.
HealthUI& build_health(Object& canvas, Play& play, const Tunables& data) {
    // at the bottom between the keys, over the progress bar and under the ground line: the sky stays
    // free for the dog's double jump and the hawk's flight at every shape from 4:3 to 21:9
    Object& health_ui = pd::ui::make_rect(canvas, "Health", Anchor::Bottom, {0, -124}, {600, 84});
    HealthUI& health = health_ui.add_component<HealthUI>();
    health.flashSpeed = data.get("flashSpeed", 0.6f);
    play.heartImage =
        &pd::ui::make_image(health_ui, "Heart", "ui/icon_heart.svg", Anchor::Left, {6, 0}, {76, 76}).object();
    pd::Slider& hp = make_bar(health_ui, "HealthBar", Anchor::Left, {100, 0}, {500, 56}, "ui/bar_fill_red.svg");
    health.healthSlider = &hp;
    health.HP_text = &label(hp.object(), "HP", "0", Anchor::Center, {}, {380, 56}, 40, Color::white());

    return health;
}

/// Progress along the course with the dog's face on it, the score and the pause button.
void build_progress_and_score(Object& canvas, Play& play, const pd::Localisation& loc) {
    auto t = [&loc](const char* k) { return loc.text(k); };
    // progress along the course, with the dog's face on it: at the bottom between the two keys, under
    // the health bar, clear of the road and of the score on every screen from 4:3 to 21:9
    pd::Image* handle = nullptr;
    play.mapSlider = &make_bar(canvas, "mapSlider", Anchor::Bottom, {0, -58}, {560, 40}, "ui/bar_fill_green.svg",
                               &handle, "ui/handle_maltese.svg");
    play.map_handle = handle;
    play.map_handle_maltese_sprite = "ui/handle_maltese.svg";
    play.map_handle_beagle_sprite = "ui/handle_beagle.svg";

    // the score and the pause key in the top bar's row, left of the settings: above the hawk's flight
    pd::Text& score = label(canvas, "Score", kZero + t(terms::label_points), Anchor::TopRight, {-240, 15}, {320, 80},
                            50, Color::white());
    // outlined, so it reads over the day sky and the night one
    score.object().add_component<pd::TextEffect>().outline = 3;
    score.h_align = pd::HAlign::Right;
    play.scoreText = &score.object();
    on_play(make_button(canvas, "Pause", "ui/icon_pause.svg", "", Anchor::TopRight, {-130, 12}, {86, 86}),
            &Play::ONCLICK_pause_game);
}

void build_keys(Object& canvas, Play& play) {
    // the keys: jump on the left and action on the right as laid out; the setting may swap them. They sit
    // low in the corners, and the camera keeps the ground above their tops (camera_fit)
    Object& jump =
        pd::ui::make_image(canvas, "jump_key", "ui/key_jump.svg", Anchor::BottomLeft, {60, -24}, {200, 200}).object();
    jump.add_component<jump_btn>();
    canvas.add_component<keyboard_keys>();
    canvas.add_component<pad_keys>();
    canvas.add_component<camera_fit>();
    play.jumpKeyObject = &jump;
    Object& action =
        pd::ui::make_image(canvas, "action_key", "ui/key_action.svg", Anchor::BottomRight, {-60, -24}, {200, 200})
            .object();
    action.add_component<action_btn>();
    play.actionKeyObject = &action;
    // the recharge: a dark disc over the key, seen through a window at the key's foot that shrinks as the key
    // recharges, so the shade stays inside the round key and the key itself keeps its colour
    pd::Image& mask = pd::ui::make_image(action, "action_mask", "", Anchor::Bottom, {}, {200, 200}, Color::clear());
    mask.raycast_target = false;
    mask.rect_transform()->clip_children = true;
    pd::ui::make_image(mask.object(), "shade", "ui/key_mask.svg", Anchor::Bottom, {}, {200, 200}, kMask)
        .raycast_target = false;
    play.actionMask = &mask;
    play.boomerangLeftObject = &make_stock_icon(canvas, "boomerang_left", Anchor::BottomLeft, {300, -112});
    play.boomerangRightObject = &make_stock_icon(canvas, "boomerang_right", Anchor::BottomRight, {-300, -112});
}

/// The first run's hints, the game-over and finish banners, and the resume countdown.
void build_hints_banners_and_countdown(Object& canvas, Play& play) {
    // the first run's hints over the keys, under the banners and the pause window
    run_hints& hints = canvas.add_component<run_hints>();
    hints.jumpHint = &make_hint(canvas, "jumpHint", terms::label_hint_jump);
    hints.throwHint = &make_hint(canvas, "throwHint", terms::label_hint_throw);
    hints.jumpPadTerm = terms::label_hint_jump_pad;
    hints.throwPadTerm = terms::label_hint_throw_pad;
    hints.arrowLeft = "ui/hint_arrow_left.svg";
    hints.arrowRight = "ui/hint_arrow_right.svg";
    hints.keepClear = {canvas.find_child("Health")};

    play.gameOverObject = &make_banner(canvas, "gameOver", terms::label_game_over);
    play.finishObject = &make_banner(canvas, "finish", terms::label_finish);
    // the countdown: thick white digits with a dark rim, readable on a bright sky as on the night
    pd::Text& count = label(canvas, "count", "3", Anchor::Center, {0, -40}, {400, 300}, 240, Color::white());
    count.set_bold(true);
    auto& rim = count.object().add_component<pd::TextEffect>();
    rim.outline = 8;
    rim.shadow_offset = {0, 8};
    play.countTextObject = &count.object();
}

/// Leaving asks first, in the pause window's place (on the pause window's own dimmed backdrop).
void build_leave_confirm(Object& pause, Play& play, const pd::Localisation& loc) {
    auto t = [&loc](const char* k) { return loc.text(k); };
    Object& leave = pd::ui::make_fill(pause, "leaveConfirm");
    leave.add_component<pd::Image>().set_color(Color::clear());  // catches the taps meant for the run
    Object& leave_body =
        pd::ui::make_image(leave, "Body", "ui/panel_small.svg", Anchor::Center, {}, {1000, 460}, kPanel).object();
    leave_body.add_component<pd::FitInParent>();
    localise(label(leave_body, "Title", t(terms::label_go_to_lobby), Anchor::Top, {0, 18}, {700, 70}, 50),
             terms::label_go_to_lobby);
    // the question and the two answers inside the card's inner frame, under its title band
    localise(label(leave_body, "Text", t(terms::Leave_run_question), Anchor::Top, {0, 150}, {860, 130}, 42),
             terms::Leave_run_question)
        .wrap = true;
    pd::Button& stay = localise(make_button(leave_body, "Stay", "ui/button_blue.svg", t(terms::label_cancel),
                                            Anchor::Bottom, {-200, -70}, {340, 100}),
                                terms::label_cancel);
    on_play(stay, &Play::ONCLICK_stay_in_run);
    pd::Button& go = localise(make_button(leave_body, "Leave", "ui/button_orange.svg", t(terms::label_leave),
                                          Anchor::Bottom, {200, -70}, {340, 100}),
                              terms::label_leave);
    go.enter_clicks = true;
    on_play(go, &Play::ONCLICK_leave_run);
    leave.set_active(false);
    play.leaveConfirmObject = &leave;
}

void build_pause_window(Object& canvas, Play& play, const pd::Localisation& loc) {
    auto t = [&loc](const char* k) { return loc.text(k); };
    Object& pause = pd::ui::make_fill(canvas, "resumeWindow");
    pause.add_component<pd::Image>().set_color(kDim);
    Object& pause_body =
        pd::ui::make_image(pause, "Body", "ui/panel_small.svg", Anchor::Center, {}, {900, 500}, kPanel).object();
    pause_body.add_component<pd::FitInParent>();
    // the stage and its best under the title band, the two keys above the frame's foot
    play.pauseStageText = &label(pause_body, "Stage", "", Anchor::Top, {0, 164}, {760, 56}, 46);
    play.pauseBestText = &label(pause_body, "Best", "", Anchor::Top, {0, 222}, {760, 46}, 36);
    label(pause_body, "Title", t(terms::label_pause_title), Anchor::Top, {0, 20}, {700, 80}, 56);
    pd::Image& resume_img =
        pd::ui::make_image(pause_body, "Resume", "ui/button_green.svg", Anchor::Bottom, {-200, -78}, {340, 110});
    pd::Text& resume_title = localise(
        label(resume_img.object(), "Text", t(terms::label_resume), Anchor::Center, {}, {280, 100}, 46, Color::white()),
        terms::label_resume);
    auto& resume = resume_img.object().add_component<MultiImageButton>();
    resume.target_graphic = &resume_img;
    on_play(resume, &Play::ONCLICK_resume_game);
    play.resume_btn = &resume;
    pd::Button& lobby = localise(make_button(pause_body, "Lobby", "ui/button_blue.svg", t(terms::label_go_to_lobby),
                                             Anchor::Bottom, {200, -78}, {340, 110}),
                                 terms::label_go_to_lobby);
    // one size with the resume button beside it
    if (pd::TitleRow* row = pd::ui::same_title_size({&lobby}, 46)) {
        row->titles.push_back(&resume_title);
        row->apply();
    }
    on_play(lobby, &Play::ONCLICK_ask_leave_run);
    play.resumeWindow = &pause;
    build_leave_confirm(pause, play, loc);
}

/// The way back to the lobby, then the same stage again and, after a clear, the next one.
void add_result_buttons(Object& body, Play& play, const pd::Localisation& loc) {
    auto t = [&loc](const char* k) { return loc.text(k); };
    pd::Button& back = localise(make_button(body, "BackToLobby", "ui/button_blue.svg", t(terms::label_go_to_lobby),
                                            Anchor::Bottom, {-125, -78}, {260, 110}),
                                terms::label_go_to_lobby);
    on_play(back, &Play::ONCLICK_back_to_lobby);
    pd::Button& retry = localise(make_button(body, "Retry", "ui/button_green.svg", t(terms::label_retry),
                                             Anchor::Bottom, {150, -78}, {260, 110}),
                                 terms::label_retry);
    on_play(retry, &Play::ONCLICK_retry);
    play.retryButton = &retry.object();
    retry.object().set_active(false);
    pd::Button& next = localise(make_button(body, "NextStage", "ui/button_orange.svg", t(terms::label_next_stage),
                                            Anchor::Bottom, {420, -78}, {260, 110}),
                                terms::label_next_stage);
    on_play(next, &Play::ONCLICK_next_stage);
    // one size for the row: the largest at which each title fits, in the language shown
    pd::ui::same_title_size({&back, &retry, &next}, 32);
    // while the next stage is locked the button says what it needs: a lock over the gloss dot, and beside
    // it the stage's name over its price in diamonds, at one size near the row's that fits the language shown
    Object& locked = pd::ui::make_fill(next.object(), "Locked");
    pd::ui::make_image(locked, "Lock", "ui/icon_lock.svg", Anchor::Left, {12, -4}, {32, 32}).raycast_target = false;
    pd::Text& stage_name = localise(
        label(locked, "Stage", t(terms::label_stage3_name), Anchor::Left, {48, -20}, {188, 42}, 30, Color::white()),
        terms::label_stage3_name);
    stage_name.h_align = pd::HAlign::Center;
    pd::ui::make_image(locked, "Diamond", "ui/icon_diamond.svg", Anchor::Left, {104, 22}, {26, 26}).raycast_target =
        false;
    play.nextStageCostText = &label(locked, "Cost", "", Anchor::Left, {134, 22}, {80, 42}, 30, Color::white());
    pd::TitleRow& one_size = next.object().add_component<pd::TitleRow>();
    for (pd::Text* part : {&stage_name, play.nextStageCostText.get()}) {
        part->wrap = false;
        one_size.titles.push_back(part);
    }
    one_size.fallback = 24;
    one_size.apply();
    locked.set_active(false);
    play.nextStageLockedSet = &locked;
    play.nextStageButton = &next.object();
    next.object().set_active(false);
}

void build_results_panel(Object& canvas, Play& play, const Tunables& data, const pd::Localisation& loc) {
    auto t = [&loc](const char* k) { return loc.text(k); };
    Object& results = pd::ui::make_fill(canvas, "gameResult");
    results.add_component<pd::Image>().set_color(kDim);
    Object& body =
        pd::ui::make_image(results, "Body", "ui/panel.svg", Anchor::Center, {}, {1200, 800}, kPanel).object();
    body.add_component<pd::FitInParent>();
    // the title says how the run ended ("Game over" or "Stage clear!"), the line under it why
    play.gameResultBody = body.get_component<pd::Image>();
    play.gameResultTitleText =
        &label(body, "Title", t(terms::label_results_title), Anchor::Top, {0, 30}, {900, 90}, 60);
    play.gameResultTitleText->set_bold(true);
    // the rest inside the inner frame: why, the counts, the record, the course, the dog and the buttons
    play.gameResultCauseText = &label(body, "Cause", "", Anchor::Top, {0, 196}, {900, 46}, 36);
    play.gameResultScoreText =
        &label(body, "Score", kZero + t(terms::label_points), Anchor::Top, {0, 244}, {800, 72}, 64);
    play.gameResultGoldText =
        &label(body, "Golds", kZero + t(terms::label_golds), Anchor::Top, {0, 316}, {800, 72}, 64);
    // the counts on a soft white rim, so the green numbers stand off the cream panel
    for (pd::Text* counter : {play.gameResultScoreText.get(), play.gameResultGoldText.get()}) {
        auto& rim = counter->object().add_component<pd::TextEffect>();
        rim.outline = 3;
        rim.outline_color = Color{1, 1, 1, 0.9f};
        rim.shadow_offset = {0, 4};
        rim.shadow_color = Color{0, 0, 0, 0.25f};
    }
    pd::Image* result_handle = nullptr;
    play.gameResultMapSlider = &make_bar(body, "gameResultMapSlider", Anchor::Top, {0, 456}, {800, 44},
                                         "ui/bar_fill_green.svg", &result_handle, "ui/handle_maltese.svg");
    play.gameResultMapImage = result_handle;
    play.gameResultMalteseSet =
        &pd::ui::make_image(body, "MalteseSet", "dogs/maltese_idle.svg", Anchor::BottomLeft, {60, -78}, {260, 212})
             .object();
    play.gameResultBeagleSet =
        &pd::ui::make_image(body, "BeagleSet", "dogs/beagle_idle.svg", Anchor::BottomLeft, {60, -78}, {260, 212})
             .object();
    play.gameResultMalteseLost = "dogs/maltese_die.svg";
    play.gameResultBeagleLost = "dogs/beagle_die.svg";
    Object& badge =
        pd::ui::make_image(body, "StageClear", "ui/badge_clear.svg", Anchor::TopRight, {60, -60}, {300, 300}).object();
    // on the ribbons below the medal, outlined, where the gold does not swallow it
    localise(label(badge, "Text", t(terms::label_stage_clear), Anchor::Bottom, {0, -10}, {300, 70}, 42, Color::white()),
             terms::label_stage_clear)
        .object()
        .add_component<pd::TextEffect>()
        .outline = 4;
    play.gameResultStageClearBedge = &badge;
    add_result_buttons(body, play, loc);
    pd::Text& record = label(body, "Record", "", Anchor::Top, {0, 392}, {700, 52}, 46, Color::rgba8(255, 154, 46));
    record.object().add_component<pd::TextEffect>().outline = 3;
    record.object().set_active(false);
    play.recordText = &record;
    auto& counters = results.add_component<GameResults_SlidingNumber>();
    counters.animationTime = data.get("animationTime", 1.0f);
    play.gameResultObject = &results;
    results.set_active(false);
}

void build_screen(pd::World& w, Play& play, const Tunables& data) {
    const pd::Localisation& loc = w.localisation();
    // above the top bar (10), so the pause window and the results dim it too; below the menu panels (20)
    Object& canvas = pd::ui::make_canvas(w, "PlayCanvas", 12);
    HealthUI& health = build_health(canvas, play, data);
    build_progress_and_score(canvas, play, loc);
    build_keys(canvas, play);
    // the red flash over everything of the run, catching no pointers
    Object& flash = pd::ui::make_fill(canvas, "damage");
    pd::Image& overlay = flash.add_component<pd::Image>();
    overlay.set_color(Color::clear());
    overlay.raycast_target = false;
    health.damageImage = &overlay;

    build_hints_banners_and_countdown(canvas, play);
    build_pause_window(canvas, play, loc);
    build_results_panel(canvas, play, data, loc);
}

void build_play(pd::World& w) {
    Tunables data{pd::DataFile::load(pd::assets_dir() + "/data/play.json"), 1};
    const int stage = Game::Instance && Game::Instance->current_stage != 0 ? Game::Instance->current_stage : 1;
    data.stage = stage;

    Object& controller = w.create("Play");
    Play& play = controller.add_component<Play>();
    // the buying buttons of the panels a run can open (the golds shop) ask their questions through the scene's Qna
    w.create("Qna").add_component<Qna>();
    play.moveSpeed = data.get("moveSpeed", 8);
    play.jumpPower = data.get_int("jumpPower", 720);
    play.dogAndCameraDistance = data.get("dogAndCameraDistance", 6);
    play.total_block = data.get_int("total_block", 10);
    play.getEagleTime_block = data.get_int("getEagleTime_block", 0);
    play.eagleAndDogDistance = data.get_int("eagleAndDogDistance", 8);
    play.mapSliderSpeed = data.get("mapSliderSpeed", 2);
    play.gameResultMapSliderSpeedTime = data.get("gameResultMapSliderSpeedTime", 2);

    build_camera_and_scenery(w, play, play.dogAndCameraDistance);
    // the run's tune is the stage's own
    if (Sound::Instance) Sound::Instance->playBgmClip = stages::find_or_first(stage).music;
    play.blocks = &w.create("blocks");
    load_courses(play, stage);
    play.maltese = &make_dog(w, "maltese", data);
    play.beagle = &make_dog(w, "beagle", data);
    play.theDog = play.maltese;

    play.eaglePrefab = hawk_prefab(data.get("eagle.flashSpeed", 0.3f));
    play.booMeRangPrefab = boomerang_prefab(data.get("boomerang.mass", 1), data.get("boomerang.gravity_scale", 0.15f));
    play.coinPrefabs = flying_coin_prefab();

    build_screen(w, play, data);
    // the top bar hands its coin container to the run before the first frame
    build_top_bar(w);
}

}  // namespace

void register_play_scene(pd::World& world) { world.register_scene("Play", build_play); }
