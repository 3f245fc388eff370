#include "platform/Audio.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/World.h"

namespace pd {

namespace {
namespace fs = std::filesystem;

/// The folder of the running executable, or "" when the system does not tell (the page).
const fs::path& executable_dir() {
    static const fs::path dir = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? fs::path() : exe.parent_path();
    }();
    return dir;
}

/// The installed tree's root (the folder holding bin/ and share/), or "" when not installed.
const fs::path& installed_prefix() {
    static const fs::path prefix = [] {
        const fs::path& bin = executable_dir();
        if (bin.empty()) return fs::path();
        std::error_code ec;
        const fs::path root = bin.parent_path();
        return fs::is_regular_file(root / "share/pawdash/data/game.json", ec) ? root : fs::path();
    }();
    return prefix;
}

const char* env_value(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}
}  // namespace

std::string installed_data_dir() {
    const fs::path& root = installed_prefix();
    return root.empty() ? std::string() : (root / "share/pawdash").string();
}

std::string generated_audio_dir() {
    if (const char* env = env_value("PAWDASH_GENERATED_DIR")) return std::string(env) + "/audio";
    if (const std::string dir = installed_data_dir(); !dir.empty()) return dir + "/audio";
#ifdef PAWDASH_GENERATED_DIR
    return std::string(PAWDASH_GENERATED_DIR) + "/audio";
#else
    return "generated/audio";
#endif
}

std::string assets_dir() {
    if (const char* env = env_value("PAWDASH_ASSETS_DIR")) return env;
    if (const std::string dir = installed_data_dir(); !dir.empty()) return dir;
#ifdef PAWDASH_ASSETS_DIR
    return PAWDASH_ASSETS_DIR;
#else
    return "assets";
#endif
}

std::string notices_file() {
    if (const char* env = env_value("PAWDASH_NOTICES")) return env;
    if (const fs::path& root = installed_prefix(); !root.empty()) return (root / "share/doc/pawdash/NOTICES").string();
#ifdef PAWDASH_NOTICES_FILE
    return PAWDASH_NOTICES_FILE;
#else
    return "NOTICES";
#endif
}

namespace {
/// Seconds of a PCM WAV file from its header, or 0 when it cannot be read.
float wav_length(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return 0;
    char riff[12];
    if (!f.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return 0;
    uint32_t byte_rate = 0;
    for (int guard = 0; guard < 64; ++guard) {
        char id[4];
        uint32_t size = 0;
        if (!f.read(id, 4) || !f.read(reinterpret_cast<char*>(&size), 4)) return 0;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !f.read(fmt, 16)) return 0;
            std::memcpy(&byte_rate, fmt + 8, 4);
            f.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            return byte_rate ? static_cast<float>(size) / static_cast<float>(byte_rate) : 0;
        } else {
            f.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}
}  // namespace

// ---- headless --------------------------------------------------------------------------

HeadlessAudio::HeadlessAudio(std::string audio_dir)
    : dir_(audio_dir.empty() ? generated_audio_dir() : std::move(audio_dir)) {}

int HeadlessAudio::create_player() {
    players_.push_back({});
    return static_cast<int>(players_.size() - 1);
}

void HeadlessAudio::destroy_player(int player) {
    if (player >= 0 && player < static_cast<int>(players_.size())) players_[static_cast<size_t>(player)] = {false};
}

void HeadlessAudio::play(int player, const std::string& clip, bool loop) {
    if (player < 0 || player >= static_cast<int>(players_.size())) return;
    Player& p = players_[static_cast<size_t>(player)];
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
    if (len <= 0) len = 1;
    lengths_.emplace_back(clip, len);
    return len;
}

void HeadlessAudio::set_clip_length(const std::string& clip, float seconds) {
    for (auto& [name, len] : lengths_)
        if (name == clip) {
            len = seconds;
            return;
        }
    lengths_.emplace_back(clip, seconds);
}

void HeadlessAudio::advance(float unscaled_seconds) { now_ += unscaled_seconds; }

// ---- players ---------------------------------------------------------------------------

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
