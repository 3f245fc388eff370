#pragma once
// The one seedable random source of the game.
#include <cstdint>
#include <random>

namespace pd {

class Random final {
public:
    explicit Random(uint64_t seed = 12345) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }
    /// A whole number from a up to but not including b (a when b <= a).
    int range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(engine_);
    }
    /// A real number from a to b, both ends possible.
    float range(float a, float b) {
        if (b <= a) return a;
        // a grid of 65537 points that includes both ends exactly (the hawk waits 2 to 4 s, either end possible)
        const uint32_t n = std::uniform_int_distribution<uint32_t>(0, 1u << 16)(engine_);
        return a + (b - a) * (static_cast<float>(n) / static_cast<float>(1u << 16));
    }
    std::mt19937_64& engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

}  // namespace pd
