/*
 * Glides a reward token with Coin's helpers and credits it once, on arrival or on destruction, as
 * long as the game is in the lobby at that moment.
 */
#include "run/Diamond.h"

#include "core/Game.h"
#include "lobby/Achievement_display.h"
#include "platform/World.h"
#include "run/Coin.h"

void Diamond::update() {
    if (!meter || paid_) return;
    const float left = glide_token(object(), *meter, glide_fraction(world().time().delta));
    if (left < 0 || !Game::Instance || Game::Instance->currentMunu != gameMunus::Lobby) return;
    if (left <= lobby_arrival_distance(world())) {
        pay();
        object().destroy();
    }
}

void Diamond::pay() {
    // on_destroy relies on this mode check too: once the mode has left the lobby, nothing is paid.
    if (paid_ || !Game::Instance || Game::Instance->currentMunu != gameMunus::Lobby) return;
    paid_ = true;
    Game::Instance->income_diamond(plus_diamond_amount);
}

void Diamond::on_destroy() {
    if (!paid_ && meter.id() != pd::ObjectId{}) pay();
}
