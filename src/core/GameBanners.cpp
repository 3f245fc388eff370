// The game's keeper: the banner carousel of the exit panel, in the player's language.
#include <algorithm>

#include "core/Game.h"
#include "core/GameCommon.h"
#include "platform/Localisation.h"
#include "platform/Outside.h"
#include "platform/Random.h"
#include "platform/World.h"

using namespace game_common;

// ---- banners of the exit panel ----------------------------------------------------------

bool Game::korean_set() const { return world().localisation().current_language() == "Korean"; }
// Pictures, titles and addresses sit in separate lists per language, all read with the one index
// ad_display, so their entries must keep the same order.
const std::vector<std::string>& Game::active_sprites() const { return korean_set() ? ad_sprite : ad_en_sprite; }
const std::vector<std::string>& Game::active_urls() const { return korean_set() ? ad_url : ad_en_url; }

void Game::show_ad_picture() {
    const auto& sprites = active_sprites();
    if (ad_display < 0 || ad_display >= static_cast<int>(sprites.size())) return;
    if (ad_image) ad_image->set_sprite(sprites[ad_display]);
    const auto& titles = korean_set() ? ad_title_text : ad_en_title_text;
    // With fewer titles than pictures the text is emptied, so the title of the banner before does
    // not stay over the new picture.
    if (ad_title) ad_title->set_text(ad_display < static_cast<int>(titles.size()) ? titles[ad_display] : std::string());
}

void Game::change_ad() {
    const int remembered = ad_display;
    hide(left_ad_btn.get());
    hide(right_ad_btn.get());
    const int count = static_cast<int>(active_urls().size());
    if (count < 2) {
        ad_display = 0;
    } else {
        // At least two banners exist here, so the loop can end: with two banners and 1 remembered,
        // it draws until it gets 0.
        do {
            ad_display = world().random().range(0, count);
        } while (ad_display == remembered);
        show(left_ad_btn.get());
        show(right_ad_btn.get());
    }
    show_ad_picture();
}

void Game::next_ad() {
    const int last = static_cast<int>(active_sprites().size()) - 1;
    // Wraps past the end: with three pictures the index goes 0, 1, 2 and back to 0.
    ad_display = ad_display >= last ? 0 : ad_display + 1;
    show_ad_picture();
}

void Game::prev_ad() {
    const int last = static_cast<int>(active_sprites().size()) - 1;
    // An empty set makes last -1, and the max then holds the index at 0.
    ad_display = ad_display <= 0 ? std::max(last, 0) : ad_display - 1;
    show_ad_picture();
}

void Game::open_ad() {
    const auto& urls = active_urls();
    if (ad_display < 0 || ad_display >= static_cast<int>(urls.size())) return;
    world().outside().open_url(urls[ad_display]);
}
