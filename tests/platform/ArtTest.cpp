// Every picture under assets/art must rasterise with SDL_image's SVG loader (nanosvg) the way the game
// loads it, and the repeating pictures must join at their edges.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/Pictures.h"

namespace fs = std::filesystem;

namespace {

const fs::path kArtDir = fs::path(PAWDASH_ASSETS_DIR) / "art";

// Plain fills the game tints at run time: one colour on purpose.
const std::set<std::string> kOneColourOnPurpose = {"white.svg", "red_overlay.svg"};

constexpr int kMaxSide = 512;
constexpr int kSlopeRows = 2;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::vector<fs::path> allSvgs() {
    std::vector<fs::path> out;
    if (!fs::is_directory(kArtDir)) return out;
    for (const auto& e : fs::recursive_directory_iterator(kArtDir))
        if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The size the picture declares on its <svg> element, in px (0 when missing).
std::pair<int, int> declaredSize(const std::string& text) {
    std::smatch svg;
    if (!std::regex_search(text, svg, std::regex("<svg[^>]*>"))) return {0, 0};
    const std::string tag = svg.str();
    auto attr = [&](const char* name) {
        std::smatch m;
        if (std::regex_search(tag, m, std::regex(std::string("\\s") + name + "=\"([0-9.]+)")))
            return static_cast<int>(std::atof(m[1].str().c_str()) + 0.5);
        return 0;
    };
    return {attr("width"), attr("height")};
}

/// Rasterises like the game does, at the picture's own size capped to kMaxSide on the long side.
Surface rasterise(const fs::path& p, int w, int h) {
    if (w > kMaxSide || h > kMaxSide) {
        const double k = static_cast<double>(kMaxSide) / std::max(w, h);
        w = std::max(1, static_cast<int>(w * k));
        h = std::max(1, static_cast<int>(h * k));
    }
    SDL_RWops* rw = SDL_RWFromFile(p.string().c_str(), "rb");
    if (!rw) return nullptr;
    Surface raw(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

std::uint32_t pixel(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    std::uint32_t v;
    std::memcpy(&v, row + x * 4, 4);
    return v;
}

/// Colour premultiplied by alpha, so fully transparent pixels compare equal whatever their colour.
std::array<int, 4> premul(std::uint32_t v) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&v);  // RGBA32 is R,G,B,A in memory order
    const int a = b[3];
    return {b[0] * a / 255, b[1] * a / 255, b[2] * a / 255, a};
}

class ArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError(); }
};

TEST_F(ArtTest, EveryPictureRasterisesToAPicture) {
    const auto files = allSvgs();
    ASSERT_FALSE(files.empty()) << "no pictures under " << kArtDir;
    for (const auto& p : files) {
        SCOPED_TRACE(p.lexically_relative(kArtDir).string());
        const std::string text = readText(p);
        const auto [w, h] = declaredSize(text);
        ASSERT_GT(w, 0) << "the <svg> element needs a width in px";
        ASSERT_GT(h, 0) << "the <svg> element needs a height in px";
        const Surface s = rasterise(p, w, h);
        ASSERT_TRUE(s) << "load failed: " << IMG_GetError();
        ASSERT_GT(s->w, 0);
        ASSERT_GT(s->h, 0);
        SDL_LockSurface(s.get());
        bool anyVisible = false, twoColours = false;
        const std::uint32_t first = pixel(s.get(), 0, 0);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const std::uint32_t v = pixel(s.get(), x, y);
                anyVisible = anyVisible || premul(v)[3] != 0;
                twoColours = twoColours || v != first;
            }
        SDL_UnlockSurface(s.get());
        EXPECT_TRUE(anyVisible) << "rasterises fully transparent";
        if (kOneColourOnPurpose.count(p.filename().string()))
            EXPECT_FALSE(twoColours) << "a tint base must be one plain colour";
        else
            EXPECT_TRUE(twoColours) << "rasterises to one flat colour (unsupported SVG features?)";
    }
}

// Layers that scroll endlessly and ground tiles laid side by side: the first and last pixel
// columns must be neighbours in one picture, so they may differ only by anti-aliasing.
TEST_F(ArtTest, RepeatingPicturesJoinAtTheirEdges) {
    int checked = 0;
    for (const auto& p : allSvgs()) {
        const std::string stem = p.stem().string();
        if (stem != "far" && stem != "ground" && stem.rfind("layer", 0) != 0) continue;
        SCOPED_TRACE(p.lexically_relative(kArtDir).string());
        const auto [w, h] = declaredSize(readText(p));
        const Surface s = rasterise(p, w, h);
        ASSERT_TRUE(s) << IMG_GetError();
        SDL_LockSurface(s.get());
        long total = 0;
        int badRows = 0;
        for (int y = 0; y < s->h; ++y) {
            // A slanted edge (a hillside) crossing the seam moves by a pixel or two between the columns.
            const auto l = premul(pixel(s.get(), 0, y));
            int best = 1 << 30, bestWorst = 0;
            for (int dy = -kSlopeRows; dy <= kSlopeRows; ++dy) {
                const int ry = std::clamp(y + dy, 0, s->h - 1);
                const auto r = premul(pixel(s.get(), s->w - 1, ry));
                int sum = 0, worst = 0;
                for (int c = 0; c < 4; ++c) {
                    sum += std::abs(l[c] - r[c]);
                    worst = std::max(worst, std::abs(l[c] - r[c]));
                }
                if (sum < best) {
                    best = sum;
                    bestWorst = worst;
                }
            }
            total += best;
            if (bestWorst > 64) ++badRows;
        }
        SDL_UnlockSurface(s.get());
        const double meanDiff = static_cast<double>(total) / (4.0 * s->h);
        EXPECT_LE(meanDiff, 6.0) << "left and right edges differ: the repeat is broken";
        EXPECT_LE(badRows, s->h / 50) << "rows whose edge pixels clash: " << badRows;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no repeating pictures found";
}

// Frames of one animation are swapped in place, so they must share one box.
TEST_F(ArtTest, AnimationFramesShareOneBox) {
    const std::vector<std::pair<std::string, std::regex>> groups = {
        {"dogs", std::regex("(maltese|beagle)_.*")},
        {"mouse", std::regex("mouse_[0-9]+")},
        {"hawk", std::regex("hawk_.*")},
    };
    for (const auto& [name, pattern] : groups) {
        SCOPED_TRACE(name);
        std::map<std::pair<int, int>, std::vector<std::string>> sizes;
        for (const auto& p : allSvgs())
            if (std::regex_match(p.stem().string(), pattern))
                sizes[declaredSize(readText(p))].push_back(p.filename().string());
        ASSERT_FALSE(sizes.empty());
        if (sizes.size() != 1) {
            std::string list;
            for (const auto& [size, files] : sizes)
                for (const auto& f : files)
                    list += " " + f + "=" + std::to_string(size.first) + "x" + std::to_string(size.second);
            ADD_FAILURE() << "frames differ in size:" << list;
        }
    }
}

}  // namespace

namespace {

// The game reads a picture's own size from its tag rather than rasterising it whole at start:
// for every picture both must agree, or a picture would be drawn out of its proportions.
TEST(Art, TheSizeEachPictureDeclaresIsTheSizeTheRasteriserGivesIt) {
    const auto svgs = allSvgs();
    ASSERT_FALSE(svgs.empty());
    for (const fs::path& p : svgs) {
        const std::string text = readText(p);
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        Surface native(IMG_LoadSizedSVG_RW(rw, 0, 0));
        SDL_RWclose(rw);
        ASSERT_TRUE(native) << p;
        EXPECT_EQ(pd::sdl::PictureCache::declared_svg_size(text), std::make_pair(native->w, native->h)) << p;
    }
    // a size the tag does not give in plain pixels is left to the rasteriser
    for (const char* svg :
         {"<svg width=\"50%\" height=\"10\">", "<svg viewBox=\"0 0 10 10\">", "<svg width=\"10mm\" height=\"2\">"})
        EXPECT_EQ(pd::sdl::PictureCache::declared_svg_size(svg), std::make_pair(0, 0)) << svg;
    EXPECT_EQ(pd::sdl::PictureCache::declared_svg_size("<svg stroke-width=\"3\" width=\"12.5px\" height='7'>"),
              std::make_pair(13, 7));
}

}  // namespace
