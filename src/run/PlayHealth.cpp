// The run controller: the dog's health, drained every second, hurt by obstacles, animals and
// the hawk (each hurt slows the dog for a moment), healed by food.
#include <algorithm>

#include "core/Data.h"
#include "core/Events.h"
#include "core/Game.h"
#include "core/Sounds.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "run/HealthUI.h"
#include "run/Play.h"

pd::Routine Play::decrease_hp_coroutine() {
    // the drain keeps its own beat: a wait can only end on a frame, and a late one must not push
    // every later drain back, or uneven frames (a browser's) would drain less health a second
    double due = world().time().scaled_time;
    for (;;) {
        due += tuning.drain_interval;
        co_await pd::seconds(static_cast<float>(std::max(0.0, due - world().time().scaled_time)));
        decrease_hp();
    }
}

void Play::decrease_hp() {
    // the drain keeps running after a game over, but does nothing
    if (isGameOver || isFinish) return;
    const int left = health - Data::decrease_hp;
    if (left <= 0) {
        health = 0;
        game_over(DeathTypes::collision);
    } else {
        health = left;
    }
    if (HealthUI::Instance) HealthUI::Instance->update_bar();
}

void Play::damaged(int amount) {
    // no run-state test: a hurt after the finish still counts
    if (health - amount <= 0) {
        health = 0;
        game_over(DeathTypes::collision);
    } else {
        health -= amount;
    }
    if (HealthUI::Instance) HealthUI::Instance->damaged();
    if (Game::Instance && !isGameOver) Game::Instance->buzz(Game::kHurtBuzzMs);  // the game over buzzes longer
    events::play_sound(world().random().range(0, 2) == 1 ? Sounds::collision2 : Sounds::collision1);
    start_routine(slow());
}

void Play::heal(int amount) {
    health = std::min(max_health, health + amount);
    if (HealthUI::Instance) HealthUI::Instance->update_bar();
}

void Play::pickup_food() { start_routine(heartImageSize()); }

pd::Routine Play::heartImageSize() {
    if (heartImage)
        heartImage->set_local_scale({tuning.heart_pulse_scale, tuning.heart_pulse_scale, tuning.heart_pulse_scale});
    co_await pd::seconds(tuning.heart_pulse_seconds);
    if (heartImage) heartImage->set_local_scale({1, 1, 1});
}

pd::Routine Play::slow() {
    // hurts are not merged: the oldest running slow ends it
    isSlow = true;
    set_slow_speed();
    co_await pd::seconds(tuning.slow_seconds);
    isSlow = false;
}

void Play::set_slow_speed() {
    if (pd::Body* body = dog_body()) body->set_velocity({moveSpeed * tuning.slow_speed_factor, body->velocity().y});
}

void Play::ONCLICK_damaged() { damaged(world().random().range(Data::min_obstacle_damage, Data::max_obstacle_damage)); }
