#pragma once
// The run controller of the scene "Play": sets the run up for the chosen stage and breed, builds
// the course block by block while the dog runs, drives the camera, the scenery and the progress
// bar, and holds the run's health, score, controls, hawk, boomerangs, pause and results.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/ExecutionOrder.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/World.h"
#include "run/PlayTuning.h"

namespace pd {
class Image;
class Slider;
class Text;
class Body;
class Animator;
}  // namespace pd

class MultiImageButton;

/// The course and the camera: the blocks of each stage, the scenery, the progress bar.
struct PlayCourse {
    pd::Ref<pd::Object> blocks;
    pd::Prefab block_start_prefab, block_start_prefab_stage2, block_start_prefab_stage3;
    std::vector<pd::Prefab> blocks_prefab, blocks_prefab_stage2, blocks_prefab_stage3;
    pd::Prefab block_end_prefab, block_end_prefab_stage2, block_end_prefab_stage3;
    /// Scrolling scenery of stage 2 (the names are historical: see the stage table in start()).
    pd::Ref<pd::Object> background1, background2, background3;
    /// Scenery of stage 1.
    pd::Ref<pd::Object> background1_stage2, background2_stage2;
    pd::Ref<pd::Object> background1_stage3;
    /// Sky of stage 2, stage 1 and stage 3 respectively.
    pd::Ref<pd::Object> sky1, sky2, sky3;
    /// A sky or layer of a stage's scenery (those above among them), as the stage table lists it:
    /// shown in that stage's runs and scrolled at the run's "far", "middle" or "near" step.
    struct SceneryLayer {
        pd::Ref<pd::Object> object;
        int stage = 0;
        std::string scroll;
        bool scaled = false;  ///< the repeat length follows the copies' own scale
    };
    std::vector<SceneryLayer> scenery;
    pd::Ref<pd::Slider> mapSlider;
    pd::Ref<pd::Object> block_begin;
    int32_t current_block = 0;
    int32_t current_made_block = 0;
    int32_t total_block = 0;
    /// The template of the previous block (compared by identity).
    const pd::Prefab* prev_block = nullptr;
    float mapSliderElapsed = 0, preMapSliderValue = 0;
    /// Seconds the progress bar takes for one block.
    float mapSliderSpeed = 2;
    pd::Ref<pd::Image> map_handle;
    std::string map_handle_maltese_sprite, map_handle_beagle_sprite;
    /// World units per second.
    float moveSpeed = 0;
    /// How far the camera's centre looks ahead of the dog (world units).
    float dogAndCameraDistance = 0;
    /// Share of the view's height from its bottom edge up to the ground line, so that the ground runs
    /// just above the keys and nothing on it passes under them; 0 leaves the camera at its usual
    /// height. camera_fit keeps it for the screen.
    float cameraGround = 0;
    /// The least room (world units) the view keeps behind the dog when it runs further left for the
    /// view ahead (`tuning.view_ahead`); 0 keeps the scene's lead. camera_fit keeps it for the screen.
    float viewBehind = 0;
    /// The view's least half-height on this screen: narrow screens see further so that the view
    /// ahead of the dog is long enough; 0 for none. camera_fit keeps it for the screen.
    float cameraSizeMin = 0;
    /// The dog's height when it last stood on a floor (or ran off one): a double jump from there
    /// must fit in the view.
    float dogFloorY = 0;
};

/// The dog and what the player holds: the jump and action keys, and the pause with its countdown.
struct PlayControls {
    pd::Ref<pd::Object> maltese, beagle;
    pd::Ref<pd::Object> theDog;
    int32_t jump_count = 0;
    bool isJumped = false;
    /// Upward force of a jump, applied for one physics step (newtons on a body of the dog's mass).
    int32_t jumpPower = 0;
    pd::Ref<pd::Object> jumpKeyObject, actionKeyObject;
    /// Where the scene lays the jump key and the action key out (screen pixels of their pivots).
    pd::Vec3 leftKeyPosition, rightKeyPosition;
    bool isPause = false;
    pd::Ref<pd::Object> resumeWindow;
    pd::Ref<MultiImageButton> resume_btn;
    pd::Ref<pd::Object> countTextObject;
    pd::RoutineHandle resumeCoroutine;
    /// Asks before the pause window's way back to the lobby leaves the run.
    pd::Ref<pd::Object> leaveConfirmObject;
    /// The pause window's stage name and the stage's best score.
    pd::Ref<pd::Text> pauseStageText, pauseBestText;
};

/// The dog's health: the drain, the hurts that slow it, the food that heals it.
struct PlayHealth {
    int32_t health = 0;
    int32_t max_health = 0;
    bool isSlow = false;
    pd::Ref<pd::Object> heartImage;
    pd::RoutineHandle decreaseHpCoroutine;
};

/// The hawk, and the boomerangs the action key throws at it and at the animals.
struct PlayHawk {
    pd::Prefab eaglePrefab;
    pd::Ref<pd::Object> eagleObject;
    bool appearedEagle = false, eagleAttack = false, eagleDead = false, dog_damaged_by_eagle = false;
    pd::Vec3 eagleAttackPosition{0, 0, 0}, eagleMovePosition{0, 0, 0};
    /// Block at which the hawk appears (0: never) and how far ahead of the dog it keeps (world units).
    int32_t getEagleTime_block = 0, eagleAndDogDistance = 0;
    pd::Prefab booMeRangPrefab;
    pd::Ref<pd::Object> boomerangLeftObject, boomerangRightObject;
    int32_t boomerang_count = 0;
    /// Canvas units.
    float attackMaskHeight = 0;
    pd::Ref<pd::Image> actionMask;
    float run_speed_ = 0;  ///< the dog's speed along the run, as this frame set it
    float action_mask_height_percent = 0;
    bool actionKeyCanUse = false;
};

/// The score, the golds picked up (flying to the counter), the end of the run and the results panel.
struct PlayResults {
    pd::Ref<pd::Object> scoreText;
    int32_t score = 0;
    pd::Prefab coinPrefabs;
    pd::Ref<pd::Object> coinParent;
    /// Screen pixels.
    float coinDestroyDistance = 0;
    int32_t gotGolds = 0;
    bool isGameOver = false, isFinish = false;
    pd::Ref<pd::Object> gameOverObject;
    pd::Ref<pd::Object> finishObject;
    pd::Ref<pd::Object> gameResultObject;
    pd::Ref<pd::Text> gameResultScoreText, gameResultGoldText;
    pd::Ref<pd::Slider> gameResultMapSlider;
    pd::Ref<pd::Object> gameResultStageClearBedge;
    float gameResultMapSliderElapsed = 0;
    float gameResultMapSliderSpeedTime = 2;
    pd::Ref<pd::Image> gameResultMapImage;
    pd::Ref<pd::Object> gameResultMalteseSet, gameResultBeagleSet;
    bool is_show_game_result = false;
    /// Beside the way back to the lobby: the same stage again, and after a clear the next stage
    /// when it is open.
    pd::Ref<pd::Object> retryButton, nextStageButton;
    /// "New record!" when the run beat the stage's best score, otherwise the best to beat.
    pd::Ref<pd::Text> recordText;
    /// The stage's best score as the run began.
    int32_t best_score_before = 0;
    /// The results' title, the line under it that says how the run ended, and the panel's picture
    /// and colour for a lost run and for a clear.
    pd::Ref<pd::Text> gameResultTitleText, gameResultCauseText;
    pd::Ref<pd::Image> gameResultBody;
    std::string gameResultMalteseLost, gameResultBeagleLost;
    /// On the Next button after a clear, while the next stage is still locked: what it costs.
    pd::Ref<pd::Object> nextStageLockedSet;
    pd::Ref<pd::Text> nextStageCostText;
};

/// The run controller's methods live in one file per job: Play.cpp (life, set-up, the frame),
/// PlayCourse.cpp (course, scenery, progress bar, camera), PlayControls.cpp (jumping, the keys,
/// pause), PlayHealth.cpp, PlayHawk.cpp (hawk and boomerangs) and PlayResults.cpp (score, coins,
/// end and results).
class Play final : public pd::Component,
                   public events::RunControl,
                   public PlayCourse,
                   public PlayControls,
                   public PlayHealth,
                   public PlayHawk,
                   public PlayResults {
public:
    static constexpr int execution_order = order::Play;
    static inline pd::Ref<Play> Instance;

    enum class DeathTypes { fall = 0, collision = 1 };

    /// Pitch of the course blocks and the height every block is placed at (world units).
    static constexpr float block_pitch = 53.0f;
    static constexpr float block_height = -0.38f;

    /// The numbers that shape the run, by name.
    PlayTuning tuning;

    // ---- hooks ------------------------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void fixed_update() override;
    void on_destroy() override;

    // ---- course -----------------------------------------------------------------------------
    void make_block();
    void delete_block();

    // ---- score ------------------------------------------------------------------------------
    void set_score(int plusInt);

    // ---- jumping and the keys -----------------------------------------------------------------
    void jump();
    void ONCLICK_jump() { jump(); }
    void ONPOINTERUP_jump_key();
    void jump_count_reset();
    void apply_jumpKey_position() override;

    // ---- pause, end and results ---------------------------------------------------------------
    void pause_game() override;
    void ONCLICK_pause_game();
    void pause_game_system_only() override;
    void resume_game() override;
    void ONCLICK_resume_game() { resume_game(); }
    /// The pause window's lobby button: asks first (the golds picked up so far are kept either way).
    void ONCLICK_ask_leave_run();
    void ONCLICK_leave_run();
    void ONCLICK_stay_in_run();
    void resume_game_system_only();
    void game_over(DeathTypes deathType);
    void finish();
    void disappear_dog();
    void show_game_result();
    void game_result_set();
    void ONCLICK_back_to_lobby();
    /// A fresh run of the same stage.
    void ONCLICK_retry();
    /// A run of the next stage: offered only after a clear, when that stage is open.
    void ONCLICK_next_stage();
    /// The stage after this one, if the player may play it (0 when there is none).
    int next_open_stage() const;
    /// Keeps the run's score as the stage's best when it beats it.
    void keep_best_score();

    // ---- health -------------------------------------------------------------------------------
    void damaged(int amount);
    void decrease_hp();
    void heal(int amount);
    void pickup_food();
    void set_slow_speed();
    void ONCLICK_damaged();

    // ---- hawk and boomerangs --------------------------------------------------------------------
    void get_eagle();
    void action();
    void ONCLICK_action() { action(); }
    void set_boomerang_count(int _count);
    void set_action_mask_height(float _percent);

    // ---- flying coins -------------------------------------------------------------------------
    void pickup_gold(pd::Object& _coin);
    void ONCLICK_pickup_gold();

    // ---- timed routines, each started by its name ------------------------------------------
    pd::Routine decrease_hp_coroutine();
    pd::Routine slow();
    pd::Routine heartImageSize();
    pd::Routine resumeGame();
    pd::Routine show_game_result_IEnumerator();
    pd::Routine game_result_show_stage_clear_bedge();
    pd::Routine eagle_attack();

    bool paused() const override { return isPause; }
    bool showing_results() const override { return is_show_game_result; }
    bool showing_window() const override { return resumeWindow && resumeWindow->active_in_hierarchy(); }
    void set_coin_parent(const pd::Ref<pd::Object>& parent) override { coinParent = parent; }

    /// The run is going: neither over, nor finished, nor paused.
    bool going() const { return !isGameOver && !isFinish && !isPause; }
    /// The dog's physics body, or nullptr once the dog is gone.
    pd::Body* dog_body() const;

    /// How far ahead of the dog the camera's centre sits with a view of this half-height.
    float camera_lead(float half_height) const;
    /// The view's least half-height that holds the road above the keys and the dog's head under the
    /// counters at the top of a double jump from a floor at this height; 0 without camera_fit.
    float jump_room_size(float floor_y) const;

private:
    /// A key's place in the layout: its rect's anchoring, kept so the two keys can trade places.
    struct KeySlot {
        pd::Vec2 anchor_min, anchor_max, pivot, anchored_position;
        bool valid = false;
    };

    /// A jump's force waits for the next physics step; a second press before that step replaces
    /// it rather than adding to it, so two quick taps never lift the dog twice as high.
    bool jump_force_pending_ = false;

    void select_breed();
    void map_handle_image_set();
    void scroll_layer(pd::Object* layer, float step, bool scaled_child);
    void set_dog_flag(const char* flag, bool value);
    void set_eagle_flag(const char* flag, bool value);
    void show(const pd::Ref<pd::Object>& o, bool shown);
    /// The leave question in the pause window's place, or the pause window back.
    void show_leave_question(bool on);
    void show_how_the_run_ended();
    void show_next_stage_button();
    void place_key(pd::Object* key, const KeySlot& slot);

    // pieces of the frame, each in the file of its job
    void run_forward();
    void keep_running_speed();
    void advance_progress_bar();
    void grow_course();
    void scroll_scenery();
    void follow_dog_with_camera();
    void recharge_action_key();
    void hawk_follows_dog();
    void send_hawk_away();
    void hawk_flies_off();
    void advance_results_bar();

    KeySlot left_key_slot_, right_key_slot_;
    /// How the run was lost, for the results.
    DeathTypes death_type_ = DeathTypes::collision;
    /// The results panel is already on its way: a second end event does not open it again.
    bool results_scheduled_ = false;
    int report_id_ = 0;
    /// The pause on a phone call or an app switch; taken off when the run ends.
    int app_listener_ = 0;
};
