#include "run/camera_fit.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/Play.h"

void camera_fit::start() {
    if (!Play::Instance) return;
    Play& play = *Play::Instance;
    scene_distance_ = play.dogAndCameraDistance;
    update();  // the first view of the run already fits
    pd::Camera* camera = world().main_camera();
    const float least =
        std::max(play.cameraSizeMin, play.theDog ? play.jump_room_size(play.theDog->position().y) : 0.0f);
    if (!camera || camera->ortho_size >= least) return;
    camera->ortho_size = least;
    if (play.theDog) {
        pd::Vec3 p = camera->object().position();
        p.x = play.theDog->position().x + play.camera_lead(camera->ortho_size);
        camera->object().set_position(p);
    }
}

void camera_fit::update() {
    if (!Play::Instance) return;
    Play& play = *Play::Instance;
    const pd::Camera* camera = world().main_camera();
    const float w = static_cast<float>(world().screen_width()), h = static_cast<float>(world().screen_height());
    if (!camera || w <= 0 || h <= 0) return;
    // what sits at the bottom of the screen (the keys, the boomerang stock beside the action key):
    // the highest top of all, and the right edge of what sits on the left half
    float key_edge = -1, key_top = h;
    for (const pd::Ref<pd::Object>& key :
         {play.jumpKeyObject, play.actionKeyObject, play.boomerangLeftObject, play.boomerangRightObject}) {
        if (!key || !key->active_in_hierarchy()) continue;
        const auto* rt = key->get_component<pd::RectTransform>();
        if (!rt) continue;
        const pd::Rect r = rt->screen_rect();
        key_top = std::min(key_top, r.y);
        if (r.x + r.w / 2 < w / 2) key_edge = std::max(key_edge, r.x + r.w);
    }
    // the ground line just above the keys' tops, as a share of the screen's height from its bottom
    play.cameraGround = std::clamp((h - key_top) / h + ground_gap, 0.0f, max_ground);
    const bool keys_below_ground = play.cameraGround < max_ground;
    const float aspect = w / h, ahead = play.tuning.view_ahead, behind = play.tuning.view_behind;
    // the least view for the view ahead: with the dog as far left as its room behind allows, or, on a
    // screen too narrow for even that, with the scene's lead
    auto least_size = [&](float lead, float room_behind) {
        const float half_width = (ahead - room_behind) / 2 >= lead ? (ahead + room_behind) / 2 : ahead - lead;
        return half_width / aspect;
    };
    if (key_edge < 0 || keys_below_ground) {
        play.dogAndCameraDistance = scene_distance_;
        play.viewBehind = behind;
        play.cameraSizeMin = least_size(scene_distance_, behind);
        return;
    }
    const float units_per_pixel = 2 * camera->ortho_size / h;
    const float key_offset = (key_edge - w / 2) * units_per_pixel;  // negative: left of the centre
    // the dog's back: how far its picture reaches behind its position
    float back = 0.8f;
    if (play.theDog)
        if (const auto* s = play.theDog->get_component<pd::SpriteRenderer>()) back = s->size.x * s->pivot.x;
    const float room = -key_offset - margin - back;
    play.dogAndCameraDistance = std::min(scene_distance_, room);
    // the key's room behind the dog grows with the view, a share of its width
    const float key_share = key_edge / w;
    play.viewBehind = std::max(behind, camera->ortho_size * aspect - room);
    play.cameraSizeMin =
        std::min((ahead - play.dogAndCameraDistance) / aspect,
                 std::max((ahead + behind) / (2 * aspect), (ahead + margin + back) / (2 * aspect * (1 - key_share))));
}
