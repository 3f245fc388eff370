// The run controller: the course built block by block while the dog runs, the scenery, the
// progress bar and the camera.
#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/Play.h"
#include "run/PlayCommon.h"

using namespace play_common;

// ---- the course --------------------------------------------------------------------------------

void Play::make_block() {
    const int n = current_made_block;
    const int stage = current_stage();
    const pd::Prefab* chosen = nullptr;
    if (n == 0) {
        chosen = stage == 1   ? &block_start_prefab
                 : stage == 2 ? &block_start_prefab_stage2
                              : &block_start_prefab_stage3;
    } else if (n < total_block) {
        const auto& list = stage == 1 ? blocks_prefab : stage == 2 ? blocks_prefab_stage2 : blocks_prefab_stage3;
        assert(!list.empty() && "a stage needs course blocks");
        if (list.empty()) return;
        const int count = static_cast<int>(list.size());
        do {
            chosen = &list[static_cast<size_t>(world().random().range(0, count))];
        } while (count > 1 && chosen == prev_block);
    } else {
        chosen = stage == 1 ? &block_end_prefab : stage == 2 ? &block_end_prefab_stage2 : &block_end_prefab_stage3;
    }
    prev_block = chosen;

    pd::Object& block = world().spawn(*chosen, blocks.get());
    pd::Vec3 at = block.position();
    at.x += block_pitch * static_cast<float>(n);
    at.y = block_height;
    block.set_position(at);
    block.set_name("child_block");
    block_begin = block.find_child("begin");
    ++current_made_block;
}

void Play::delete_block() {
    if (!blocks) return;
    pd::Object* oldest = nullptr;
    int count = 0;
    // hierarchy order: parent before children, children in order; active objects only
    std::vector<pd::Object*> pending{blocks.get()};
    while (!pending.empty()) {
        pd::Object* o = pending.back();
        pending.pop_back();
        if (o != blocks.get() && !o->active_self()) continue;
        if (o->name() == "child_block" && !o->destroying()) {
            if (!oldest) oldest = o;
            ++count;
        }
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.push_back(*it);
    }
    if (count > 4 && oldest) oldest->destroy();
}

void Play::run_forward() {
    pd::Body* body = dog_body();
    if (isSlow)
        set_slow_speed();
    else if (body)
        body->set_velocity({moveSpeed, body->velocity().y});
    run_speed_ = body ? body->velocity().x : 0.0f;
}

void Play::keep_running_speed() {
    // A slow frame makes several physics steps: a bump in one of them must not cost the others
    // their speed, or the dog would cover less ground a second at a low frame rate. The speed the
    // frame chose holds for each of its steps (at 60 a second a frame makes at most one).
    if (!going() || run_speed_ <= 0) return;
    if (pd::Body* body = dog_body()) body->set_velocity({run_speed_, body->velocity().y});
}

void Play::advance_progress_bar() {
    // glides from c - 1 to c over mapSliderSpeed seconds each time c grows
    mapSliderElapsed += world().time().delta;
    const float c = static_cast<float>(current_block);
    const float f = mapSliderSpeed > 0 ? pd::clamp01(mapSliderElapsed / mapSliderSpeed) : 1.0f;
    const float v = c - 1 + (c - (c - 1)) * f;
    if (mapSliderElapsed < mapSliderSpeed) {
        if (mapSlider) mapSlider->set_value(v);
    } else {
        if (v - preMapSliderValue >= tuning.progress_glide_done) mapSliderElapsed = 0;
        preMapSliderValue = v;
    }
}

void Play::grow_course() {
    // the course grows when the newest block's marker comes into view from the right
    if (const pd::Camera* camera = world().main_camera(); camera && block_begin) {
        const pd::Vec3 vp = camera->world_to_viewport(block_begin->position());
        if (vp.x < 1 && current_made_block >= current_block) {
            ++current_block;
            make_block();
            delete_block();
        }
    }
}

void Play::scroll_scenery() {
    const int stage = current_stage();
    // the steps are per tuned frame, scaled to this frame's time
    const float k = tuned_frames(world().time().delta);
    auto scroll_layer = [&](pd::Object* layer, float step, bool scaled_child) {
        this->scroll_layer(layer, step * k, scaled_child);
    };
    const PlayTuning& t = tuning;
    const float far = isSlow ? t.scenery_far_step_slow : t.scenery_far_step;
    const float middle = isSlow ? t.scenery_middle_step_slow : t.scenery_middle_step;
    const float near = isSlow ? t.scenery_near_step_slow : t.scenery_near_step;
    // stage 1 scrolls its far layer; stage 2 its three at three steps; stage 3 its far layer
    for (const SceneryLayer& layer : scenery) {
        if (layer.stage != stage) continue;
        if (layer.scroll == "far") scroll_layer(layer.object.get(), far, layer.scaled);
        if (layer.scroll == "middle") scroll_layer(layer.object.get(), middle, layer.scaled);
        if (layer.scroll == "near") scroll_layer(layer.object.get(), near, layer.scaled);
    }
}

void Play::scroll_layer(pd::Object* layer, float step, bool scaled_child) {
    if (!layer) return;
    pd::Vec3 p = layer->position();
    p.x -= step;
    layer->set_position(p);
    const pd::Object* one = layer->find_child("1");
    const auto* picture = one ? one->get_component<pd::SpriteRenderer>() : nullptr;
    if (!picture) return;
    const float repeat = picture->size.x * (scaled_child ? one->local_scale().x : 1.0f);
    if (layer->local_position().x <= -repeat) layer->set_local_position({0, 0, 0});
}

void Play::follow_dog_with_camera() {
    pd::Camera* camera = world().main_camera();
    if (!camera) return;
    const PlayTuning& t = tuning;
    const pd::Vec3 dog = theDog->position();
    float target = dog.y > t.camera_high_dog_y ? t.camera_size_high : t.camera_size_low;
    float rate = t.camera_zoom_rate;
    if (cameraGround > 0) {
        // at the least as large as the screen's shape needs for the view ahead, and as holds the road
        // above the keys and a double jump from the dog's floor under the counters
        if (jump_count == 0) dogFloorY = dog.y;
        const float for_jump = jump_room_size(dogFloorY);
        if (for_jump > target && for_jump > camera->ortho_size) rate = std::max(rate, t.jump_widen_rate);
        target = std::max({target, for_jump, cameraSizeMin});
    }
    const float f = pd::clamp01(world().time().fixed_delta * rate);
    camera->ortho_size = approach(camera->ortho_size, target, f);
    // the view grows upward, keeping its lower edge about where it was
    const float z = camera->object().position().z;
    const float o = camera->ortho_size;
    float y = (o - t.camera_size_low) * 0.5f * t.camera_lift;
    if (cameraGround > 0) {
        // lower, so that the ground runs this share of the view's height above its bottom edge, over
        // the keys; but never so low that the dog's head would reach up to the counters (while the
        // view is still widening for a jump from a high ledge, it rises with the dog)
        const float road = t.floor_top + o * (1 - 2 * cameraGround);
        // (where the dog will be after this step's move)
        const pd::Body* body = dog_body();
        const float rise = body ? std::max(0.0f, body->velocity().y) : 0.0f;
        const float head = dog.y + rise * world().time().fixed_delta + t.dog_height + 2 * o * t.dog_ceiling - o;
        y = std::max(head, std::min(y, road));
    }
    camera->object().set_position({dog.x + camera_lead(o), y, z});
}

float Play::jump_room_size(float floor_y) const {
    const PlayTuning& t = tuning;
    const float free_share = 1 - cameraGround - t.dog_ceiling;
    if (cameraGround <= 0 || free_share <= 0) return 0;
    const float jump_top = floor_y + t.double_jump_rise + t.dog_height;
    return (jump_top - t.floor_top) / (2 * free_share);
}

float Play::camera_lead(float half_height) const {
    const float lead = dogAndCameraDistance;
    if (viewBehind <= 0 || world().screen_height() <= 0) return lead;
    const float half_width =
        half_height * static_cast<float>(world().screen_width()) / static_cast<float>(world().screen_height());
    if (half_width + lead >= tuning.view_ahead) return lead;
    // the dog further left, as far as it takes for the view ahead, keeping its room behind
    return std::max(lead, std::min(tuning.view_ahead - half_width, half_width - viewBehind));
}
