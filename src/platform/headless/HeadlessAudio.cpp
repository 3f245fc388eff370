/*
 * Simulates playback with a clock that moves only in advance: a player is playing while its clip's
 * end time lies ahead or it loops. play works out that end from clip_length, which reads a WAV
 * header once and remembers the result. Each play also adds a history entry, which a later play or
 * stop marks if the clip was still running.
 */
#include "platform/headless/HeadlessAudio.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/Assets.h"

namespace pd {

namespace {
/// Seconds of a PCM WAV file from its header, or 0 when it cannot be read.
float wav_length(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return 0;
    char riff[12];
    if (!f.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return 0;
    uint32_t byte_rate = 0;
    // Walks the chunks until "data"; the limit keeps a damaged file from holding the loop. "fmt "
    // must come first, or the byte rate is still 0 and so is the result.
    for (int guard = 0; guard < 64; ++guard) {
        char id[4];
        uint32_t size = 0;
        if (!f.read(id, 4) || !f.read(reinterpret_cast<char*>(&size), 4)) return 0;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !f.read(fmt, 16)) return 0;
            std::memcpy(&byte_rate, fmt + 8, 4);
            // Skips what is left of a longer format chunk. RIFF pads chunks of odd size with one
            // byte, which size & 1 adds.
            f.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // 176400 bytes at 88200 bytes per second give 2 s.
            return byte_rate ? static_cast<float>(size) / static_cast<float>(byte_rate) : 0;
        } else {
            f.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}
}  // namespace

HeadlessAudio::HeadlessAudio(std::string audio_dir)
    : dir_(audio_dir.empty() ? generated_audio_dir() : std::move(audio_dir)) {}

int HeadlessAudio::create_player() {
    players_.push_back({});
    // The id is the index, and slots are never erased, so ids stay valid and are not reused.
    return static_cast<int>(players_.size() - 1);
}

void HeadlessAudio::destroy_player(int player) {
    if (player >= 0 && player < static_cast<int>(players_.size())) players_[static_cast<size_t>(player)] = {false};
}

void HeadlessAudio::play(int player, const std::string& clip, bool loop) {
    if (player < 0 || player >= static_cast<int>(players_.size())) return;
    Player& p = players_[static_cast<size_t>(player)];
    // Must come before the fields are overwritten: is_playing judges the previous clip, and one
    // that had already run out is not marked.
    if (is_playing(player) && p.history_index >= 0) history_[static_cast<size_t>(p.history_index)].cut_off = true;
    p.playing = true;
    p.loop = loop;
    p.ends_at = now_ + clip_length(clip);
    p.history_index = static_cast<int>(history_.size());
    history_.push_back({player, clip, now_});
}

void HeadlessAudio::stop(int player) {
    if (player < 0 || player >= static_cast<int>(players_.size())) return;
    Player& p = players_[static_cast<size_t>(player)];
    if (is_playing(player) && p.history_index >= 0) {
        history_[static_cast<size_t>(p.history_index)].cut_off = true;
        history_[static_cast<size_t>(p.history_index)].stopped = true;
    }
    p.playing = false;
}

bool HeadlessAudio::is_playing(int player) const {
    if (player < 0 || player >= static_cast<int>(players_.size())) return false;
    const Player& p = players_[static_cast<size_t>(player)];
    return p.alive && p.playing && (p.loop || now_ < p.ends_at);
}

float HeadlessAudio::clip_length(const std::string& clip) {
    for (const auto& [name, len] : lengths_)
        if (name == clip) return len;
    float len = wav_length(dir_ + "/" + clip);
    // The 1 s fallback is remembered as well, so a missing file is tried only once.
    if (len <= 0) len = 1;
    lengths_.emplace_back(clip, len);
    return len;
}

void HeadlessAudio::set_clip_length(const std::string& clip, float seconds) {
    for (auto& [name, len] : lengths_)
        if (name == clip) {
            // Takes precedence over the file, but a clip already playing keeps the end time it was
            // given.
            len = seconds;
            return;
        }
    lengths_.emplace_back(clip, seconds);
}

void HeadlessAudio::advance(float unscaled_seconds) { now_ += unscaled_seconds; }

}  // namespace pd
