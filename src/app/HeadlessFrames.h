#pragma once
// The frame lengths a headless run is fed: 1/N s each, or, with jitter, uneven ones like a
// browser's: each frame 1/N s give or take up to the jitter, and now and then a long one of two to
// four frames, as when a page misses its refresh. The lengths come from the seed, but from a
// source of their own, so the game's random draws are the same with or without jitter.
#include <algorithm>
#include <cstdint>
#include <random>

class HeadlessFrames final {
public:
    /// How often a jittery frame is a long one (a browser tab at 60 fps shows one or two in a hundred).
    static constexpr int kLongFrameOneIn = 50;

    HeadlessFrames(int rate, int jitter_ms, uint64_t seed)
        : frame_(1.0f / static_cast<float>(std::max(1, rate))),
          jitter_(static_cast<float>(std::max(0, jitter_ms)) / 1000.0f),
          engine_(seed ^ 0x9e3779b97f4a7c15ull) {}

    /// Seconds of the next frame.
    float next() {
        if (jitter_ <= 0) return frame_;
        if (std::uniform_int_distribution<int>(1, kLongFrameOneIn)(engine_) == 1)
            return frame_ * static_cast<float>(std::uniform_int_distribution<int>(2, 4)(engine_));
        const float d = frame_ + std::uniform_real_distribution<float>(-jitter_, jitter_)(engine_);
        return std::max(0.001f, d);
    }

private:
    float frame_;
    float jitter_;
    std::mt19937_64 engine_;
};
