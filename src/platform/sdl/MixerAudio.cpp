#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/Log.h"

namespace pd::sdl {

MixerAudio::MixerAudio(std::string audio_dir) : dir_(std::move(audio_dir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log::warning(std::string("audio: the sound device did not open (") + Mix_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        open_ = true;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency_, &format, &channels_out_);
        bytes_per_sample_ = SDL_AUDIO_BITSIZE(format) / 8;
        allocated_ = Mix_AllocateChannels(16);
    }
    if (!open_) silent_ = std::make_unique<HeadlessAudio>(dir_);
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    std::string file = dir_ + "/" + clip;
    // a build may ship its sounds compressed (the web page does): the Ogg beside a clip's name wins
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0) {
        const std::string ogg = file.substr(0, file.size() - 4) + ".ogg";
        if (SDL_RWops* probe = SDL_RWFromFile(ogg.c_str(), "rb")) {
            SDL_RWclose(probe);
            file = ogg;
        }
    }
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) log::warning("audio: cannot load " + file + ": " + Mix_GetError());
    chunks_[clip] = c;
    return c;
}

int MixerAudio::create_player() {
    if (!open_) return silent_->create_player();
    int id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
        alive_[id] = true;
    } else {
        id = static_cast<int>(alive_.size());
        alive_.push_back(true);
    }
    if (id >= allocated_) allocated_ = Mix_AllocateChannels(std::max(allocated_ * 2, id + 1));
    return id;
}

void MixerAudio::destroy_player(int player) {
    if (!open_) return silent_->destroy_player(player);
    if (player < 0 || player >= static_cast<int>(alive_.size()) || !alive_[player]) return;
    Mix_HaltChannel(player);
    alive_[player] = false;
    free_.push_back(player);
}

void MixerAudio::play(int player, const std::string& clip, bool loop) {
    if (!open_) return silent_->play(player, clip, loop);
    if (player < 0 || player >= static_cast<int>(alive_.size()) || !alive_[player]) return;
    Mix_HaltChannel(player);
    // music is long: what no channel plays any more goes before the next piece is read, so two
    // pieces are never held at once
    release_idle_music(clip);
    if (Mix_Chunk* c = chunk(clip)) Mix_PlayChannel(player, c, loop ? -1 : 0);
}

void MixerAudio::stop(int player) {
    if (!open_) return silent_->stop(player);
    if (player >= 0 && player < allocated_) Mix_HaltChannel(player);
}

bool MixerAudio::is_playing(int player) const {
    if (!open_) return silent_->is_playing(player);
    return player >= 0 && player < allocated_ && Mix_Playing(player) != 0;
}

float MixerAudio::clip_length(const std::string& clip) {
    if (!open_) return silent_->clip_length(clip);
    Mix_Chunk* c = chunk(clip);
    if (!c) return 0;
    const double bytes_per_second = static_cast<double>(frequency_) * channels_out_ * bytes_per_sample_;
    return bytes_per_second > 0 ? static_cast<float>(c->alen / bytes_per_second) : 0.0f;
}

void MixerAudio::advance(float unscaled_seconds) {
    if (!open_) silent_->advance(unscaled_seconds);
}

void MixerAudio::release_idle_music(const std::string& keep) {
    if (!open_) return;
    constexpr Uint32 kLongClipBytes = 1u << 20;  // a few seconds of sound and more
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        Mix_Chunk* c = it->second;
        bool playing = false;
        for (int ch = 0; c && ch < allocated_ && !playing; ++ch) playing = Mix_Playing(ch) && Mix_GetChunk(ch) == c;
        if (c && c->alen >= kLongClipBytes && !playing && it->first != keep) {
            Mix_FreeChunk(c);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

void MixerAudio::pause_all() {
    if (open_) Mix_Pause(-1);
}

void MixerAudio::resume_all() {
    if (open_) Mix_Resume(-1);
}

}  // namespace pd::sdl
