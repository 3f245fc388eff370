// The lobby scene "Game": the long-lived controllers (Game, Data, Sound, Achievement, the menu
// canvas with its panels and dialogs, the advert wrappers), the top bar with the counters, and
// the lobby itself: the dog, its name and level, and the buttons that open the panels.
#include <functional>
#include <string>

#include "ads/AdNetworks.h"
#include "ads/Admob.h"
#include "ads/PlacementAds.h"
#include "audio/Sound.h"
#include "core/Data.h"
#include "core/Functions.h"
#include "core/Game.h"
#include "core/Qna.h"
#include "lobby/Achievement.h"
#include "lobby/Canvas_common.h"
#include "lobby/Lobby.h"
#include "lobby/SlidingNumber.h"
#include "lobby/top_btns.h"
#include "platform/Audio.h"
#include "platform/Localisation.h"
#include "platform/TermKeys.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/GameData.h"
#include "scenes/Scenes.h"

namespace {

using pd::Anchor;
using pd::Color;
using pd::Object;
using pd::Vec2;

const Color kInk = Color::rgba8(50, 56, 72);
const Color kPanel = Color::rgba8(255, 250, 240);
const Color kDim = Color{0, 0, 0, 0.45f};

/// Game's operations are reached through its live instance: a copy made by a later load is gone by the first click.
void on_game(pd::Button& b, std::function<void(Game&)> fn) {
    b.on_click.push_back([fn = std::move(fn)] {
        if (Game::Instance) fn(*Game::Instance);
    });
}
void on_canvas(pd::Button& b, std::function<void(Canvas_common&)> fn) {
    b.on_click.push_back([fn = std::move(fn)] {
        if (Canvas_common::Instance) fn(*Canvas_common::Instance);
    });
}
/// A buying button poses its question through the scene's Qna: the kind by name, then the value.
void ask(pd::Button& b, std::string kind, std::string value) {
    b.on_click.push_back([kind = std::move(kind), value = std::move(value)] {
        if (!Qna::Instance) return;
        Qna::Instance->ONCLICK_qna1(kind);
        Qna::Instance->ONCLICK_qna2(value);
    });
}

pd::Button& button(Object& parent, const std::string& name, const std::string& label, Anchor at, Vec2 offset, Vec2 size,
                   const std::string& sprite = "ui/button_green.svg") {
    return pd::ui::make_button(parent, name, sprite, label, at, offset, size);
}

pd::Text& label(Object& parent, const std::string& name, const std::string& text, Anchor at, Vec2 offset, Vec2 size,
                float font = 40) {
    return pd::ui::make_text(parent, name, text, at, offset, size, font, kInk);
}

/// A hidden panel on a dimmed backdrop, with a title and a close button.
Object& make_panel(Object& canvas, const std::string& name, const std::string& title, Vec2 size,
                   std::function<void(Game&)> on_close) {
    Object& root = pd::ui::make_fill(canvas, name);
    root.add_component<pd::Image>().set_color(kDim);  // catches taps meant for what lies under
    pd::Image& body = pd::ui::make_image(root, "Body", "ui/panel.svg", Anchor::Center, {}, size, kPanel);
    label(body.object(), "Title", title, Anchor::Top, {0, 30}, {size.x - 200, 80}, 56);
    on_game(button(body.object(), "Close", "", Anchor::TopRight, {-20, 20}, {90, 90}, "ui/icon_close.svg"),
            std::move(on_close));
    root.set_active(false);
    return root;
}

pd::Slider& make_slider(Object& parent, const std::string& name, Anchor at, Vec2 offset, Vec2 size) {
    Object& o = pd::ui::make_rect(parent, name, at, offset, size);
    o.add_component<pd::Image>().sprite = "ui/slider_bg.svg";
    Object& area = pd::ui::make_fill(o, "Fill Area");
    Object& fill = pd::ui::make_fill(area, "Fill");
    fill.add_component<pd::Image>().sprite = "ui/slider_fill.svg";
    pd::Slider& s = o.add_component<pd::Slider>();
    s.fill_rect = fill.get_component<pd::RectTransform>();
    s.set_interactable(false);  // it shows, the player does not drag it
    return s;
}

// ---- the long-lived menu canvas: panels, dialogs, exit panel ------------------------------

void build_menu_canvas(pd::World& w, Game& game) {
    const pd::Localisation& loc = w.localisation();
    auto t = [&loc](const char* k) { return loc.text(k); };
    Object& canvas = pd::ui::make_canvas(w, "Canvas_common", 20);
    Canvas_common& cc = canvas.add_component<Canvas_common>();

    // settings
    {
        Object& p = make_panel(canvas, "Settings", t(pd::term::label_settings_title), {1100, 760},
                               [](Game& g) { g.close_popup("Settings"); });
        Object& body = *p.find_child("Body");
        label(body, "MusicLabel", t(pd::term::label_music), Anchor::TopLeft, {120, 170}, {400, 80});
        pd::Button& music = button(body, "Music", "", Anchor::TopLeft, {560, 160}, {100, 100}, "ui/icon_music.svg");
        on_canvas(music, [](Canvas_common& c) { c.music_on_off(); });
        cc.music_x_Object = &pd::ui::make_image(music.object(), "x", "ui/icon_close.svg", Anchor::Center, {}, {80, 80}).object();
        label(body, "SoundLabel", t(pd::term::label_sound_effects), Anchor::TopLeft, {120, 300}, {400, 80});
        pd::Button& sound = button(body, "Sound", "", Anchor::TopLeft, {560, 290}, {100, 100}, "ui/icon_sound.svg");
        on_canvas(sound, [](Canvas_common& c) { c.sound_on_off(); });
        cc.sound_x_Object = &pd::ui::make_image(sound.object(), "x", "ui/icon_close.svg", Anchor::Center, {}, {80, 80}).object();
        label(body, "JumpKeyLabel", t(pd::term::label_jump_key_side), Anchor::TopLeft, {120, 430}, {400, 80});
        pd::Button& left = button(body, "JumpKeyLeft", t(pd::term::label_left), Anchor::TopLeft, {560, 420}, {200, 100},
                                  "ui/button_round.svg");
        pd::ui::make_image(left.object(), "check", "ui/icon_check.svg", Anchor::TopRight, {10, -10}, {50, 50});
        on_canvas(left, [](Canvas_common& c) { c.change_jumpKey_position(true); });
        pd::Button& right = button(body, "JumpKeyRight", t(pd::term::label_right), Anchor::TopLeft, {790, 420}, {200, 100},
                                   "ui/button_round.svg");
        pd::ui::make_image(right.object(), "check", "ui/icon_check.svg", Anchor::TopRight, {10, -10}, {50, 50});
        on_canvas(right, [](Canvas_common& c) { c.change_jumpKey_position(false); });
        cc.jumpKeyLeft = &left.object();
        cc.jumpKeyRight = &right.object();
        on_canvas(button(body, "Website", t(pd::term::label_website), Anchor::BottomLeft, {120, -60}, {380, 100}, "ui/button_blue.svg"),
                  [](Canvas_common& c) { c.ONCLICK_visit_quillmere_website(); });
        on_canvas(button(body, "Privacy", t(pd::term::label_privacy_policy), Anchor::BottomRight, {-120, -60}, {380, 100},
                         "ui/button_blue.svg"),
                  [](Canvas_common& c) { c.ONCLICK_visit_privacy(); });
        game.settingsObject = &p;
    }

    // golds shop: packs for diamonds
    {
        Object& p = make_panel(canvas, "GoldsShop", t(pd::term::label_golds_shop_title), {1500, 700},
                               [](Game& g) { g.close_popup("GoldsShop"); });
        Object& body = *p.find_child("Body");
        for (int i = 0; i < static_cast<int>(game.goldsChargeList.size()) && i < 4; ++i) {
            const std::string n = std::to_string(i + 1);
            Object& card = pd::ui::make_image(body, "Pack" + n, "ui/panel_small.svg", Anchor::Left, {90.0f + i * 340.0f, 20},
                                              {300, 420}).object();
            pd::ui::make_image(card, "Icon", "ui/icon_gold.svg", Anchor::Top, {0, 30}, {140, 140});
            label(card, "Golds", Functions::change_display_num(game.goldsChargeList[i]) + " Golds", Anchor::Top, {0, 190},
                  {280, 60}, 40);
            pd::Button& buy = button(card, "Buy", "", Anchor::Bottom, {0, -30}, {240, 100}, "ui/button_orange.svg");
            pd::ui::make_image(buy.object(), "Diamond", "ui/icon_diamond.svg", Anchor::Left, {20, 0}, {60, 60});
            label(buy.object(), "Cost", Functions::change_display_num(game.goldsChargeListCost[i]), Anchor::Right, {-20, 0},
                  {140, 80}, 44);
            ask(buy, "PurchaseGolds", n);
        }
        game.goldsShopObject = &p;
    }

    // stage choice
    {
        Object& p = make_panel(canvas, "Playgame", t(pd::term::label_stage_select_title), {1600, 760},
                               [](Game& g) { g.close_popup("Playgame"); });
        Object& body = *p.find_child("Body");
        const char* names[] = {pd::term::label_stage1_name, pd::term::label_stage2_name, pd::term::label_stage3_name};
        pd::Ref<pd::Text>* counts[] = {&cc.stageA_clear_count_text, &cc.stageB_clear_count_text, &cc.stageC_clear_count_text};
        pd::Ref<pd::Image>* stars[] = {&cc.stageA_star_image, &cc.stageB_star_image, &cc.stageC_star_image};
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            Object& card = pd::ui::make_image(body, "Stage" + n, "ui/panel_small.svg", Anchor::Left, {100.0f + i * 480.0f, 30},
                                              {440, 520}).object();
            label(card, "Name", t(names[i]), Anchor::Top, {0, 30}, {400, 70}, 44);
            *stars[i] = &pd::ui::make_image(card, "Stars", "", Anchor::Top, {0, 120}, {300, 80});
            *counts[i] = &label(card, "Count", "(0/5)", Anchor::Top, {0, 220}, {300, 60}, 36);
            const int stage = i + 1;
            pd::Button& play = button(card, "Play", t(pd::term::label_play), Anchor::Bottom, {0, -40}, {300, 110});
            on_game(play, [stage](Game& g) { g.ONCLICK_play_game(stage); });
            if (i == 2) {
                cc.playStageC_btn = &play.object();
                pd::Button& unlock = button(card, "Unlock", t(pd::term::label_unlock), Anchor::Bottom, {0, -40}, {300, 110},
                                            "ui/button_orange.svg");
                pd::ui::make_image(unlock.object(), "Lock", "ui/icon_lock.svg", Anchor::Left, {10, 0}, {60, 60});
                cc.stageC_cost = &label(unlock.object(), "Cost", "30", Anchor::Right, {-10, 0}, {100, 80}, 40);
                ask(unlock, "UnlockStage", "stage_c");
                cc.unlockStageC_btn = &unlock.object();
            }
        }
        // one picture per clear count: none yet, then the star (a row per count needs its own art)
        cc.star_sprites = {"ui/icon_star_empty.svg", "ui/icon_star.svg", "ui/icon_star.svg", "ui/icon_star.svg",
                           "ui/icon_star.svg",       "ui/icon_star.svg"};
        game.playgameObject = &p;
    }

    // dogs: choose or buy a breed
    {
        Object& p = make_panel(canvas, "Dogs", t(pd::term::label_dogs_title), {1300, 760}, [](Game& g) { g.close_popup("Dogs"); });
        Object& body = *p.find_child("Body");
        Object& maltese = pd::ui::make_image(body, "Maltese", "dogs/maltese_idle.svg", Anchor::Left, {150, 0}, {360, 360}).object();
        label(maltese, "Name", t(pd::term::Maltese), Anchor::Bottom, {0, 70}, {360, 60});
        cc.malteseCheck = &pd::ui::make_image(maltese, "Check", "ui/icon_check.svg", Anchor::TopRight, {}, {80, 80}).object();
        on_canvas(button(maltese, "Choose", t(pd::term::label_choose), Anchor::Bottom, {0, 190}, {280, 100}),
                  [](Canvas_common& c) { c.ONCLICK_select_breed_maltese(); });
        Object& beagle = pd::ui::make_image(body, "Beagle", "dogs/beagle_idle.svg", Anchor::Right, {-150, 0}, {360, 360}).object();
        label(beagle, "Name", t(pd::term::Beagle), Anchor::Bottom, {0, 70}, {360, 60});
        cc.beagleCheck = &pd::ui::make_image(beagle, "Check", "ui/icon_check.svg", Anchor::TopRight, {}, {80, 80}).object();
        pd::Button& choose = button(beagle, "Choose", t(pd::term::label_choose), Anchor::Bottom, {0, 190}, {280, 100});
        on_canvas(choose, [](Canvas_common& c) { c.ONCLICK_select_breed_beagle(); });
        cc.chooseBeagleBtn = &choose.object();
        pd::Button& buy = button(beagle, "Buy", "", Anchor::Bottom, {0, 190}, {280, 100}, "ui/button_orange.svg");
        pd::ui::make_image(buy.object(), "Diamond", "ui/icon_diamond.svg", Anchor::Left, {20, 0}, {60, 60});
        cc.beagleCostText = &label(buy.object(), "Cost", "20", Anchor::Right, {-30, 0}, {140, 80}, 44);
        ask(buy, "BuyDog", "Beagle");
        cc.buyBeagleBtn = &buy.object();
        game.dogsObject = &p;
    }

    // upgrade: user level and maximum health
    {
        Object& p = make_panel(canvas, "Upgrade", t(pd::term::label_upgrade_title), {1200, 760},
                               [](Game& g) { g.close_popup("Upgrade"); });
        Object& body = *p.find_child("Body");
        cc.levelText = &label(body, "Level", "", Anchor::Top, {0, 130}, {600, 90}, 60);
        label(body, "LevelLabel", t(pd::term::label_level), Anchor::TopLeft, {100, 250}, {300, 60});
        cc.levelSlider = &make_slider(body, "LevelSlider", Anchor::TopLeft, {400, 260}, {500, 40});
        cc.levelCurrentText = &label(body, "LevelCurrent", "", Anchor::TopRight, {-60, 250}, {220, 60}, 34);
        label(body, "HpLabel", t(pd::term::label_max_health), Anchor::TopLeft, {100, 360}, {300, 60});
        cc.HP_Slider = &make_slider(body, "HpSlider", Anchor::TopLeft, {400, 370}, {500, 40});
        cc.HP_CurrentText = &label(body, "HpCurrent", "", Anchor::TopRight, {-60, 360}, {220, 60}, 34);
        pd::Button& up = button(body, "LevelUp", "", Anchor::Bottom, {0, -70}, {380, 120}, "ui/button_orange.svg");
        pd::ui::make_image(up.object(), "Gold", "ui/icon_gold.svg", Anchor::Left, {30, 0}, {70, 70});
        cc.levelUpCostText = &label(up.object(), "Cost", "500", Anchor::Right, {-40, 0}, {200, 90}, 48);
        ask(up, "LevelUp", "");
        cc.levelUpBtn = &up;
        game.upgradeObject = &p;
    }

    // shop: diamonds for a video
    {
        Object& p = make_panel(canvas, "Shop", t(pd::term::label_shop_title), {1000, 640}, [](Game& g) { g.close_popup("Shop"); });
        Object& body = *p.find_child("Body");
        pd::ui::make_image(body, "Diamond", "ui/icon_diamond.svg", Anchor::Center, {0, -60}, {160, 160});
        label(body, "Free", t(pd::term::label_free_diamonds), Anchor::Center, {0, 60}, {800, 70}, 44);
        pd::Button& watch = button(body, "WatchVideo", t(pd::term::label_watch_video), Anchor::Bottom, {0, -60}, {420, 120});
        ask(watch, "WatchAD", "");
        game.shopObject = &p;
    }

    // achievements: the list fills itself when its owner is in the scene
    game.achievementObject = &make_panel(canvas, "Achievement", t(pd::term::label_achievements_title), {1400, 860},
                                         [](Game& g) { g.ONCLICK_close_achievement(); });

    // question dialog
    {
        Object& p = make_panel(canvas, "Qna", "", {1000, 560}, [](Game& g) { g.ONCLICK_qna_close(); });
        Object& body = *p.find_child("Body");
        game.qnaText = &label(body, "Text", "", Anchor::Center, {0, -40}, {860, 260}, 44);
        pd::Button& ok = button(body, "Ok", t(pd::term::label_ok), Anchor::Bottom, {0, -50}, {320, 110});
        ok.enter_clicks = true;
        on_game(ok, [](Game& g) { g.ONCLICK_qna_ok(); });
        game.qnaObject = &p;
    }
    // confirmation dialog, above the question
    {
        Object& p = make_panel(canvas, "Confirm", "", {1000, 500}, [](Game& g) { g.ONCLICK_confirm_close(); });
        Object& body = *p.find_child("Body");
        game.confirmText = &label(body, "Text", "", Anchor::Center, {0, -30}, {860, 220}, 44);
        pd::Button& ok = button(body, "Ok", t(pd::term::label_ok), Anchor::Bottom, {0, -50}, {320, 110});
        ok.enter_clicks = true;
        on_game(ok, [](Game& g) { g.ONCLICK_confirm_ok(); });
        game.confirmObject = &p;
    }
    // exit panel with the banner carousel
    {
        Object& p = make_panel(canvas, "PreExit", t(pd::term::label_exit_title), {1300, 820}, [](Game& g) { g.ONCLICK_close_all(); });
        Object& body = *p.find_child("Body");
        label(body, "OurGames", t(pd::term::label_our_games), Anchor::Top, {0, 110}, {800, 60}, 38);
        pd::Button& banner = button(body, "Banner", "", Anchor::Center, {0, 20}, {900, 420}, "");
        on_game(banner, [](Game& g) { g.ONCLICK_open_ad(); });
        game.ad_image = banner.object().get_component<pd::Image>();
        pd::Button& prev = button(body, "Prev", "<", Anchor::Left, {30, 20}, {90, 140}, "ui/button_round.svg");
        on_game(prev, [](Game& g) { g.ONCLICK_prev_ad(); });
        pd::Button& next = button(body, "Next", ">", Anchor::Right, {-30, 20}, {90, 140}, "ui/button_round.svg");
        on_game(next, [](Game& g) { g.ONCLICK_next_ad(); });
        game.left_ad_btn = &prev.object();
        game.right_ad_btn = &next.object();
        on_game(button(body, "Quit", t(pd::term::label_quit), Anchor::Bottom, {0, -40}, {320, 110}, "ui/button_orange.svg"),
                [](Game& g) { g.ONCLICK_application_quit(); });
        game.preExit = &p;
    }
    for (const pd::Banner& b : game.links.banners_ko) {
        game.ad_sprite.push_back(b.picture);
        game.ad_url.push_back(b.url);
    }
    for (const pd::Banner& b : game.links.banners_en) {
        game.ad_en_sprite.push_back(b.picture);
        game.ad_en_url.push_back(b.url);
    }
}

// ---- the scene-bound top bar and lobby ----------------------------------------------------

}  // namespace

pd::Object& build_top_bar(pd::World& w) {
    Object& canvas = pd::ui::make_canvas(w, "TopBar", 10);
    Object& bar = pd::ui::make_rect(canvas, "Bar", Anchor::Top, {}, {1400, 110});
    bar.get_component<pd::RectTransform>()->stretch_top(110);
    SlidingNumber& counters = bar.add_component<SlidingNumber>();
    counters.animationTime = game_data().get_float("counters.animationTime", 1.5f);
    top_btns& tb = bar.add_component<top_btns>();

    // the counters sit on pills of their own, readable over the bright lobby and the night stage alike
    pd::ui::make_image(bar, "GoldPill", "ui/top_bar.svg", Anchor::TopLeft, {20, 15}, {420, 80});
    pd::ui::make_image(bar, "DiamondPill", "ui/top_bar.svg", Anchor::TopLeft, {460, 15}, {320, 80});
    pd::ui::make_image(bar, "GoldIcon", "ui/icon_gold.svg", Anchor::TopLeft, {30, 20}, {70, 70});
    counters.goldsText = &pd::ui::make_text(bar, "Golds", "0", Anchor::TopLeft, {110, 20}, {320, 70}, 48, Color::white());
    pd::ui::make_image(bar, "DiamondIcon", "ui/icon_diamond.svg", Anchor::TopLeft, {470, 20}, {70, 70});
    counters.diamondsText = &pd::ui::make_text(bar, "Diamonds", "0", Anchor::TopLeft, {550, 20}, {220, 70}, 48, Color::white());
    pd::Button& shop = button(bar, "GoldsShop", "+", Anchor::TopLeft, {800, 20}, {70, 70}, "ui/button_round.svg");
    pd::Button& settings = button(bar, "Settings", "", Anchor::TopRight, {-30, 15}, {80, 80}, "ui/icon_settings.svg");
    pd::Ref<top_btns> ref = &tb;
    shop.on_click.push_back([ref] {
        if (ref) ref->ONCLICK_goldsShop();
    });
    settings.on_click.push_back([ref] {
        if (ref) ref->ONCLICK_settings();
    });
    tb.coinParent = &pd::ui::make_fill(canvas, "CoinParent");
    return canvas;
}

namespace {

void build_lobby(pd::World& w) {
    const pd::Localisation& loc = w.localisation();
    auto t = [&loc](const char* k) { return loc.text(k); };
    Object& canvas = pd::ui::make_canvas(w, "Lobby", 0);
    // the town of the first stage: its sky, its houses and trees, a lawn to stand on
    pd::ui::make_image(canvas, "Sky", "stage1/sky.svg", Anchor::Center, {}, {4000, 2000});
    pd::ui::make_image(canvas, "Town", "stage1/far.svg", Anchor::Bottom, {0, -290}, {4000, 800});
    pd::ui::make_image(canvas, "Ground", "", Anchor::Bottom, {0, 0}, {4000, 300}, Color::rgba8(126, 200, 80));
    Lobby& lobby = canvas.add_component<Lobby>();
    lobby.lobbyDog = &pd::ui::make_image(canvas, "Dog", "dogs/maltese_idle.svg", Anchor::Bottom, {0, -200}, {320, 320});

    Object& badge = pd::ui::make_image(canvas, "Badge", "ui/banner_ribbon.svg", Anchor::TopLeft, {30, 140}, {420, 160}).object();
    lobby.badgeImage = &pd::ui::make_image(badge, "Breed", "dogs/maltese_idle.svg", Anchor::Left, {10, 0}, {130, 130});
    lobby.nameText = &label(badge, "Name", "", Anchor::Right, {-10, 0}, {270, 140}, 40);
    pd::Button& rename = button(badge, "Rename", "", Anchor::Center, {}, {420, 160}, "");
    rename.object().get_component<pd::Image>()->set_color(Color::clear());
    pd::Ref<Lobby> ref = &lobby;
    rename.on_click.push_back([ref] {
        if (ref) ref->ONCLICK_open_name_dialog();
    });

    const Vec2 size{300, 120};
    on_game(button(canvas, "PlayButton", t(pd::term::label_play), Anchor::BottomRight, {-40, -40}, {380, 150}),
            [](Game& g) { g.open_play_game_popup(); });
    on_game(button(canvas, "DogsButton", t(pd::term::label_dogs_title), Anchor::BottomLeft, {40, -40}, size, "ui/button_blue.svg"),
            [](Game& g) { g.open_dogs_popup(); });
    on_game(button(canvas, "UpgradeButton", t(pd::term::label_upgrade_title), Anchor::BottomLeft, {370, -40}, size,
                   "ui/button_blue.svg"),
            [](Game& g) { g.open_upgarde_popup(); });
    on_game(button(canvas, "ShopButton", t(pd::term::label_shop_title), Anchor::BottomLeft, {700, -40}, size, "ui/button_blue.svg"),
            [](Game& g) { g.open_shop_popup(); });
    on_game(button(canvas, "AchievementButton", t(pd::term::label_achievements_title), Anchor::TopRight, {-140, 140}, {300, 100},
                   "ui/button_blue.svg"),
            [](Game& g) { g.ONCLICK_open_achievement(); });
    pd::Button& video = button(canvas, "WatchAdButton", t(pd::term::label_free_diamonds), Anchor::TopRight, {-140, 260}, {300, 100},
                               "ui/button_orange.svg");
    video.on_click.push_back([ref] {
        if (ref) ref->ONCLICK_watch_ad();
    });

    // the name dialog
    Object& dialog = pd::ui::make_fill(canvas, "NameDialog");
    dialog.add_component<pd::Image>().set_color(kDim);
    Object& body = pd::ui::make_image(dialog, "Body", "ui/panel.svg", Anchor::Center, {}, {1000, 520}, kPanel).object();
    label(body, "Title", t(pd::term::label_name_your_dog), Anchor::Top, {0, 40}, {800, 80}, 52);
    Object& field_bg = pd::ui::make_image(body, "Field", "", Anchor::Center, {0, -10}, {700, 100}, Color::white()).object();
    pd::Text& field_text = label(field_bg, "Text", "", Anchor::Center, {}, {660, 90}, 48);
    pd::InputField& field = field_bg.add_component<pd::InputField>();
    field.text_component = &field_text;
    lobby.nameInput = &field;
    pd::Button& ok = button(body, "Ok", t(pd::term::label_rename), Anchor::Bottom, {0, -40}, {320, 110});
    ok.on_click.push_back([ref] {
        if (ref) ref->ONCLICK_rename();
    });
    pd::Button& cancel = button(body, "Close", "", Anchor::TopRight, {-20, 20}, {90, 90}, "ui/icon_close.svg");
    cancel.on_click.push_back([ref] {
        if (ref) ref->ONCLICK_close_name_dialog();
    });
    lobby.nameDogpopup = &dialog;
    dialog.set_active(false);
}

void build_game(pd::World& w) {
    // Order matters only for reading: the hooks run by each class's execution order.
    w.create("Sound").add_component<Sound>();
    Object& game_object = w.create("Game");
    Game& game = game_object.add_component<Game>();
    game.goldsChargeList = game_data().get_int_list("golds_shop.goldsChargeList", {5000, 12000, 30000, 70000});
    game.goldsChargeListCost = game_data().get_int_list("golds_shop.goldsChargeListCost", {10, 20, 45, 90});
    game.links = pd::LinkSettings::load(pd::assets_dir() + "/data/links.json");
    w.create("Data").add_component<Data>();
    w.create("Achievement").add_component<Achievement>();
    build_menu_canvas(w, game);
    // the first network's wrapper is made once for the application's life
    if (!Admob::Instance) w.create("Admob").add_component<Admob>();
    w.create("PlacementAds").add_component<PlacementAds>();
    w.create("Qna").add_component<Qna>();
    build_top_bar(w);
    build_lobby(w);
}

}  // namespace

void register_game_scenes(pd::World& world) {
    // desktop play and headless runs watch simulated videos unless the application set up its own networks
    if (!ad_networks().rewarded && !ad_networks().placement) AdNetworks::use_simulated();
    register_logo_scene(world);
    world.register_scene("Game", build_game);
}
