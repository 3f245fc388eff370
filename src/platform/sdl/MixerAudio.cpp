/*
 * Plays clips through SDL_mixer, in one of three modes that nearly every method checks first.
 * While pending_, ids are handed out and plays are queued; once open_, calls go to the mixer; if
 * the device failed, they go to silent_. open_device() leaves the pending mode once, carrying over
 * the ids, queued plays and pause. Short clips are decoded whole and play on the channel numbered
 * like their player, while looping ones share the single music stream, whose owner is
 * music_player_.
 */
#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace pd::sdl {

MixerAudio::MixerAudio(std::string audio_dir, Open when) : dir_(std::move(audio_dir)), pending_(when == Open::Later) {
    if (!pending_) open_device();
}

void MixerAudio::open_device() {
    // Either result is final: after a failure silent_ is set and the device is not tried again.
    if (open_ || silent_) return;
    // Cleared before the queue is replayed below, or play() would only queue the clips again.
    pending_ = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log::warning(std::string("audio: the sound device did not open (") + Mix_GetError() + "); playing silently");
        // Gives back the audio subsystem started just above, since the destructor does so only
        // when open_ is set.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        open_ = true;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency_, &format, &channels_out_);
        bytes_per_sample_ = SDL_AUDIO_BITSIZE(format) / 8;
        // Players may already have been made while pending, so there must be a channel for each
        // id: 20 ids ask for 20 channels, 3 ids for 16.
        allocated_ = Mix_AllocateChannels(std::max(16, static_cast<int>(alive_.size())));
        log::info("audio: the sound device is open (" + std::to_string(frequency_) + " Hz, " +
                  std::to_string(channels_out_) + " channels)");
    }
    if (!open_) {
        // the stand-in hands out ids in order: it is given the ones already out, the same way
        silent_ = std::make_unique<HeadlessAudio>(dir_);
        // All ids are made first and the dead ones destroyed afterwards; destroying as it went
        // could let an id be reused and shift the numbering.
        for (size_t id = 0; id < alive_.size(); ++id) silent_->create_player();
        for (size_t id = 0; id < alive_.size(); ++id)
            if (!alive_[id]) silent_->destroy_player(static_cast<int>(id));
    }
    std::vector<Waiting> waiting;
    waiting.swap(waiting_);
    for (const Waiting& w : waiting) play(w.player, w.clip, w.loop);
    // Comes after the replay so that the sounds just started are held too.
    if (paused_) pause_all();
}

MixerAudio::~MixerAudio() {
    // Chunks and music are loaded only with the device open, so otherwise there is nothing to free
    // here.
    if (!open_) return;
    // Playback stops before the data it reads is freed, and the mixer closes after that.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudio::file_of(const std::string& clip) const {
    std::string file = dir_ + "/" + clip;
    // a build may ship its sounds compressed (the web page does): the Ogg beside a clip's name wins
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0) {
        // For example "dir/step.wav" is looked for as "dir/step.ogg"; if that does not open, the
        // .wav name stays.
        const std::string ogg = file.substr(0, file.size() - 4) + ".ogg";
        if (SDL_RWops* probe = SDL_RWFromFile(ogg.c_str(), "rb")) {
            SDL_RWclose(probe);
            file = ogg;
        }
    }
    return file;
}

Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    const std::string file = file_of(clip);
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) log::warning("audio: cannot load " + file + ": " + Mix_GetError());
    chunks_[clip] = c;
    return c;
}

int MixerAudio::next_id() {
    int id;
    if (!free_.empty()) {
        // The id given back last is reused first, which keeps the ids, and so the channels, few.
        id = free_.back();
        free_.pop_back();
        alive_[id] = true;
    } else {
        id = static_cast<int>(alive_.size());
        alive_.push_back(true);
    }
    return id;
}

int MixerAudio::create_player() {
    if (pending_) return next_id();
    if (!open_) return silent_->create_player();
    const int id = next_id();
    // Grows by doubling: with 16 channels, id 16 asks for max(32, 17) = 32.
    if (id >= allocated_) allocated_ = Mix_AllocateChannels(std::max(allocated_ * 2, id + 1));
    return id;
}

Mix_Music* MixerAudio::music(const std::string& clip) {
    // The same clip is kept loaded between plays. A failed load leaves music_ null, so the next
    // request tries the file again.
    if (music_ && music_clip_ == clip) return music_;
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
        music_player_ = -1;
    }
    const std::string file = file_of(clip);
    music_ = Mix_LoadMUS(file.c_str());
    music_clip_ = clip;
    if (!music_) log::warning("audio: cannot load " + file + ": " + Mix_GetError());
    return music_;
}

void MixerAudio::destroy_player(int player) {
    if (pending_) {
        // Drops the queued play, or a new player given this id would start the old one's clip.
        stop(player);
        if (player >= 0 && player < static_cast<int>(alive_.size()) && alive_[player]) {
            alive_[player] = false;
            free_.push_back(player);
        }
        return;
    }
    if (!open_) return silent_->destroy_player(player);
    // The alive_ test also stops a second destroy from putting the id in free_ twice, which would
    // give two players one channel.
    if (player < 0 || player >= static_cast<int>(alive_.size()) || !alive_[player]) return;
    Mix_HaltChannel(player);
    if (player == music_player_) {
        Mix_HaltMusic();
        music_player_ = -1;
    }
    alive_[player] = false;
    free_.push_back(player);
}

void MixerAudio::play(int player, const std::string& clip, bool loop) {
    if (pending_) {
        if (player < 0 || player >= static_cast<int>(alive_.size()) || !alive_[player]) return;
        stop(player);  // a later play cuts off the one waiting
        waiting_.push_back({player, clip, loop});
        return;
    }
    if (!open_) return silent_->play(player, clip, loop);
    if (player < 0 || player >= static_cast<int>(alive_.size()) || !alive_[player]) return;
    Mix_HaltChannel(player);
    if (player == music_player_) {
        Mix_HaltMusic();
        music_player_ = -1;
    }
    // Music (what loops) is long: it is streamed from its file, a piece at a time, not held
    // decoded in memory (tens of megabytes a piece); one piece plays at a time.
    if (loop) {
        // Music has one owner: when another player starts a loop, the earlier one no longer counts
        // as playing.
        if (Mix_Music* m = music(clip); m && Mix_PlayMusic(m, -1) == 0) music_player_ = player;
        return;
    }
    if (Mix_Chunk* c = chunk(clip)) Mix_PlayChannel(player, c, 0);
}

void MixerAudio::stop(int player) {
    if (pending_) {
        std::erase_if(waiting_, [player](const Waiting& w) { return w.player == player; });
        return;
    }
    if (!open_) return silent_->stop(player);
    if (player >= 0 && player < allocated_) Mix_HaltChannel(player);
    if (player == music_player_) {
        Mix_HaltMusic();
        music_player_ = -1;
    }
}

bool MixerAudio::is_playing(int player) const {
    if (pending_) {
        // A queued play counts as playing, though nothing sounds yet.
        for (const Waiting& w : waiting_)
            if (w.player == player) return true;
        return false;
    }
    if (!open_) return silent_->is_playing(player);
    // Music uses no mixer channel, so its owner is asked about before the channel is.
    if (player >= 0 && player == music_player_) return Mix_PlayingMusic() != 0;
    return player >= 0 && player < allocated_ && Mix_Playing(player) != 0;
}

float MixerAudio::clip_length(const std::string& clip) {
    if (pending_) return 0;  // known once the device is open (ready())
    if (!open_) return silent_->clip_length(clip);
    Mix_Chunk* c = chunk(clip);
    if (!c) return 0;
    // Loaded chunks are in the device's format, so its rate gives the time: 44100 Hz, 2 channels
    // and 2 bytes make 176400 bytes a second, and 88200 bytes last 0.5 seconds.
    const double bytes_per_second = static_cast<double>(frequency_) * channels_out_ * bytes_per_sample_;
    return bytes_per_second > 0 ? static_cast<float>(c->alen / bytes_per_second) : 0.0f;
}

void MixerAudio::advance(float unscaled_seconds) {
    if (silent_) silent_->advance(unscaled_seconds);
}

void MixerAudio::pause_all() {
    // Remembered even with no device open, so that open_device() can apply it.
    paused_ = true;
    if (!open_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void MixerAudio::resume_all() {
    paused_ = false;
    if (!open_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

bool MixerAudio::audible() const {
#ifdef __EMSCRIPTEN__
    // SDL plays through the page's AudioContext, which a browser holds suspended until a touch
    return EM_ASM_INT(
               { return Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state == 'running'; }) != 0;
#else
    return true;
#endif
}

}  // namespace pd::sdl
