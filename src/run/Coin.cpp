/*
 * Moves a reward token toward its counter and pays once, either on arrival or when the object is
 * destroyed first. Each update moves the token by glide_fraction through glide_token, then
 * compares what is left with the current mode's arrival distance. The paid_ flag is set before the
 * golds are credited, so destroying the coin after it has paid cannot pay again.
 */
#include "run/Coin.h"

#include <algorithm>
#include <cmath>

#include "core/Data.h"
#include "core/Game.h"
#include "lobby/Achievement_display.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/Play.h"
#include "run/PlayCommon.h"

float lobby_arrival_distance(pd::World& world) {
    if (Achievement_display::Instance && Achievement_display::Instance->coinDestroyDistance > 0)
        return Achievement_display::Instance->coinDestroyDistance;
    return token_arrival_distance(world.screen_width(), world.screen_height());
}

float glide_token(pd::Object& token, const pd::Object& meter, float fraction) {
    auto* from = token.get_component<pd::RectTransform>();
    const auto* to = meter.get_component<pd::RectTransform>();
    if (!from || !to) return -1;
    const pd::Vec2 p = from->screen_position(), target = to->screen_position();
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    const pd::Vec2 moved = p + (target - p) * f;
    from->set_screen_position(moved);
    // Measured after the move, so a token can arrive in the same frame that brings it close
    // enough.
    return pd::distance(moved, target);
}

float glide_fraction(float seconds) {
    const float frames = play_common::tuned_frames(seconds);
    // At 60 frames a second this gives 3/60 = 0.05; a frame twice as long counts as two, 1 - 0.95
    // * 0.95 = 0.0975, the same as two short frames in a row.
    if (frames == 1.0f) return seconds * 3;  // as tuned, to the last bit
    return 1.0f - std::pow(1.0f - 3.0f / static_cast<float>(play_common::kTunedFrameRate), frames);
}

void Coin::update() {
    if (!meter || paid_) return;
    const float left = glide_token(object(), *meter, glide_fraction(world().time().delta));
    if (left < 0 || !Game::Instance) return;
    const gameMunus mode = Game::Instance->currentMunu;
    float arrival = -1;
    if (mode == gameMunus::Play && Play::Instance)
        arrival = Play::Instance->coinDestroyDistance;
    else if (mode == gameMunus::Lobby)
        arrival = lobby_arrival_distance(world());
    // An arrival still at -1 means no distance is known for this mode, so the coin keeps gliding
    // unpaid.
    if (arrival >= 0 && left <= arrival) {
        pay();
        object().destroy();
    }
}

void Coin::pay() {
    if (paid_ || !Game::Instance) return;
    const gameMunus mode = Game::Instance->currentMunu;
    if (mode == gameMunus::Play) {
        paid_ = true;
        Game::Instance->income_gold(Data::put_coin_amount);
        if (Play::Instance) Play::Instance->gotGolds += Data::put_coin_amount;
    } else if (mode == gameMunus::Lobby) {
        paid_ = true;
        Game::Instance->income_gold(plus_gold_amount);
    }
}

void Coin::on_destroy() {
    // only a coin that was launched toward a counter carries golds
    if (!paid_ && meter.id() != pd::ObjectId{}) pay();
}
