// The lobby scene "Game": the long-lived controllers (Game, Data, Sound, Achievement, the menu
// canvas with its panels and dialogs, the advert wrappers), the top bar with the counters, and
// the lobby itself: the dog, its name and level, and the buttons that open the panels.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdNetworks.h"
#include "ads/Admob.h"
#include "ads/AdvertScreen.h"
#include "ads/PlacementAds.h"
#include "audio/Sound.h"
#include "core/Data.h"
#include "core/Functions.h"
#include "core/Game.h"
#include "core/LanguageChoice.h"
#include "core/Qna.h"
#include "core/Stages.h"
#include "core/TermKeys.h"
#include "lobby/Achievement.h"
#include "lobby/Achievement_display.h"
#include "lobby/Canvas_common.h"
#include "lobby/GoldsShop.h"
#include "lobby/Lobby.h"
#include "lobby/SlidingNumber.h"
#include "lobby/pad_menus.h"
#include "lobby/top_btns.h"
#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/TextEffect.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/Coin.h"
#include "run/Diamond.h"
#include "scenes/BuildInfo.h"
#include "scenes/GameData.h"
#include "scenes/Scenes.h"

namespace {

using pd::Anchor;
using pd::Color;
using pd::Object;
using pd::Vec2;

const Color kInk = Color::rgba8(50, 56, 72);
const Color kPanel = Color::rgba8(255, 250, 240);
/// Canvas units of the top bar, at the top of the lobby and the run.
constexpr float kTopBarHeight = 110;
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

/// A stage's sky and skyline in a small window, so a card shows where the stage runs.
void make_stage_picture(Object& card, const stages::Stage& stage) {
    const std::string folder = stage.art + "/";
    Object& frame = pd::ui::make_rect(card, "Picture", Anchor::Top, {0, 108}, {390, 165});
    frame.get_component<pd::RectTransform>()->clip_children = true;
    // the sky and the layers the run scrolls, back to front, each at its own proportions
    pd::ui::make_image(frame, "Sky", folder + stage.sky.picture, Anchor::Center, {}, {390, 213}).raycast_target = false;
    for (const stages::Layer& l : stage.layers)
        pd::ui::make_image(frame, l.picture, folder + l.picture, Anchor::Bottom, {}, l.card).raycast_target = false;
}

/// A hidden panel on a dimmed backdrop, with a title and a close button.
Object& make_panel(Object& canvas, const std::string& name, const char* title_term, Vec2 size,
                   std::function<void(Game&)> on_close) {
    Object& root = pd::ui::make_fill(canvas, name);
    root.add_component<pd::Image>().set_color(kDim);  // catches taps meant for what lies under
    pd::Image& body = pd::ui::make_image(root, "Body", "ui/panel.svg", Anchor::Center, {}, size, kPanel);
    body.object().add_component<pd::FitInParent>();  // a panel wider than a 4:3 screen shrinks to fit it
    localise(label(body.object(), "Title", "", Anchor::Top, {0, 30}, {size.x - 200, 80}, 56), title_term);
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

/// One row of the achievement list: the name, the progress and the collect button with its reward.
pd::Prefab achievement_row_prefab() {
    return {"Row", [](Object& root) {
                root.add_component<pd::RectTransform>().anchor_to(Anchor::Top, {}, {1280, 150});
                root.add_component<pd::Image>().set_sprite("ui/list_row.svg");
                label(root, "name", "", Anchor::TopLeft, {40, 14}, {760, 64}, 44).h_align = pd::HAlign::Left;
                make_slider(root, "Slider", Anchor::BottomLeft, {40, -30}, {620, 36});
                label(root, "count", "", Anchor::BottomLeft, {680, -18}, {300, 60}, 36).h_align = pd::HAlign::Left;
                pd::Button& b = button(root, "Button", "", Anchor::Right, {-30, 0}, {260, 110}, "ui/button_green.svg");
                pd::ui::make_image(b.object(), "gold", "ui/icon_gold.svg", Anchor::Left, {22, -4}, {64, 64});
                pd::ui::make_image(b.object(), "diamond", "ui/icon_diamond.svg", Anchor::Left, {22, -4}, {64, 64});
                pd::ui::make_text(b.object(), "value", "", Anchor::Right, {-22, -4}, {150, 80}, 44, Color::white());
            }};
}

/// A coin or a diamond that glides across the screen to its counter.
template <class Token>
pd::Prefab flying_token_prefab(const char* name, const char* picture) {
    return {name, [picture](Object& root) {
                root.add_component<pd::RectTransform>().anchor_to(Anchor::TopLeft, {}, {70, 70});
                auto& img = root.add_component<pd::Image>();
                img.sprite = picture;
                img.raycast_target = false;
                root.add_component<Token>();
            }};
}

// ---- the long-lived menu canvas: panels, dialogs, exit panel ------------------------------

/// What every panel of the menu canvas is built with: the canvas, its controller, Game and the terms.
struct MenuCanvas {
    Object& canvas;
    Canvas_common& cc;
    Game& game;
    const pd::Localisation& loc;
    std::string t(const char* term) const { return loc.text(term); }
};

/// Where the settings panel's rows stand. The panel keeps its art's own 3:2, so the inner frame is
/// the art's: 3.3% to 96.7% of the width (51 to 1479) and 23% to 91.75% of the height (235 to 936).
/// The three switches share the top row; the rows of switches and keys lie 134 units apart, more
/// than a fingertip (48 CSS px) on a phone 412 CSS px high, so none reaches into the next row's.
namespace settings_layout {
constexpr Vec2 kPanelSize{1530, 1020};
constexpr float kSwitchesTop = 275, kJumpKeyTop = 409, kLanguageTop = 543, kLinksTop = 675, kWebsiteTop = 792;
/// The captions of the key rows end where their buttons begin; caption and buttons centre on the panel.
constexpr float kCaptionX = 215, kCaptionWidth = 420, kButtonsX = 675, kButtonStep = 220;
/// Each switch and its caption in a third of the inner frame.
constexpr float kSwitchX = 79, kSwitchStep = 476;
}  // namespace settings_layout

/// A sound, music or vibration switch: its caption, its icon and the cross drawn over it when off.
/// The caption stands right before its icon, so each pair reads as one on a row of three.
Object& add_switch(const MenuCanvas& m, Object& body, const char* name, const char* term, float x, float y,
                   const char* icon, void (Canvas_common::*toggle)()) {
    localise(label(body, std::string(name) + "Label", m.t(term), Anchor::TopLeft, {x, y + 10}, {300, 80}), term)
        .h_align = pd::HAlign::Right;
    pd::Button& b = button(body, name, "", Anchor::TopLeft, {x + 320, y}, {100, 100}, icon);
    on_canvas(b, [toggle](Canvas_common& c) { (c.*toggle)(); });
    return pd::ui::make_image(b.object(), "x", "ui/icon_close.svg", Anchor::Center, {}, {80, 80}).object();
}

/// The jump key's two sides: neutral pills that take the side colours, orange reads as chosen, grey as the other one.
void add_jump_key_sides(const MenuCanvas& m, Object& body) {
    using namespace settings_layout;
    localise(label(body, "JumpKeyLabel", m.t(terms::label_jump_key_side), Anchor::TopLeft,
                   {kCaptionX, kJumpKeyTop + 10}, {kCaptionWidth, 80}),
             terms::label_jump_key_side)
        .h_align = pd::HAlign::Right;
    pd::Button& left = localise(button(body, "JumpKeyLeft", m.t(terms::label_left), Anchor::TopLeft,
                                       {kButtonsX, kJumpKeyTop}, {200, 100}, "ui/button_white.svg"),
                                terms::label_left);
    pd::ui::make_image(left.object(), "check", "ui/icon_check.svg", Anchor::TopRight, {10, -10}, {50, 50});
    on_canvas(left, [](Canvas_common& c) { c.change_jumpKey_position(true); });
    pd::Button& right = localise(button(body, "JumpKeyRight", m.t(terms::label_right), Anchor::TopLeft,
                                        {kButtonsX + kButtonStep, kJumpKeyTop}, {200, 100}, "ui/button_white.svg"),
                                 terms::label_right);
    for (pd::Button* side : {&left, &right})
        if (Object* title = side->object().find_child("Text")) title->get_component<pd::Text>()->set_color(kInk);
    pd::ui::make_image(right.object(), "check", "ui/icon_check.svg", Anchor::TopRight, {10, -10}, {50, 50});
    on_canvas(right, [](Canvas_common& c) { c.change_jumpKey_position(false); });
    pd::ui::same_title_size({&left, &right}, 45);
    m.cc.jumpKeyLeft = &left.object();
    m.cc.jumpKeyRight = &right.object();
}

/// The website and privacy buttons, and the studio's pages: through the lobby's handlers when the
/// lobby is on, straight to the game during a run.
void add_link_buttons(const MenuCanvas& m, Object& body) {
    using namespace settings_layout;
    // the two pages of the studio's own, a pair under the row of four, both rows centred on the panel
    pd::Button& website = localise(button(body, "Website", m.t(terms::label_website), Anchor::TopLeft,
                                          {315, kWebsiteTop}, {420, 100}, "ui/button_blue.svg"),
                                   terms::label_website);
    on_canvas(website, [](Canvas_common& c) { c.ONCLICK_visit_quillmere_website(); });
    pd::Button& privacy = localise(button(body, "Privacy", m.t(terms::label_privacy_policy), Anchor::TopLeft,
                                          {795, kWebsiteTop}, {420, 100}, "ui/button_blue.svg"),
                                   terms::label_privacy_policy);
    on_canvas(privacy, [](Canvas_common& c) { c.ONCLICK_visit_privacy(); });
    pd::ui::same_title_size({&website, &privacy}, 34);
    struct Visit {
        const char* name;
        const char* term;
        void (Lobby::*handler)();
        visitList to;
    };
    const Visit visits[] = {
        {"RateUs", terms::label_rate_us, &Lobby::ONCLICK_visit_give_star, visitList::Quillmere_giveStar},
        {"MoreGames", terms::label_more_games, &Lobby::ONCLICK_visit_quillmere_playstore,
         visitList::Quillmere_playstore},
        {"Facebook", terms::label_facebook, &Lobby::ONCLICK_visit_quillmere_facebook, visitList::Quillmere_facebook},
        {"Twitter", terms::label_twitter, &Lobby::ONCLICK_visit_quillmere_twitter, visitList::Quillmere_twitter},
    };
    std::vector<pd::Button*> row;
    for (int i = 0; i < 4; ++i) {
        const Visit v = visits[i];
        pd::Button& b =
            localise(button(body, v.name, m.t(v.term), Anchor::TopLeft,
                            {120.0f + static_cast<float>(i) * 330.0f, kLinksTop}, {300, 90}, "ui/button_green.svg"),
                     v.term);
        b.on_click.push_back([v] {
            if (Lobby::Instance)
                (Lobby::Instance.get()->*v.handler)();
            else if (Game::Instance)
                Game::Instance->visit(v.to);
        });
        row.push_back(&b);
    }
    pd::ui::same_title_size(row, 32);
}

/// The language: the device's, or English or Korean whatever the device says; each language is named in itself.
void add_language_choice(const MenuCanvas& m, Object& body) {
    using namespace settings_layout;
    localise(label(body, "LanguageLabel", m.t(terms::label_language), Anchor::TopLeft, {kCaptionX, kLanguageTop + 10},
                   {kCaptionWidth, 80}),
             terms::label_language)
        .h_align = pd::HAlign::Right;
    const char* names[] = {nullptr, "English", "한국어"};
    std::vector<pd::Button*> row;
    for (size_t i = 0; i < std::size(language_choice::kChoices); ++i) {
        const std::string choice = language_choice::kChoices[i];
        pd::Button& b =
            button(body, "Language" + choice, names[i] ? names[i] : m.t(terms::label_language_system), Anchor::TopLeft,
                   {kButtonsX + static_cast<float>(i) * kButtonStep, kLanguageTop}, {200, 100}, "ui/button_white.svg");
        if (!names[i]) localise(b, terms::label_language_system);
        if (Object* title = b.object().find_child("Text")) title->get_component<pd::Text>()->set_color(kInk);
        pd::ui::make_image(b.object(), "check", "ui/icon_check.svg", Anchor::TopRight, {10, -10}, {50, 50});
        on_canvas(b, [choice](Canvas_common& c) { c.change_language(choice); });
        m.cc.languageButtons[i] = &b.object();
        row.push_back(&b);
    }
    pd::ui::same_title_size(row, 45);
}

/// The notices of this build, as the About page lists them; a missing file is said in the list itself.
std::string read_notices() {
    const std::string path = pd::notices_file();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        pd::log::warning("about: the third-party notices are not at " + path);
        return "The third-party notices of this build are missing: " + path + "\n";
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The settings' About page: the game's name and version, and this build's third-party notices in
/// a list that scrolls. It lies over the settings panel and closes back to it.
void build_about_page(const MenuCanvas& m, Object& settings) {
    Object& page = make_panel(settings, "About", terms::label_about, {1440, 1020}, [](Game& g) { g.close_about(); });
    Object& body = *page.find_child("Body");
    // under the title band, inside the frame: the name, the version, then the notices
    pd::Text& name = label(body, "Name", "pawdash", Anchor::Top, {0, 250}, {800, 70}, 64);
    name.set_bold(true);
    // "Version 0.1.0 (commit)", the word in the player's language
    pd::Text& version =
        localise(label(body, "Version", "", Anchor::Top, {0, 318}, {1200, 50}, 38), terms::label_version);
    pd::TermText& words = *version.object().get_component<pd::TermText>();
    words.after = std::string(" ") + pawdash_version_text();
    words.refresh();
    localise(label(body, "NoticesTitle", m.t(terms::label_third_party_notices), Anchor::Top, {0, 372}, {1200, 52}, 42),
             terms::label_third_party_notices)
        .set_bold(true);
    Object& view = pd::ui::make_rect(body, "Notices", Anchor::Top, {0, 432}, {1320, 488});
    view.add_component<pd::Image>().set_color(Color::rgba8(244, 238, 226));  // and the list is dragged anywhere on it
    pd::RectTransform& viewport = *view.get_component<pd::RectTransform>();
    viewport.clip_children = true;
    Object& content = pd::ui::make_rect(view, "Content", Anchor::Top, {}, {0, 0});
    pd::RectTransform& content_rt = *content.get_component<pd::RectTransform>();
    content_rt.anchor_min = {0, 0};
    content_rt.anchor_max = {1, 0};
    content_rt.pivot = {0.5f, 0};
    pd::ScrollRect& scroll = view.add_component<pd::ScrollRect>();
    scroll.content = &content_rt;
    scroll.horizontal = false;
    scroll.scroll_sensitivity = 120;
    pd::LineList& lines = view.add_component<pd::LineList>();
    lines.content = &content_rt;
    lines.viewport = &viewport;
    lines.line_height = 38;
    lines.font_size = 28;
    lines.color = kInk;
    lines.set_text(read_notices());
    page.set_active(false);
    m.game.aboutObject = &page;
}

void build_settings_panel(const MenuCanvas& m) {
    using namespace settings_layout;
    Object& p = make_panel(m.canvas, "Settings", terms::label_settings_title, kPanelSize,
                           [](Game& g) { g.close_popup("Settings"); });
    Object& body = *p.find_child("Body");
    m.cc.music_x_Object = &add_switch(m, body, "Music", terms::label_music, kSwitchX, kSwitchesTop, "ui/icon_music.svg",
                                      &Canvas_common::music_on_off);
    body.find_child("Music")->get_component<pd::Button>()->focus_first = true;  // a pad starts at the top
    m.cc.sound_x_Object = &add_switch(m, body, "Sound", terms::label_sound_effects, kSwitchX + kSwitchStep,
                                      kSwitchesTop, "ui/icon_sound.svg", &Canvas_common::sound_on_off);
    m.cc.vibration_x_Object = &add_switch(m, body, "Vibration", terms::label_vibration, kSwitchX + 2 * kSwitchStep,
                                          kSwitchesTop, "ui/icon_vibration.svg", &Canvas_common::vibration_on_off);
    add_jump_key_sides(m, body);
    add_language_choice(m, body);
    add_link_buttons(m, body);
    on_game(localise(button(body, "About", m.t(terms::label_about), Anchor::TopLeft, {30, 30}, {220, 84},
                            "ui/button_blue.svg"),
                     terms::label_about),
            [](Game& g) { g.open_about(); });
    build_about_page(m, p);
    m.game.settingsObject = &p;
}

/// One pack of the golds shop: its golds, and a Buy button with its price in diamonds.
void add_golds_pack(Object& content, GoldsShop& shop, size_t i) {
    const std::string n = std::to_string(i + 1);
    Object& card =
        pd::ui::make_image(content, "Pack" + n, "ui/panel_small.svg", Anchor::TopLeft, {}, {300, 420}).object();
    // the picture grows with the pack: a coin, a handful, a stack, a chest (the last for any pack beyond)
    const size_t picture = std::min<size_t>(i + 1, 4);
    pd::ui::make_image(card, "Icon", "ui/golds_pack_" + std::to_string(picture) + ".svg", Anchor::Top, {0, 24},
                       {160, 160})
        .preserve_aspect = true;
    shop.goldsText.push_back(&label(card, "Golds", "", Anchor::Top, {0, 190}, {280, 60}, 40));
    pd::Button& buy = button(card, "Buy", "", Anchor::Bottom, {0, -30}, {240, 100}, "ui/button_orange.svg");
    pd::ui::make_image(buy.object(), "Diamond", "ui/icon_diamond.svg", Anchor::Left, {20, 0}, {60, 60});
    shop.diamondsText.push_back(&label(buy.object(), "Cost", "", Anchor::Right, {-20, 0}, {140, 80}, 44));
    ask(buy, "PurchaseGolds", n);
}

/// The golds shop: the packs of the data file on a row that scrolls when they do not fit.
void build_golds_shop_panel(const MenuCanvas& m) {
    Object& p = make_panel(m.canvas, "GoldsShop", terms::label_golds_shop_title, {1500, 700},
                           [](Game& g) { g.close_popup("GoldsShop"); });
    Object& body = *p.find_child("Body");
    Object& view = pd::ui::make_rect(body, "List", Anchor::Top, {0, 172}, {1380, 460});
    view.add_component<pd::Image>().set_color(Color::clear());  // the row is dragged anywhere on it
    view.get_component<pd::RectTransform>()->clip_children = true;
    Object& content = pd::ui::make_rect(view, "Content", Anchor::Left, {}, {0, 460});
    content.get_component<pd::RectTransform>()->pivot = {0, 0.5f};
    pd::ListLayout& row = content.add_component<pd::ListLayout>();
    row.vertical = false;
    row.spacing = 40;
    row.padding_left = row.padding_right = 25;
    row.stretch_children = false;
    pd::ScrollRect& scroll = view.add_component<pd::ScrollRect>();
    scroll.content = content.get_component<pd::RectTransform>();
    scroll.horizontal = true;
    scroll.vertical = false;
    GoldsShop& shop = p.add_component<GoldsShop>();
    for (size_t i = 0; i < m.game.goldsChargeList.size(); ++i) add_golds_pack(content, shop, i);
    // the packs take their places now, not at the list's first frame: a tap in the frame the shop opens meets them
    // there
    row.apply();
    m.game.goldsShopObject = &p;
}

/// A locked stage's unlock button: lock, title, then the price with its diamond, each in its own part of the button.
/// `value` is what the question is asked about: "stage_c" for the third stage, the lock of a later one.
Object& add_unlock_button(const MenuCanvas& m, Object& card, const std::string& value, pd::Ref<pd::Text>& cost,
                          const std::string& price) {
    pd::Button& unlock = localise(
        button(card, "Unlock", m.t(terms::label_unlock), Anchor::Bottom, {0, -62}, {360, 92}, "ui/button_orange.svg"),
        terms::label_unlock);
    // the lock covers the gloss dot; the price keeps some air from the rounded end
    pd::ui::make_image(unlock.object(), "Lock", "ui/icon_lock.svg", Anchor::Left, {18, 0}, {50, 50});
    if (Object* title = unlock.object().find_child("Text"))
        title->get_component<pd::RectTransform>()->stretch(72, 0, 134, 0);
    pd::ui::make_image(unlock.object(), "Diamond", "ui/icon_diamond.svg", Anchor::Right, {-86, 0}, {44, 44});
    cost = &pd::ui::make_text(unlock.object(), "Cost", price, Anchor::Right, {-30, 0}, {54, 70}, 38, Color::white());
    ask(unlock, "UnlockStage", value);
    return unlock.object();
}

/// One stage's card: its name and picture, the stars and the clear count, the best score and Play.
void add_stage_card(const MenuCanvas& m, Object& body, const stages::Stage& s) {
    const int stage = s.number;
    const int i = stage - 1;
    Canvas_common& cc = m.cc;
    // the first three stages' cards fill the canvas's own fields, the others a card entry each
    Canvas_common::StageCard* more = nullptr;
    if (stage > 3) more = &cc.more_stage_cards.emplace_back(Canvas_common::StageCard{stage, {}, {}, {}, {}, {}, {}});
    pd::Ref<pd::Text>* counts[] = {&cc.stageA_clear_count_text, &cc.stageB_clear_count_text,
                                   &cc.stageC_clear_count_text};
    pd::Ref<pd::Image>* stars[] = {&cc.stageA_star_image, &cc.stageB_star_image, &cc.stageC_star_image};
    pd::Ref<pd::Text>* bests[] = {&cc.stageA_best_text, &cc.stageB_best_text, &cc.stageC_best_text};
    pd::Ref<pd::Text>& count = more ? more->clear_count : *counts[i];
    pd::Ref<pd::Image>& star = more ? more->stars : *stars[i];
    pd::Ref<pd::Text>& best = more ? more->best : *bests[i];
    const std::string n = std::to_string(stage);
    Object& card =
        pd::ui::make_image(body, "Stage" + n, "ui/panel_small.svg", Anchor::Left, {100.0f + i * 480.0f, 74}, {440, 620})
            .object();
    const char* name = s.name_term.c_str();
    localise(label(card, "Name", m.t(name), Anchor::Top, {0, 22}, {400, 66}, 44), name);
    make_stage_picture(card, s);
    // the stars and the clears, for a stage whose clears an achievement counts
    if (!s.clear_achievement.empty()) {
        star = &pd::ui::make_image(card, "Stars", "", Anchor::Top, {0, 278}, {300, 70});
        star->preserve_aspect = true;
        // what the count counts, beside the count itself
        pd::Text& clears =
            localise(label(card, "Clears", m.t(terms::label_clear_count), Anchor::Top, {-95, 352}, {250, 54}, 34),
                     terms::label_clear_count);
        clears.h_align = pd::HAlign::Right;
        count = &label(card, "Count", "(0/5)", Anchor::Top, {100, 352}, {130, 54}, 34);
        count->h_align = pd::HAlign::Left;
    }
    best = &label(card, "Best", "", Anchor::Top, {0, 408}, {380, 50}, 32);
    // the buttons stand inside the card's inner frame, clear of its edge
    pd::Button& play =
        localise(button(card, "Play", m.t(terms::label_play), Anchor::Bottom, {0, -62}, {300, 92}), terms::label_play);
    on_game(play, [stage](Game& g) { g.ONCLICK_play_game(stage); });
    play.focus_first = stage == 1;  // a pad starts on the first stage
    if (more) more->play = &play.object();
    if (stage == 3) {
        cc.playStageC_btn = &play.object();
        cc.unlockStageC_btn = &add_unlock_button(m, card, "stage_c", cc.stageC_cost, "30");
    } else if (more && !s.lock.empty()) {
        more->unlock = &add_unlock_button(m, card, s.lock, more->cost, std::to_string(s.price));
    }
}

void build_stage_panel(const MenuCanvas& m) {
    // a card per stage of the table, 480 wide each; a panel wider than the screen shrinks to fit it
    const float width = 1600.0f + 480.0f * static_cast<float>(std::max(0, stages::count() - 3));
    // tall enough that the cards stand inside its inner frame
    Object& p = make_panel(m.canvas, "Playgame", terms::label_stage_select_title, {width, 1000},
                           [](Game& g) { g.close_popup("Playgame"); });
    Object& body = *p.find_child("Body");
    m.cc.more_stage_cards.clear();
    for (const stages::Stage& s : stages::all()) add_stage_card(m, body, s);
    // one picture per clear count: five stars, as many of them gold as the stage has clears (up to five)
    m.cc.star_sprites = {"ui/stars_0.svg", "ui/stars_1.svg", "ui/stars_2.svg",
                         "ui/stars_3.svg", "ui/stars_4.svg", "ui/stars_5.svg"};
    m.game.playgameObject = &p;
}

/// One breed on the dogs panel: its picture and name, the check mark when chosen and its Choose button.
Object& add_breed(const MenuCanvas& m, Object& body, const char* name, const char* picture, Anchor at, Vec2 offset,
                  const char* term, pd::Ref<Object>& check, pd::Ref<Object>& choose_btn,
                  void (Canvas_common::*choose)()) {
    // the dog, its name under it and the button under that, all inside the panel's inner frame
    Object& dog = pd::ui::make_image(body, name, picture, at, offset, {300, 300}).object();
    localise(label(dog, "Name", m.t(term), Anchor::Bottom, {0, 52}, {360, 60}), term);
    check = &pd::ui::make_image(dog, "Check", "ui/icon_check.svg", Anchor::TopRight, {}, {80, 80}).object();
    pd::Button& b = localise(button(dog, "Choose", m.t(terms::label_choose), Anchor::Bottom, {0, 150}, {260, 92}),
                             terms::label_choose);
    on_canvas(b, [choose](Canvas_common& c) { (c.*choose)(); });
    choose_btn = &b.object();
    return dog;
}

/// The dogs panel: choose a breed, or buy the beagle.
void build_dogs_panel(const MenuCanvas& m) {
    Canvas_common& cc = m.cc;
    Object& p =
        make_panel(m.canvas, "Dogs", terms::label_dogs_title, {1300, 760}, [](Game& g) { g.close_popup("Dogs"); });
    Object& body = *p.find_child("Body");
    add_breed(m, body, "Maltese", "dogs/maltese_idle.svg", Anchor::Left, {180, -45}, terms::Maltese, cc.malteseCheck,
              cc.chooseMalteseBtn, &Canvas_common::ONCLICK_select_breed_maltese);
    Object& beagle = add_breed(m, body, "Beagle", "dogs/beagle_idle.svg", Anchor::Right, {-180, -45}, terms::Beagle,
                               cc.beagleCheck, cc.chooseBeagleBtn, &Canvas_common::ONCLICK_select_breed_beagle);
    pd::Button& buy = button(beagle, "Buy", "", Anchor::Bottom, {0, 150}, {260, 92}, "ui/button_orange.svg");
    pd::ui::make_image(buy.object(), "Diamond", "ui/icon_diamond.svg", Anchor::Left, {20, 0}, {60, 60});
    cc.beagleCostText = &label(buy.object(), "Cost", "20", Anchor::Right, {-30, 0}, {140, 80}, 44);
    ask(buy, "BuyDog", "Beagle");
    cc.buyBeagleBtn = &buy.object();
    m.game.dogsObject = &p;
}

/// The upgrade panel: the user level and the maximum health, and the level-up button with its price.
void build_upgrade_panel(const MenuCanvas& m) {
    Canvas_common& cc = m.cc;
    Object& p = make_panel(m.canvas, "Upgrade", terms::label_upgrade_title, {1200, 760},
                           [](Game& g) { g.close_popup("Upgrade"); });
    Object& body = *p.find_child("Body");
    // the level under the title band, then the two rows, each named in words
    cc.levelText = &label(body, "Level", "", Anchor::Top, {0, 190}, {600, 80}, 60);
    localise(label(body, "LevelLabel", m.t(terms::label_user_level), Anchor::TopLeft, {100, 290}, {280, 60}),
             terms::label_user_level)
        .h_align = pd::HAlign::Right;
    cc.levelSlider = &make_slider(body, "LevelSlider", Anchor::TopLeft, {410, 300}, {490, 40});
    cc.levelCurrentText = &label(body, "LevelCurrent", "", Anchor::TopRight, {-50, 290}, {230, 60}, 34);
    pd::Text& hp_label =
        localise(label(body, "HpLabel", m.t(terms::label_max_health), Anchor::TopLeft, {100, 400}, {280, 60}),
                 terms::label_max_health);
    hp_label.h_align = pd::HAlign::Right;
    cc.HP_Slider = &make_slider(body, "HpSlider", Anchor::TopLeft, {410, 410}, {490, 40});
    cc.HP_CurrentText = &label(body, "HpCurrent", "", Anchor::TopRight, {-50, 400}, {230, 60}, 34);
    // the button says what it does, then what it costs
    pd::Button& up = button(body, "LevelUp", "", Anchor::Bottom, {0, -76}, {540, 120}, "ui/button_orange.svg");
    // the caption starts clear of the button's gloss dot and ends before the coin, on one line
    pd::Text& caption = localise(pd::ui::make_text(up.object(), "Caption", m.t(terms::label_level_up), Anchor::Left,
                                                   {94, -4}, {204, 84}, 44, Color::white()),
                                 terms::label_level_up);
    caption.set_bold(true);
    caption.wrap = false;
    pd::ui::make_image(up.object(), "Gold", "ui/icon_gold.svg", Anchor::Right, {-170, -4}, {64, 64});
    cc.levelUpCostText = &label(up.object(), "Cost", "500", Anchor::Right, {-34, -4}, {130, 84}, 44);
    ask(up, "LevelUp", "");
    cc.levelUpBtn = &up;
    m.game.upgradeObject = &p;
}

/// The shop: free diamonds for watching a video.
void build_shop_panel(const MenuCanvas& m) {
    Object& p =
        make_panel(m.canvas, "Shop", terms::label_shop_title, {1000, 640}, [](Game& g) { g.close_popup("Shop"); });
    Object& body = *p.find_child("Body");
    pd::ui::make_image(body, "Diamond", "ui/icon_diamond.svg", Anchor::Center, {0, -60}, {160, 160});
    localise(label(body, "Free", m.t(terms::label_free_diamonds), Anchor::Center, {0, 60}, {800, 70}, 44),
             terms::label_free_diamonds);
    pd::Button& watch =
        localise(button(body, "WatchVideo", m.t(terms::label_watch_video), Anchor::Bottom, {0, -60}, {520, 120}),
                 terms::label_watch_video);
    pd::ui::same_title_size({&watch}, 44);  // its title clear of the gloss, in either language
    ask(watch, "WatchAD", "");
    m.game.shopObject = &p;
}

/// The achievements: a scrolling list of rows, rebuilt from the records each time the panel opens.
void build_achievement_panel(const MenuCanvas& m) {
    Object& p = make_panel(m.canvas, "Achievement", terms::label_achievements_title, {1400, 860},
                           [](Game& g) { g.ONCLICK_close_achievement(); });
    Object& body = *p.find_child("Body");
    Object& view = pd::ui::make_rect(body, "List", Anchor::Top, {0, 210}, {1280, 566});
    view.add_component<pd::Image>().set_color(Color::clear());
    view.get_component<pd::RectTransform>()->clip_children = true;
    Object& content = pd::ui::make_rect(view, "Content", Anchor::Top, {}, {1280, 0});
    content.get_component<pd::RectTransform>()->pivot = {0.5f, 0};
    pd::ListLayout& column = content.add_component<pd::ListLayout>();
    column.spacing = 16;
    column.padding_top = column.padding_bottom = 10;
    column.padding_left = column.padding_right = 10;
    pd::ScrollRect& scroll = view.add_component<pd::ScrollRect>();
    scroll.content = content.get_component<pd::RectTransform>();
    Achievement_display& list = m.canvas.add_component<Achievement_display>();
    list.listParent = &content;
    list.listScrollRect = &scroll;
    list.listPrefabs = achievement_row_prefab();
    list.coinPrefabs = flying_token_prefab<Coin>("Coin", "run/coin.svg");
    list.diamondPrefabs = flying_token_prefab<Diamond>("Diamond", "ui/icon_diamond.svg");
    m.game.prepare_achievement_list = [] {
        if (Achievement_display::Instance) Achievement_display::Instance->make_list();
    };
    m.game.scroll_achievement_list_to_top = [] {
        if (Achievement_display::Instance) Achievement_display::Instance->scroll_to_top();
    };
    m.game.achievementObject = &p;
}

/// A dialog's close button, small enough for its title band (a fifth of a low dialog's height).
void small_close(Object& body) {
    if (Object* close = body.find_child("Close"))
        close->get_component<pd::RectTransform>()->anchor_to(Anchor::TopRight, {-18, 16}, {72, 72});
}

/// A dialog of a title, a text and an Ok button (Enter presses it): the question, and the confirmation above it.
/// The game writes the title with the text, so each kind of question and notice says what it is about.
void build_dialog(const MenuCanvas& m, const char* name, Vec2 size, float text_y, float text_height,
                  std::function<void(Game&)> on_close, std::function<void(Game&)> on_ok, pd::Ref<pd::Text>& text,
                  pd::Ref<pd::Text>& title, pd::Ref<Object>& object) {
    Object& p = make_panel(m.canvas, name, "", size, std::move(on_close));
    Object& body = *p.find_child("Body");
    title = &localise(*body.find_child("Title")->get_component<pd::Text>(), terms::label_title_notice);
    // inside the header band, a fifth of the dialog's height, as the naming dialog's
    title->rect_transform()->anchor_to(Anchor::Top, {0, 14}, {size.x - 260, 70});
    title->set_font_size(50);
    small_close(body);
    text = &label(body, "Text", "", Anchor::Center, {0, text_y}, {860, text_height}, 44);
    pd::Button& ok =
        localise(button(body, "Ok", m.t(terms::label_ok), Anchor::Bottom, {0, -54}, {320, 110}), terms::label_ok);
    ok.enter_clicks = true;
    on_game(ok, std::move(on_ok));
    object = &p;
}

/// The exit panel with the banner carousel and the quit button.
void build_exit_panel(const MenuCanvas& m) {
    Game& game = m.game;
    Object& p =
        make_panel(m.canvas, "PreExit", terms::label_exit_title, {1300, 820}, [](Game& g) { g.ONCLICK_close_all(); });
    Object& body = *p.find_child("Body");
    localise(label(body, "OurGames", m.t(terms::label_our_games), Anchor::Top, {0, 198}, {800, 44}, 36),
             terms::label_our_games);
    pd::Button& banner = button(body, "Banner", "", Anchor::Center, {0, 22}, {808, 376}, "");
    on_game(banner, [](Game& g) { g.ONCLICK_open_ad(); });
    game.ad_image = banner.object().get_component<pd::Image>();
    // the promoted game's name on the banner's title plate, in the banner's own language
    game.ad_title =
        &pd::ui::make_text(banner.object(), "Title", "", Anchor::Bottom, {0, -30}, {720, 80}, 48, Color::white());
    pd::Button& prev = button(body, "Prev", "<", Anchor::Left, {60, 22}, {90, 140}, "ui/button_round.svg");
    on_game(prev, [](Game& g) { g.ONCLICK_prev_ad(); });
    pd::Button& next = button(body, "Next", ">", Anchor::Right, {-60, 22}, {90, 140}, "ui/button_round.svg");
    on_game(next, [](Game& g) { g.ONCLICK_next_ad(); });
    game.left_ad_btn = &prev.object();
    game.right_ad_btn = &next.object();
    on_game(localise(button(body, "Quit", m.t(terms::label_quit), Anchor::Bottom, {0, -84}, {320, 100},
                            "ui/button_orange.svg"),
                     terms::label_quit),
            [](Game& g) { g.ONCLICK_application_quit(); });
    game.preExit = &p;
}

/// The banners of both sets, Korean and every other language, from the links file.
void load_banners(Game& game) {
    for (const Banner& b : game.links.banners_ko) {
        game.ad_sprite.push_back(b.picture);
        game.ad_url.push_back(b.url);
        game.ad_title_text.push_back(b.title);
    }
    for (const Banner& b : game.links.banners_en) {
        game.ad_en_sprite.push_back(b.picture);
        game.ad_en_url.push_back(b.url);
        game.ad_en_title_text.push_back(b.title);
    }
}

void build_menu_canvas(pd::World& w, Game& game) {
    Object& canvas = pd::ui::make_canvas(w, "Canvas_common", 20);
    const MenuCanvas m{canvas, canvas.add_component<Canvas_common>(), game, w.localisation()};
    canvas.add_component<pad_menus>();
    build_settings_panel(m);
    build_golds_shop_panel(m);
    build_stage_panel(m);
    build_dogs_panel(m);
    build_upgrade_panel(m);
    build_shop_panel(m);
    build_achievement_panel(m);
    build_dialog(
        m, "Qna", {1000, 560}, -50, 180, [](Game& g) { g.ONCLICK_qna_close(); }, [](Game& g) { g.ONCLICK_qna_ok(); },
        game.qnaText, game.qnaTitle, game.qnaObject);
    // what a purchase costs and gives, under the question in a smaller hand
    game.qnaDetail = &label(*game.qnaObject->find_child("Body"), "Detail", "", Anchor::Center, {0, 75}, {860, 60}, 36);
    game.qnaDetail->set_color(Color::rgba8(150, 84, 20));
    // the confirmation dialog, above the question
    build_dialog(
        m, "Confirm", {1000, 500}, -20, 200, [](Game& g) { g.ONCLICK_confirm_close(); },
        [](Game& g) { g.ONCLICK_confirm_ok(); }, game.confirmText, game.confirmTitle, game.confirmObject);
    build_exit_panel(m);
    Object& tokens = pd::ui::make_fill(canvas, "Tokens");
    if (auto* list = canvas.get_component<Achievement_display>()) {
        list->coinParent = &tokens;
        list->diamondParent = &tokens;
    }
    load_banners(game);
}

// ---- the scene-bound top bar and lobby ----------------------------------------------------

}  // namespace

pd::Object& build_top_bar(pd::World& w) {
    Object& canvas = pd::ui::make_canvas(w, "TopBar", 10);
    Object& bar = pd::ui::make_rect(canvas, "Bar", Anchor::Top, {}, {1400, kTopBarHeight});
    bar.get_component<pd::RectTransform>()->stretch_top(kTopBarHeight);
    SlidingNumber& counters = bar.add_component<SlidingNumber>();
    counters.animationTime = game_data().get_float("counters.animationTime", 1.5f);
    top_btns& tb = bar.add_component<top_btns>();

    // the counters sit on pills of their own, readable over the bright lobby and the night stage alike
    pd::ui::make_image(bar, "GoldPill", "ui/top_bar.svg", Anchor::TopLeft, {20, 15}, {420, 80});
    pd::ui::make_image(bar, "DiamondPill", "ui/top_bar.svg", Anchor::TopLeft, {460, 15}, {320, 80});
    pd::ui::make_image(bar, "GoldIcon", "ui/icon_gold.svg", Anchor::TopLeft, {30, 20}, {70, 70});
    counters.goldsText =
        &pd::ui::make_text(bar, "Golds", "0", Anchor::TopLeft, {110, 20}, {320, 70}, 48, Color::white());
    pd::ui::make_image(bar, "DiamondIcon", "ui/icon_diamond.svg", Anchor::TopLeft, {470, 20}, {70, 70});
    counters.diamondsText =
        &pd::ui::make_text(bar, "Diamonds", "0", Anchor::TopLeft, {550, 20}, {220, 70}, 48, Color::white());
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
    // the shade a dialog of a lower canvas (the naming dialog) casts over the bar, and only the
    // bar: the dialog below keeps its own backdrop and its taps
    Object& shade = pd::ui::make_fill(bar, "Shade");
    shade.add_component<pd::Image>().set_color(kDim);
    shade.get_component<pd::Image>()->set_enabled(false);
    shade.add_component<pd::ShadeWhileShown>();
    return canvas;
}

namespace {

/// A sprite in the town: a picture of `size` world units with its bottom centre at `at`.
Object& town_sprite(pd::World& w, Object& parent, const std::string& name, const std::string& picture, pd::Vec3 at,
                    Vec2 size, int layer, float tile = 0) {
    Object& o = w.create(name, &parent);
    o.set_local_position(at);
    auto& s = o.add_component<pd::SpriteRenderer>();
    s.picture = picture;
    s.size = size;
    s.pivot = {0.5f, 0};
    s.sorting_layer = layer;
    s.tile = {tile, 0};
    return o;
}

/// The town behind the dog, in the world: the camera moves over it as the player drags.
void build_town(pd::World& w, Lobby& lobby) {
    Object& cam = w.create("Main Camera");
    cam.set_position({0, 0, -10});
    auto& camera = cam.add_component<pd::Camera>();
    camera.ortho_size = 6;
    w.set_main_camera(&camera);
    // the sky goes with the camera; the town is 40 units wide, wider than the camera's travel and view together
    Object& sky = w.create("Sky", &cam);
    sky.set_local_position({0, 0, 10});
    auto& sky_sprite = sky.add_component<pd::SpriteRenderer>();
    sky_sprite.picture = "stage1/sky.svg";
    sky_sprite.size = {44, 24};
    sky_sprite.sorting_layer = pd::kLayerSky;

    Object& town = w.create("Town");
    town_sprite(w, town, "Houses", "stage1/far.svg", {0, -4.2f, 0}, {40, 8}, pd::kLayerFar);
    town_sprite(w, town, "Hedges", "stage1/near_static.svg", {0, -4.4f, 0}, {44, 4}, pd::kLayerNear, 22);
    town_sprite(w, town, "Lawn", "stage1/ground.svg", {0, -6.2f, 0}, {44, 2.5f}, pd::kLayerCourse, 4);
    Object& fountain =
        town_sprite(w, town, "Fountain", lobby.fountain2, {4.5f, -3.95f, 0}, {3.2f, 3}, pd::kLayerActors);
    lobby.fountain = fountain.get_component<pd::SpriteRenderer>();
    lobby.malteseObject =
        &town_sprite(w, town, "Maltese", "dogs/maltese_idle.svg", {-1, -3.95f, 0}, {3.2f, 2.6f}, pd::kLayerActors);
    lobby.beagleObject =
        &town_sprite(w, town, "Beagle", "dogs/beagle_idle.svg", {-1, -3.95f, 0}, {3.2f, 2.6f}, pd::kLayerActors);
}

/// A lobby button calls its handler on the lobby it was made for, while that lobby lives.
void on_lobby_click(Lobby& lobby, pd::Button& b, void (Lobby::*fn)()) {
    b.on_click.push_back([ref = pd::Ref<Lobby>(&lobby), fn] {
        if (ref) (ref.get()->*fn)();
    });
}

/// The letter board over the naming popup: a game pad walks its keys and types the name with them.
/// It is hidden until A is pressed on the field with the ring on it.
void build_name_board(pd::World& w, Object& dialog, pd::InputField& field, pd::Button& ok, Lobby& lobby) {
    using Action = pd::LetterBoard::Action;
    const pd::Localisation& loc = w.localisation();
    Object& board = pd::ui::make_fill(dialog, "Board");
    board.add_component<pd::Image>().set_color(kDim);  // what lies under takes neither the ring nor a tap
    pd::LetterBoard& letters = board.add_component<pd::LetterBoard>();
    letters.field = &field;
    letters.confirm = &ok;
    // as tall as the dialog's room under the top bar allows, so it is drawn at its own size on every screen
    Object& body = pd::ui::make_image(board, "Body", "ui/panel.svg", Anchor::Center, {}, {1400, 936}, kPanel).object();
    body.add_component<pd::FitInParent>();
    // the dialog's title in the header band; inside the inner frame (from 0.23 to 0.92 of the height, 0.03 of
    // the width in from either side) what the field holds, where a player looks while typing, the keys and
    // the pad's help, each clear of the frame's lines
    localise(label(body, "Title", loc.text(terms::label_name_your_dog), Anchor::Top, {0, 40}, {1000, 80}, 56),
             terms::label_name_your_dog);
    Object& shown =
        pd::ui::make_image(body, "Field", "ui/button_white.svg", Anchor::Top, {0, 230}, {900, 88}, Color::white())
            .object();
    letters.preview = &label(shown, "Text", "", Anchor::Center, {0, -3}, {820, 72}, 44);
    // ten keys a row: the digits; a page of letters (Latin, or Hangul as on a two-set keyboard)
    // with its capitals key; space; erase, the other page and done
    constexpr Vec2 kKey{116, 86};
    constexpr float kPitchX = 128, kPitchY = 96, kTop = 328;
    const float left = -(10 * kPitchX - (kPitchX - kKey.x)) / 2;
    auto place = [&](Object& parent, int row, int col, int span, const std::string& name, const std::string& text,
                     const std::string& sprite) -> pd::Button& {
        const float width = span * kPitchX - (kPitchX - kKey.x);
        const Vec2 at{left + col * kPitchX + width / 2, kTop + row * kPitchY};
        return button(parent, name, text, Anchor::Top, at, {width, kKey.y}, sprite);
    };
    auto type_key = [&](Object& parent, int row, int col, const std::string& small, const std::string& capital) {
        pd::Button& key =
            place(parent, row, col, 1, "Key_" + small, capital.empty() ? small : capital, "ui/button_blue.svg");
        letters.add_key(key, Action::Type, small, capital);
        return &key;
    };
    for (int c = 0; c < 10; ++c) type_key(body, 0, c, std::string(1, "1234567890"[c]), "");
    Object& latin = pd::ui::make_fill(body, "Latin");
    const char* const latin_rows[] = {"abcdefghij", "klmnopqrst", "uvwxyz"};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; latin_rows[r][c]; ++c) {
            const char small = latin_rows[r][c];
            pd::Button* key = type_key(latin, r + 1, c, std::string(1, small), std::string(1, small - 'a' + 'A'));
            key->focus_first = small == 'a';  // the ring starts on the letters
        }
    letters.add_key(place(latin, 3, 6, 1, "Capitals", "Aa", "ui/button_orange.svg"), Action::Capitals);
    // the two-set keyboard's rows; the capitals key gives the doubled consonants and ㅒ ㅖ
    Object& hangul = pd::ui::make_fill(body, "Hangul");
    struct Jamo {
        const char *small, *capital;
    };
    const std::vector<Jamo> hangul_rows[] = {
        {{"ㅂ", "ㅃ"},
         {"ㅈ", "ㅉ"},
         {"ㄷ", "ㄸ"},
         {"ㄱ", "ㄲ"},
         {"ㅅ", "ㅆ"},
         {"ㅛ", ""},
         {"ㅕ", ""},
         {"ㅑ", ""},
         {"ㅐ", "ㅒ"},
         {"ㅔ", "ㅖ"}},
        {{"ㅁ", ""},
         {"ㄴ", ""},
         {"ㅇ", ""},
         {"ㄹ", ""},
         {"ㅎ", ""},
         {"ㅗ", ""},
         {"ㅓ", ""},
         {"ㅏ", ""},
         {"ㅣ", ""},
         {"ㅡ", ""}},
        {{"ㅋ", ""}, {"ㅌ", ""}, {"ㅊ", ""}, {"ㅍ", ""}, {"ㅠ", ""}, {"ㅜ", ""}},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < static_cast<int>(hangul_rows[r].size()); ++c) {
            pd::Button* key = type_key(hangul, r + 1, c, hangul_rows[r][c].small, hangul_rows[r][c].capital);
            key->focus_first = r == 0 && c == 0;
        }
    letters.add_key(place(hangul, 3, 6, 1, "Capitals", "ㅃ", "ui/button_orange.svg"), Action::Capitals);
    // a Korean player starts on the Hangul page; the page chosen last stays for the next opening
    const bool korean = loc.current_language() == "Korean";
    letters.add_page(korean ? hangul : latin, korean ? "한글" : "ABC", !korean);
    letters.add_page(korean ? latin : hangul, korean ? "ABC" : "한글", korean);
    pd::Button& space = place(body, 3, 7, 3, "Space", loc.text(terms::label_board_space), "ui/button_blue.svg");
    letters.add_key(localise(space, terms::label_board_space), Action::Type, " ");
    pd::Button& erase = place(body, 4, 0, 4, "Erase", loc.text(terms::label_board_erase), "ui/button_orange.svg");
    letters.add_key(localise(erase, terms::label_board_erase), Action::Erase);
    letters.add_key(place(body, 4, 4, 2, "Page", "ABC", "ui/button_blue.svg"), Action::Page);
    pd::Button& done = place(body, 4, 6, 4, "Done", loc.text(terms::label_board_done), "ui/button_green.svg");
    letters.add_key(localise(done, terms::label_board_done), Action::Done);
    pd::ui::same_title_size({&space, &erase, &done}, 40);
    localise(label(body, "Help", loc.text(terms::label_board_help), Anchor::Top, {0, 804}, {1260, 40}, 30),
             terms::label_board_help);
    board.set_active(false);
    lobby.nameBoard = &letters;
    field.on_pad_press = [board_ref = pd::Ref<pd::LetterBoard>(&letters)] {
        if (board_ref) board_ref->open();
    };
}

/// The naming popup over the lobby.
void build_name_dialog(pd::World& w, Object& canvas, Lobby& lobby) {
    const pd::Localisation& loc = w.localisation();
    auto t = [&loc](const char* k) { return loc.text(k); };
    // its backdrop stops at the top bar, whose own shade dims the bar while the dialog shows
    Object& dialog = pd::ui::make_fill(canvas, "NameDialog");
    dialog.get_component<pd::RectTransform>()->stretch(0, kTopBarHeight, 0, 0);
    dialog.add_component<pd::Image>().set_color(kDim);
    Object& body = pd::ui::make_image(dialog, "Body", "ui/panel.svg", Anchor::Center, {}, {1000, 520}, kPanel).object();
    body.add_component<pd::FitInParent>();
    // inside the header band, which is a fifth of the panel's height
    localise(label(body, "Title", t(terms::label_name_your_dog), Anchor::Top, {0, 14}, {760, 70}, 50),
             terms::label_name_your_dog);
    // a framed field; the caret shows in it as the dialog opens, ready for the name
    Object& field_bg =
        pd::ui::make_image(body, "Field", "ui/button_white.svg", Anchor::Center, {0, -10}, {700, 110}, Color::white())
            .object();
    pd::Text& field_text = label(field_bg, "Text", "", Anchor::Center, {0, -4}, {620, 86}, 48);
    pd::InputField& field = field_bg.add_component<pd::InputField>();
    field.text_component = &field_text;
    field.character_limit = Lobby::kNameLimit;
    pd::Text& hint =
        localise(label(body, "Hint", t(terms::label_name_cannot_use), Anchor::Center, {0, 70}, {760, 50}, 30),
                 terms::label_name_cannot_use);
    hint.object().set_active(false);
    field.hint = &hint;
    lobby.dogNameInputText = &field;
    pd::Button& ok =
        localise(button(body, "Ok", t(terms::label_rename), Anchor::Bottom, {0, -50}, {320, 110}), terms::label_rename);
    on_lobby_click(lobby, ok, &Lobby::ONCLICK_set_dog_name);
    on_lobby_click(lobby, button(body, "Close", "", Anchor::TopRight, {-18, 16}, {72, 72}, "ui/icon_close.svg"),
                   &Lobby::ONCLICK_close_nameDogPopup);
    build_name_board(w, dialog, field, ok, lobby);
    lobby.nameDogpopup = &dialog;
    dialog.set_active(false);
    if (Object* shade = w.find("TopBar/Bar/Shade")) shade->get_component<pd::ShadeWhileShown>()->dialog = &dialog;
}

void build_lobby(pd::World& w) {
    const pd::Localisation& loc = w.localisation();
    auto t = [&loc](const char* k) { return loc.text(k); };
    Object& canvas = pd::ui::make_canvas(w, "Lobby", 0);
    Lobby& lobby = canvas.add_component<Lobby>();
    build_town(w, lobby);
    auto on_lobby = [&lobby](pd::Button& b, void (Lobby::*fn)()) { ::on_lobby_click(lobby, b, fn); };

    // the name badge: breed picture, name and level; a tap renames the dog
    Object& badge =
        pd::ui::make_image(canvas, "Badge", "ui/banner_ribbon.svg", Anchor::TopLeft, {30, 140}, {480, 150}).object();
    lobby.malteseImage =
        &pd::ui::make_image(badge, "Maltese", "ui/handle_maltese.svg", Anchor::Left, {60, -6}, {110, 110}).object();
    lobby.beagleImage =
        &pd::ui::make_image(badge, "Beagle", "ui/handle_beagle.svg", Anchor::Left, {60, -6}, {110, 110}).object();
    // the name and, under it, the level, both inside the ribbon's band, white on a dark rim
    lobby.dogNameText = &pd::ui::make_text(badge, "Name", "", Anchor::Left, {180, -33}, {230, 48}, 42, Color::white());
    lobby.levelText = &pd::ui::make_text(badge, "Level", "", Anchor::Left, {180, 8}, {230, 36}, 30, Color::white());
    lobby.levelText->set_bold(true);
    for (pd::Text* t : {lobby.dogNameText.get(), lobby.levelText.get()})
        t->object().add_component<pd::TextEffect>().outline = 3;
    lobby.dogNameText->h_align = pd::HAlign::Left;
    lobby.dogNameText->rich_text = false;  // the player's own text, drawn as typed
    lobby.levelText->h_align = pd::HAlign::Left;
    pd::Button& rename = button(badge, "Rename", "", Anchor::Center, {}, {480, 150}, "");
    rename.object().get_component<pd::Image>()->set_color(Color::clear());
    on_lobby(rename, &Lobby::ONCLICK_open_nameDogPopup);

    const Vec2 size{300, 120};
    pd::Button& play =
        localise(button(canvas, "PlayButton", t(terms::label_play), Anchor::BottomRight, {-40, -40}, {380, 150}),
                 terms::label_play);
    play.focus_first = true;  // a pad starts on Play
    on_lobby(play, &Lobby::ONCLICK_play_game);
    pd::Button& dogs = localise(button(canvas, "DogsButton", t(terms::label_dogs_title), Anchor::BottomLeft, {40, -40},
                                       size, "ui/button_blue.svg"),
                                terms::label_dogs_title);
    on_lobby(dogs, &Lobby::ONCLICK_open_dogs);
    pd::Button& upgrade = localise(button(canvas, "UpgradeButton", t(terms::label_upgrade_title), Anchor::BottomLeft,
                                          {370, -40}, size, "ui/button_blue.svg"),
                                   terms::label_upgrade_title);
    on_lobby(upgrade, &Lobby::ONCLICK_upgrade);
    pd::Button& shop = localise(button(canvas, "ShopButton", t(terms::label_shop_title), Anchor::BottomLeft, {700, -40},
                                       size, "ui/button_blue.svg"),
                                terms::label_shop_title);
    on_lobby(shop, &Lobby::ONCLICK_open_shop);
    pd::ui::same_title_size({&dogs, &upgrade, &shop}, 46);
    pd::Button& achievements = localise(button(canvas, "AchievementButton", t(terms::label_achievements_title),
                                               Anchor::TopRight, {-140, 140}, {300, 100}, "ui/button_blue.svg"),
                                        terms::label_achievements_title);
    on_lobby(achievements, &Lobby::ONCLICK_open_achievement);
    // the marker of rewards waiting sits on the button's corner
    Object& marker = pd::ui::make_image(achievements.object(), "new_achievement_reward", "ui/badge_count.svg",
                                        Anchor::TopRight, {26, -26}, {70, 70})
                         .object();
    marker.get_component<pd::Image>()->raycast_target = false;
    pd::ui::make_text(marker, "Count", "0", Anchor::Center, {0, -3}, {70, 60}, 38, Color::white()).set_bold(true);
    lobby.new_achievement_reward = &marker;
    pd::Button& watch = localise(button(canvas, "WatchAdButton", t(terms::label_free_diamonds), Anchor::TopRight,
                                        {-140, 260}, {300, 100}, "ui/button_orange.svg"),
                                 terms::label_free_diamonds);
    on_lobby(watch, &Lobby::ONCLICK_watch_AD);
    pd::ui::same_title_size({&achievements, &watch}, 32);

    build_name_dialog(w, canvas, lobby);
}

/// The ring round the control a game pad would press, over every panel and the video advert's
/// cover (its close button takes the ring); made once and kept.
void build_focus_ring(pd::World& w) {
    Object& canvas = pd::ui::make_canvas(w, "Focus", 110);
    canvas.add_component<pd::FocusRing>();
    canvas.keep_across_loads();
}

/// The video advert's cover, over everything; made once and kept, like the networks it shows.
void build_advert_screen(pd::World& w) {
    const pd::Localisation& loc = w.localisation();
    Object& canvas = pd::ui::make_canvas(w, "Advert", 100);
    AdvertScreen& screen = canvas.add_component<AdvertScreen>();
    screen.rewarded_name = ad_networks().settings.rewarded_name;
    screen.placement_name = ad_networks().settings.placement_name;
    Object& cover = pd::ui::make_fill(canvas, "Cover");
    cover.add_component<pd::Image>().set_color(Color::rgba8(18, 16, 28));  // catches every pointer meant for the game
    pd::ui::make_image(cover, "Video", "ui/advert_video.svg", Anchor::Center, {0, 10}, {1440, 810});
    screen.networkText =
        &pd::ui::make_text(cover, "Network", "", Anchor::TopLeft, {40, 20}, {900, 60}, 40, Color::white());
    screen.networkText->h_align = pd::HAlign::Left;
    screen.secondsText =
        &pd::ui::make_text(cover, "Seconds", "", Anchor::Top, {0, 20}, {400, 60}, 44, Color::rgba8(255, 216, 77));
    pd::ui::make_image(cover, "Bar", "ui/bar_frame.svg", Anchor::Bottom, {0, -28}, {1200, 44});
    pd::Image& fill =
        pd::ui::make_image(cover, "Progress", "ui/bar_fill_green.svg", Anchor::Bottom, {0, -34}, {1188, 32});
    fill.type = pd::Image::Type::Filled;
    fill.fill_amount = 0;
    screen.progress = &fill;
    pd::Button& close = localise(button(cover, "Close", loc.text(terms::label_advert_close), Anchor::TopRight,
                                        {-30, 16}, {220, 80}, "ui/button_blue.svg"),
                                 terms::label_advert_close);
    screen.closeButton = &close.object();
    pd::Ref<AdvertScreen> ref = &screen;
    close.on_click.push_back([ref] {
        if (ref) ref->ONCLICK_close();
    });
    localise(pd::ui::make_text(cover, "NoReward", loc.text(terms::label_advert_no_reward), Anchor::TopRight, {-30, 100},
                               {620, 44}, 28, Color::rgba8(220, 220, 230)),
             terms::label_advert_no_reward)
        .h_align = pd::HAlign::Right;
    screen.cover = &cover;
    cover.set_active(false);
}

void build_game(pd::World& w) {
    use_players_language_before_the_game(w);
    // Order matters only for reading: the hooks run by each class's execution order.
    w.create("Sound").add_component<Sound>();
    Object& game_object = w.create("Game");
    Game& game = game_object.add_component<Game>();
    game.goldsChargeList = game_data().get_int_list("golds_shop.goldsChargeList", {5000, 12000, 30000, 70000});
    game.goldsChargeListCost = game_data().get_int_list("golds_shop.goldsChargeListCost", {10, 20, 45, 90});
    game.links = LinkSettings::load(pd::assets_dir() + "/data/links.json");
    w.create("Data").add_component<Data>();
    w.create("Achievement").add_component<Achievement>();
    build_menu_canvas(w, game);
    // the first network's wrapper is made once for the application's life
    if (!Admob::Instance) w.create("Admob").add_component<Admob>();
    if (!AdvertScreen::Instance) build_advert_screen(w);
    if (!w.find("Focus")) build_focus_ring(w);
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
