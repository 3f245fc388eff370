/*
 * Ties an AudioPlayer component to a player of the world's audio backend by id_; at -1 it has
 * none, and stop and is_playing then leave the backend alone.
 */
#include "platform/Audio.h"

#include "platform/World.h"

namespace pd {

void AudioPlayer::awake() {
    id_ = world().audio().create_player();
    if (play_on_awake && !clip.empty()) play();
}

void AudioPlayer::on_destroy() {
    if (id_ >= 0) world().audio().destroy_player(id_);
    id_ = -1;
}

void AudioPlayer::play() {
    if (id_ < 0) id_ = world().audio().create_player();
    if (!clip.empty()) world().audio().play(id_, clip, loop);
}

void AudioPlayer::stop() {
    if (id_ >= 0) world().audio().stop(id_);
}

bool AudioPlayer::is_playing() const { return id_ >= 0 && world().audio().is_playing(id_); }

}  // namespace pd
