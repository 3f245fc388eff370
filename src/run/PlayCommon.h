#pragma once
// What the files of the run controller share: the colours of the keys, the labels and pictures
// of scene objects, the running stage and breed, and a plain step toward a target.
#include "core/Game.h"
#include "core/GameEnums.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace play_common {

/// The green of a pressed jump key and the grey of a recharging action key. The grey is opaque: a
/// half-clear key let the course behind it show through and read as a hole in the screen.
inline constexpr pd::Color kJumpKeyPressed{44 / 255.0f, 164 / 255.0f, 51 / 255.0f, 1};
inline constexpr pd::Color kActionKeyRecharging{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};

inline pd::Text* text_of(const pd::Ref<pd::Object>& o) { return o ? o->get_component<pd::Text>() : nullptr; }
inline pd::Image* image_of(const pd::Ref<pd::Object>& o) { return o ? o->get_component<pd::Image>() : nullptr; }

inline int current_stage() { return Game::Instance ? Game::Instance->current_stage : 1; }
inline breedList current_breed() { return Game::Instance ? Game::Instance->breed : breedList::Maltese; }

/// The run's per-frame steps were tuned at 60 frames a second: how many of those frames `seconds`
/// make, exactly 1 for a frame of 1/60 s, so the scenery, the recharge and the boomerang move
/// the same at any frame rate and exactly as tuned at 60.
inline constexpr int kTunedFrameRate = 60;
inline float tuned_frames(float seconds) {
    const float frames = seconds * static_cast<float>(kTunedFrameRate);
    return frames > 0.9999f && frames < 1.0001f ? 1.0f : frames;
}

/// Moves a toward b by the fraction t.
inline float approach(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace play_common
