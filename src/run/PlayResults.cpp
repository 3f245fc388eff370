// The run controller: the score, the golds that fly to the counter, the game over and the finish
// flag, and the results panel.
#include <utility>

#include "core/Data.h"
#include "core/Events.h"
#include "core/Game.h"
#include "core/Records.h"
#include "core/Sounds.h"
#include "core/Stages.h"
#include "core/TermKeys.h"
#include "lobby/Achievement.h"
#include "lobby/SlidingNumber.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/Coin.h"
#include "run/GameResults_SlidingNumber.h"
#include "run/Play.h"
#include "run/PlayCommon.h"

using namespace play_common;

namespace {
/// The results after a lost run are cooler and greyer than after a clear, so the two never look alike.
constexpr pd::Color kLostPanel{0.84f, 0.86f, 0.92f, 1};
constexpr pd::Color kClearPanel{1, 250 / 255.0f, 240 / 255.0f, 1};
constexpr pd::Color kLostTitle{50 / 255.0f, 56 / 255.0f, 72 / 255.0f, 1};
constexpr pd::Color kClearTitle{120 / 255.0f, 50 / 255.0f, 0, 1};
}  // namespace

// ---- score -------------------------------------------------------------------------------------

void Play::set_score(int plusInt) {
    // plusInt is a change, not a new total: with a score of 40, a call with 10 makes it 50. The
    // score grows even when there is no label to draw it on.
    score += plusInt;
    if (pd::Text* t = text_of(scoreText))
        t->set_text("<color=\"#4BB584\">" + std::to_string(score) + "</color> " +
                    world().localisation().text(terms::label_points));
}

// ---- flying coins ------------------------------------------------------------------------------

void Play::pickup_gold(pd::Object& _coin) {
    // The picked-up object's world position is projected to the screen, and the new gold, spawned
    // under coinParent, is placed at that spot. Without a camera or a parent nothing is spawned.
    // Neither gotGolds nor score changes here, so the caller has to count the gold itself.
    const pd::Camera* camera = world().main_camera();
    if (!camera || !coinParent) return;
    const pd::Vec2 screen = camera->world_to_screen(_coin.position());
    pd::Object& flying = world().spawn(coinPrefabs, coinParent.get());
    if (auto* rt = flying.get_component<pd::RectTransform>()) rt->set_screen_position(screen);
    // The lobby counter may be absent, and then meter stays as the prefab left it.
    if (auto* coin = flying.get_component<Coin>();
        coin && SlidingNumber::Instance && SlidingNumber::Instance->goldsText)
        coin->meter = &SlidingNumber::Instance->goldsText->object();
}

void Play::ONCLICK_pickup_gold() {
    // The dog's own position serves as the place the gold flies from.
    if (theDog) pickup_gold(*theDog);
}

// ---- end and results ---------------------------------------------------------------------------

void Play::game_over(DeathTypes deathType) {
    if (isGameOver) return;
    set_dog_flag("IsDie", true);
    isGameOver = true;
    death_type_ = deathType;
    show(gameOverObject, true);
    if (deathType == DeathTypes::fall) disappear_dog();
    events::play_sound(Sounds::game_over);
    if (Game::Instance) Game::Instance->buzz(Game::kGameOverBuzzMs);
    keep_best_score();  // kept at once, even if the player leaves before the results
    pd::log::info("GAME OVER");
    if (!results_scheduled_) {
        results_scheduled_ = true;
        start_routine(show_game_result_IEnumerator());
    }
}

void Play::finish() {
    // the flag counts once: a second touch neither clears the stage again nor reopens the results
    if (isFinish) return;
    isFinish = true;
    show(finishObject, true);
    stop_routine(decreaseHpCoroutine);
    events::play_sound(Sounds::stage_clear);
    keep_best_score();
    // the clear counts toward the stage's own achievement, if the stage table names one
    if (const stages::Stage* s = stages::find(current_stage()); s && Achievement::Instance)
        if (const auto id = enum_from_name<Achievement_ID>(s->clear_achievement))
            Achievement::Instance->achievement_add(*id, 1);
    pd::log::info("Finish");
    if (!results_scheduled_) {
        results_scheduled_ = true;
        start_routine(show_game_result_IEnumerator());
    }
}

void Play::disappear_dog() {
    if (theDog) theDog->destroy();
}

pd::Routine Play::show_game_result_IEnumerator() {
    // The panel reads score and isFinish after this wait, so changes made during it still count.
    co_await pd::seconds(tuning.results_delay);
    show_game_result();
}

void Play::game_result_set() {
    // Both sets are hidden first, so at most one ends up shown. A breed other than the two leaves
    // both hidden and the map picture as it was.
    show(gameResultMalteseSet, false);
    show(gameResultBeagleSet, false);
    const breedList breed = current_breed();
    if (breed == breedList::Beagle) {
        if (gameResultMapImage) gameResultMapImage->set_sprite(map_handle_beagle_sprite);
        show(gameResultBeagleSet, true);
    } else if (breed == breedList::Maltese) {
        if (gameResultMapImage) gameResultMapImage->set_sprite(map_handle_maltese_sprite);
        show(gameResultMalteseSet, true);
    }
}

void Play::show_game_result() {
    game_result_set();
    show(gameResultStageClearBedge, false);
    keep_best_score();
    show(retryButton, true);
    show_next_stage_button();
    show_how_the_run_ended();
    if (recordText) {
        // a record beats a best that was there before: the first run of a stage only sets one
        const bool record = best_score_before > 0 && score > best_score_before;
        recordText->set_text(record ? world().localisation().text(terms::New_record)
                                    : world().localisation().text(terms::label_best_score) + " " +
                                          std::to_string(best_score_before));
        recordText->object().set_active(best_score_before > 0);
    }
    show(gameResultObject, true);
    if (GameResults_SlidingNumber::Instance) {
        GameResults_SlidingNumber::Instance->set_gold(static_cast<float>(gotGolds));
        GameResults_SlidingNumber::Instance->set_score(static_cast<float>(score));
    }
    is_show_game_result = true;
    start_routine(game_result_show_stage_clear_bedge());
}

pd::Routine Play::game_result_show_stage_clear_bedge() {
    // Waits for the same time that advance_results_bar() takes to fill the bar.
    co_await pd::seconds(gameResultMapSliderSpeedTime);
    show(gameResultStageClearBedge, isFinish);
}

void Play::ONCLICK_back_to_lobby() {
    if (Game::Instance) Game::Instance->back_to_lobby();
}

void Play::ONCLICK_retry() {
    if (Game::Instance) Game::Instance->play_game(current_stage());
}

void Play::show_how_the_run_ended() {
    const pd::Localisation& loc = world().localisation();
    // a clear wins over a hurt that came after it: the stage counts as cleared
    const bool lost = isGameOver && !isFinish;
    if (gameResultTitleText) {
        gameResultTitleText->set_text(loc.text(lost ? terms::label_game_over : terms::label_stage_clear));
        gameResultTitleText->set_color(lost ? kLostTitle : kClearTitle);
    }
    if (gameResultCauseText) {
        gameResultCauseText->set_text(
            lost ? loc.text(death_type_ == DeathTypes::fall ? terms::label_lost_by_fall : terms::label_lost_health)
                 : loc.text(terms::label_cleared_the_course));
    }
    if (gameResultBody) gameResultBody->set_color(lost ? kLostPanel : kClearPanel);
    // the dog on the panel: down and dizzy after a lost run, standing proud after a clear
    if (lost) {
        for (auto [set, picture] : {std::pair{&gameResultMalteseSet, &gameResultMalteseLost},
                                    std::pair{&gameResultBeagleSet, &gameResultBeagleLost}})
            if (*set && !picture->empty())
                if (auto* img = (*set)->get_component<pd::Image>()) img->set_sprite(*picture);
    }
}

void Play::show_next_stage_button() {
    const bool open = next_open_stage() != 0;
    // after a clear the next stage may still be locked (the third, after the second): the button
    // says what it costs
    const stages::Stage* next = stages::find(current_stage() + 1);
    const bool locked = !open && next && !next->lock.empty();
    show(nextStageButton, isFinish && (open || locked));
    if (!nextStageButton) return;
    if (auto* b = nextStageButton->get_component<pd::Button>()) b->set_interactable(open);
    if (pd::Object* caption = nextStageButton->find_child("Text")) caption->set_active(open);
    show(nextStageLockedSet, locked);
    if (locked && nextStageCostText) nextStageCostText->set_text(std::to_string(next->price));
}

int Play::next_open_stage() const {
    const stages::Stage* next = stages::find(current_stage() + 1);
    return next && Game::Instance && Game::Instance->stage_open(*next) ? next->number : 0;
}

void Play::ONCLICK_next_stage() {
    // the button shows only when the next stage is open; a stray click finds nothing to start
    if (!isFinish) return;
    if (const int next = next_open_stage(); next != 0 && Game::Instance) Game::Instance->play_game(next);
}

// Offered at the end of the run and again when the panel opens, since set_score() can still add
// points in between.
void Play::keep_best_score() { records::offer_score(world().store(), current_stage(), score); }

void Play::advance_results_bar() {
    gameResultMapSliderElapsed += world().time().delta;
    // The share of the glide done so far. With a glide of 2 seconds and current_block at 10, half
    // a second gives 0.25 and a bar value of 2.5. A time of zero or less gives 1 instead of a
    // division by zero.
    const float f = gameResultMapSliderSpeedTime > 0
                        ? pd::clamp01(gameResultMapSliderElapsed / gameResultMapSliderSpeedTime)
                        : 1.0f;
    if (gameResultMapSliderElapsed < gameResultMapSliderSpeedTime && gameResultMapSlider)
        gameResultMapSlider->set_value(static_cast<float>(current_block) * f);
}
