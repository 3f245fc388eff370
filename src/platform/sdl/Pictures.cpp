#include "platform/sdl/Pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

#include "platform/Log.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pd::sdl {

namespace {

/// The largest texture side the renderer takes (SDL's software renderer has no limit of its own).
/// A picture larger than it is made as a grid of textures, never capped and scaled on every frame:
/// a picture wider than 4096 px at 1440p copied 1:1 costs a fraction of that.
std::atomic<int> g_max_side{4096};
std::atomic<int> g_max_side_cap{0};
/// The largest side a picture is made at, whatever the renderer takes.
constexpr int kMaxPictureSide = 16384;
// a size not drawn for this long goes once a newer size of the same picture exists (a zoom
// leaves a trail of sizes behind it)
constexpr double kStaleSeconds = 0.25;
// a picture's only texture is kept much longer, so going back to a popup does not re-rasterise
constexpr double kIdleSeconds = 60.0;
// what a new scene has not drawn this long after it began belonged to the last one
constexpr double kSceneSeconds = 1.0;

// the picture a texture is of: parts of one picture are sizes of it
std::string group(const std::string& name) { return name.substr(0, name.find('|')); }

double clock_now() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

bool ends_with(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}
}  // namespace

PixelBands pixel_bands(SDL_Surface* s) {
    if (!s || s->format->BytesPerPixel != 4 || s->format->Amask == 0 || s->w < 1 || s->h < 1) return nullptr;
    if (SDL_LockSurface(s) != 0) return nullptr;
    // bands low enough to follow an outline, spans wide enough that a copy is worth its call
    constexpr int kBandRows = 32;
    constexpr int kMinSpan = 64;
    const uint32_t amask = s->format->Amask;
    auto map = std::make_shared<PixelMap>();
    std::vector<uint8_t> any(static_cast<size_t>(s->w)), all(static_cast<size_t>(s->w));
    for (int y0 = 0; y0 < s->h; y0 += kBandRows) {
        PixelBand b;
        b.y = y0;
        b.h = std::min(kBandRows, s->h - y0);
        b.first = map->spans.size();
        std::fill(any.begin(), any.end(), 0);
        std::fill(all.begin(), all.end(), 1);
        for (int y = y0; y < y0 + b.h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                const uint32_t a = row[x] & amask;
                any[static_cast<size_t>(x)] |= a != 0;
                all[static_cast<size_t>(x)] &= a == amask;
            }
        }
        auto kind_at = [&](int x) {
            const size_t i = static_cast<size_t>(x);
            return all[i] ? PixelSpan::Solid : any[i] ? PixelSpan::Mixed : PixelSpan::Empty;
        };
        // runs of one kind; a run too short to be worth a copy of its own joins a mixed one
        std::vector<PixelSpan> runs;
        for (int x = 0; x < s->w;) {
            const PixelSpan::Kind k = kind_at(x);
            int e = x + 1;
            while (e < s->w && kind_at(e) == k) ++e;
            runs.push_back({x, e, k});
            x = e;
        }
        for (PixelSpan& r : runs)
            if (r.kind != PixelSpan::Mixed && r.x1 - r.x0 < kMinSpan && runs.size() > 1) r.kind = PixelSpan::Mixed;
        for (const PixelSpan& r : runs) {
            if (!map->spans.empty() && map->spans.size() > b.first && map->spans.back().kind == r.kind &&
                map->spans.back().x1 == r.x0)
                map->spans.back().x1 = r.x1;
            else
                map->spans.push_back(r);
        }
        b.count = map->spans.size() - b.first;
        map->bands.push_back(b);
    }
    SDL_UnlockSurface(s);
    return map;
}

PixelBands slice_bands(const PixelMap& map, int x, int y, int w, int h) {
    // (what holds for every row and column of a band holds for any of its parts)
    auto out = std::make_shared<PixelMap>();
    for (const PixelBand& b : map.bands) {
        const int y0 = std::max(b.y, y), y1 = std::min(b.y + b.h, y + h);
        if (y1 <= y0) continue;
        PixelBand part{y0 - y, y1 - y0, out->spans.size(), 0};
        for (size_t i = b.first; i < b.first + b.count; ++i) {
            const PixelSpan& sp = map.spans[i];
            const int x0 = std::max(sp.x0, x), x1 = std::min(sp.x1, x + w);
            if (x1 > x0) out->spans.push_back({x0 - x, x1 - x, sp.kind});
        }
        part.count = out->spans.size() - part.first;
        out->bands.push_back(part);
    }
    return out;
}

std::vector<std::array<int, 4>> tile_grid(int w, int h, int limit) {
    if (w <= limit && h <= limit) return {{0, 0, w, h}};
    // even parts, each with a pixel of room on both sides for its neighbours' edge
    const int room = std::max(1, limit - 2);
    const int cols = (w + room - 1) / room, rows = (h + room - 1) / room;
    std::vector<std::array<int, 4>> out;
    for (int r = 0; r < rows; ++r) {
        const int y0 = static_cast<int>(static_cast<long long>(h) * r / rows);
        const int y1 = static_cast<int>(static_cast<long long>(h) * (r + 1) / rows);
        for (int c = 0; c < cols; ++c) {
            const int x0 = static_cast<int>(static_cast<long long>(w) * c / cols);
            const int x1 = static_cast<int>(static_cast<long long>(w) * (c + 1) / cols);
            out.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    return out;
}

PictureCache::PictureCache(SDL_Renderer* renderer, std::string art_dir)
    : renderer_(renderer), dir_(std::move(art_dir)) {
#ifdef __EMSCRIPTEN__
    synchronous_ = true;  // no worker threads in the browser build
#endif
}

PictureCache::~PictureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
    clear();
}

void PictureCache::set_max_side(int pixels) {
    const int cap = g_max_side_cap.load();
    g_max_side.store(std::clamp(cap > 0 ? std::min(pixels, cap) : pixels, 256, 16384));
}

void PictureCache::cap_max_side(int pixels) {
    g_max_side_cap.store(std::max(0, pixels));
    if (pixels > 0) set_max_side(g_max_side.load());
}

int PictureCache::max_side() { return g_max_side.load(); }

int PictureCache::quantise(float n, bool exact) {
    if (!(n > 0)) return 1;
    const int max_side = kMaxPictureSide;
    const int v = static_cast<int>(std::ceil(std::min(n, static_cast<float>(max_side)) - 0.01f));
    if (exact) return std::max(1, v);
    // 8 px steps up to 64 px, then about an eighth of the size
    int step = 8;
    while (step * 8 < v) step *= 2;
    return std::min(max_side, (v + step - 1) / step * step);
}

std::pair<int, int> PictureCache::declared_svg_size(const std::string& svg) {
    const size_t open = svg.find("<svg");
    if (open == std::string::npos) return {0, 0};
    const size_t close = svg.find('>', open);
    if (close == std::string::npos) return {0, 0};
    const std::string_view tag(svg.data() + open, close - open);
    // a plain number of pixels (or "px"); anything else (%, mm, none) is left to the rasteriser
    auto attribute = [&](std::string_view name) -> float {
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            size_t i = at + name.size();
            if (i + 1 >= tag.size() || tag[i] != '=' || (tag[i + 1] != '"' && tag[i + 1] != '\'')) continue;
            const char quote = tag[i + 1];
            const size_t end = tag.find(quote, i + 2);
            if (end == std::string_view::npos) return 0;
            std::string value(tag.substr(i + 2, end - i - 2));
            if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
            if (value.empty() || value.find_first_not_of("0123456789.") != std::string::npos) return 0;
            return std::strtof(value.c_str(), nullptr);
        }
        return 0;
    };
    const float w = attribute("width"), h = attribute("height");
    if (!(w > 0) || !(h > 0)) return {0, 0};
    // as the rasteriser sizes a picture drawn at its own size
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

PictureCache::Source& PictureCache::source(const std::string& path) {
    Source& s = sources_[path];
    if (s.loaded) return s;
    s.loaded = true;
    const std::string file = dir_ + "/" + path;
    if (path.empty()) return s;
    s.svg = ends_with(path, ".svg");
    if (s.svg) {
        std::ifstream f(file, std::ios::binary);
        if (!f) {
            log::warning("render: no picture " + file);
            return s;
        }
        std::ostringstream ss;
        ss << f.rdbuf();
        s.bytes = std::make_shared<const std::string>(ss.str());
        // the size the picture declares, read from its tag: rasterising it whole only to learn
        // its size cost a start tens of milliseconds
        if (const auto [dw, dh] = declared_svg_size(*s.bytes); dw > 0 && dh > 0) {
            s.native_w = dw;
            s.native_h = dh;
            s.ok = true;
            return s;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(s.bytes->data(), static_cast<int>(s.bytes->size()));
        SDL_Surface* native = rw ? IMG_LoadSizedSVG_RW(rw, 0, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!native) {
            log::warning("render: cannot read picture " + file + ": " + IMG_GetError());
            return s;
        }
        s.native_w = native->w;
        s.native_h = native->h;
        SDL_FreeSurface(native);
        s.ok = s.native_w > 0 && s.native_h > 0;
        return s;
    }
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        log::warning("render: no picture " + file + ": " + IMG_GetError());
        return s;
    }
    s.native_w = surface->w;
    s.native_h = surface->h;
    s.png_bands = pixel_bands(surface);
    s.png = upload(surface, s.png_bands, s.png_tiles);
    SDL_FreeSurface(surface);
    s.ok = s.png != nullptr;
    return s;
}

std::pair<int, int> PictureCache::native_size(const std::string& path) {
    const Source& s = source(path);
    return s.ok ? std::make_pair(s.native_w, s.native_h) : std::make_pair(0, 0);
}

SDL_Texture* PictureCache::upload(SDL_Surface* s, const PixelBands& bands, PictureTiles& tiles) {
    tiles = nullptr;
    auto texture = [this](SDL_Surface* from) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, from);
        if (!t) {
            log::warning(std::string("render: cannot make a texture: ") + SDL_GetError());
            return t;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    const int limit = g_max_side.load(std::memory_order_relaxed);
    if (s->w <= limit && s->h <= limit) {
        bool spent = false;
        SDL_Texture* t = large_texture(s, spent);
        if (!t && spent) log::warning(std::string("render: cannot make a texture: ") + SDL_GetError());
        if (!t && !spent) t = texture(s);
        if (t) ++created_;
        return t;
    }
    // larger than a texture may be: a grid of textures, each made from its part of the surface in place
    SDL_Surface* whole = s;
    if (s->format->BytesPerPixel != 4) whole = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!whole || SDL_LockSurface(whole) != 0) {
        log::warning(std::string("render: cannot cut a picture into tiles: ") + SDL_GetError());
        if (whole && whole != s) SDL_FreeSurface(whole);
        return nullptr;
    }
    auto grid = std::make_shared<std::vector<PictureTile>>();
    bool ok = true;
    for (const auto& [x, y, w, h] : tile_grid(whole->w, whole->h, limit)) {
        PictureTile t;
        t.x = x;
        t.y = y;
        t.w = w;
        t.h = h;
        const int x0 = std::max(0, x - 1), y0 = std::max(0, y - 1);
        const int x1 = std::min(whole->w, x + w + 1), y1 = std::min(whole->h, y + h + 1);
        t.in_x = x - x0;
        t.in_y = y - y0;
        t.tex_w = x1 - x0;
        t.tex_h = y1 - y0;
        SDL_Surface* part =
            SDL_CreateRGBSurfaceWithFormatFrom(static_cast<uint8_t*>(whole->pixels) + y0 * whole->pitch + x0 * 4,
                                               t.tex_w, t.tex_h, 32, whole->pitch, whole->format->format);
        t.texture = part ? texture(part) : nullptr;
        if (part) SDL_FreeSurface(part);
        if (!t.texture) {
            ok = false;
            break;
        }
        if (bands) t.bands = slice_bands(*bands, x0, y0, t.tex_w, t.tex_h);
        grid->push_back(std::move(t));
    }
    SDL_UnlockSurface(whole);
    if (whole != s) SDL_FreeSurface(whole);
    if (!ok) {
        for (const PictureTile& t : *grid) SDL_DestroyTexture(t.texture);
        return nullptr;
    }
    ++created_;
    tiles = grid;
    return grid->front().texture;
}

SDL_Texture* PictureCache::large_texture(SDL_Surface* s, bool& spent) {
    spent = false;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // A large picture's pixels go to the driver a band of rows at a time, and each band's memory
    // goes back to the system once copied (the surface is freed right after, unread): the
    // picture's pixels and its texture are never both held whole, a new size of a wide layer
    // costs its size once, not twice.
    constexpr size_t kLarge = 1 << 20;
    const size_t bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    if (bytes < kLarge || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4) return nullptr;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 ||
        std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, s->format->format) ==
            info.texture_formats + info.num_texture_formats)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, s->format->format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (!t) return nullptr;
    const long page_size = sysconf(_SC_PAGESIZE);
    const uintptr_t page = page_size > 0 ? static_cast<uintptr_t>(page_size) : 4096;
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    const uintptr_t first_page = (reinterpret_cast<uintptr_t>(pixels) + page - 1) / page * page;
    uintptr_t released = first_page;
    constexpr int kRows = 64;
    for (int y = 0; y < s->h; y += kRows) {
        const SDL_Rect band{0, y, s->w, std::min(kRows, s->h - y)};
        if (SDL_UpdateTexture(t, &band, pixels + static_cast<size_t>(y) * s->pitch, s->pitch) != 0) {
            SDL_DestroyTexture(t);
            spent = released > first_page;
            return nullptr;
        }
        const uintptr_t done =
            (reinterpret_cast<uintptr_t>(pixels) + static_cast<size_t>(band.y + band.h) * s->pitch) / page * page;
        if (done > released && y + kRows < s->h) {
            madvise(reinterpret_cast<void*>(released), done - released, MADV_DONTNEED);
            released = done;
        }
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
#else
    (void)s;
    spent = false;
    return nullptr;
#endif
}

void PictureCache::destroy(SDL_Texture* texture, const PictureTiles& tiles) {
    if (!tiles) {
        if (texture) SDL_DestroyTexture(texture);
        return;
    }
    for (const PictureTile& t : *tiles) SDL_DestroyTexture(t.texture);
}

Picture PictureCache::picture(const Entry& e, const Source& src) {
    return {e.texture, e.w, e.h, src.native_w, src.native_h, e.bands, e.crop_x, e.crop_y, e.full_w, e.full_h, e.tiles};
}

size_t PictureCache::texture_bytes() const {
    auto bytes = [](SDL_Texture* t, const PictureTiles& tiles, int w, int h) -> size_t {
        if (!tiles) return t ? static_cast<size_t>(w) * static_cast<size_t>(h) * 4 : 0;
        size_t n = 0;
        for (const PictureTile& tile : *tiles)
            n += static_cast<size_t>(tile.tex_w) * static_cast<size_t>(tile.tex_h) * 4;
        return n;
    };
    size_t n = 0;
    for (const auto& [key, e] : entries_) n += bytes(e.texture, e.tiles, e.w, e.h);
    for (const auto& [path, s] : sources_) n += bytes(s.png, s.png_tiles, s.native_w, s.native_h);
    return n;
}

namespace {
/// Anti-aliasing leaves the outermost pixels of an edge-to-edge picture a little see-through,
/// which shows as a thin seam between tiles: give them the solid pixel next to them.
void solidify_edges(SDL_Surface* s) {
    if (s->w < 3 || s->h < 3 || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return;
    const uint32_t amask = s->format->Amask;
    auto px = [&](int x, int y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
    };
    auto fix = [&](int x, int y, int ix, int iy) {
        const uint32_t inner = px(ix, iy);
        if ((inner & amask) == amask && (px(x, y) & amask) != amask) px(x, y) = inner;
    };
    for (int y = 0; y < s->h; ++y) {
        fix(0, y, 1, y);
        fix(s->w - 1, y, s->w - 2, y);
    }
    for (int x = 0; x < s->w; ++x) {
        fix(x, 0, x, 1);
        fix(x, s->h - 1, x, s->h - 2);
    }
    SDL_UnlockSurface(s);
}
}  // namespace

namespace {

/// The picture's root <svg ...> tag with its size and view box set to show only a part of it:
/// rasterised at its own size, that part comes out exactly as in the whole picture. Empty when the
/// text has no root tag. `stretch`: the part fills w x h even out of its proportions.
std::string svg_part(const std::string& svg, int native_w, int native_h, int full_w, int full_h, int x, int y, int w,
                     int h, bool stretch = false) {
    const size_t open = svg.find("<svg");
    if (open == std::string::npos) return {};
    const size_t close = svg.find('>', open);
    if (close == std::string::npos) return {};
    std::string tag = svg.substr(open, close - open);
    float vb[4] = {0, 0, static_cast<float>(native_w), static_cast<float>(native_h)};
    auto take = [&tag](const char* name) {
        const std::string key = std::string(" ") + name + "=\"";
        const size_t at = tag.find(key);
        if (at == std::string::npos) return std::string();
        const size_t end = tag.find('"', at + key.size());
        if (end == std::string::npos) return std::string();
        std::string value = tag.substr(at + key.size(), end - at - key.size());
        tag.erase(at, end + 1 - at);
        return value;
    };
    const std::string box = take("viewBox");
    take("width");
    take("height");
    take("preserveAspectRatio");
    if (!box.empty()) {
        std::string b = box;
        for (char& ch : b)
            if (ch == ',') ch = ' ';
        std::istringstream in(b);
        float v[4];
        if (in >> v[0] >> v[1] >> v[2] >> v[3] && v[2] > 0 && v[3] > 0)
            for (int i = 0; i < 4; ++i) vb[i] = v[i];
    }
    const float kx = vb[2] / static_cast<float>(full_w), ky = vb[3] / static_cast<float>(full_h);
    char attrs[256];
    std::snprintf(attrs, sizeof attrs, " width=\"%d\" height=\"%d\" viewBox=\"%.4f %.4f %.4f %.4f\"%s", w, h,
                  static_cast<double>(vb[0] + static_cast<float>(x) * kx),
                  static_cast<double>(vb[1] + static_cast<float>(y) * ky),
                  static_cast<double>(static_cast<float>(w) * kx), static_cast<double>(static_cast<float>(h) * ky),
                  stretch ? " preserveAspectRatio=\"none\"" : "");
    return svg.substr(0, open) + tag + attrs + svg.substr(close);
}

}  // namespace

SDL_Surface* PictureCache::rasterise(const std::string& bytes, int w, int h, int native_w, int native_h, bool tiled) {
    SDL_Surface* s = rasterise_exact(bytes, w, h, native_w, native_h);
    if (s && tiled) solidify_edges(s);
    return s;
}

SDL_Surface* PictureCache::rasterise_exact(const std::string& bytes, int w, int h, int native_w, int native_h) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // nanosvg keeps the proportions and fits the box: ask for the box the picture covers, then
    // stretch the result to the exact size so that drawing copies it without scaling
    const float k = std::max(static_cast<float>(w) / static_cast<float>(native_w),
                             static_cast<float>(h) / static_cast<float>(native_h));
    const int max_side = kMaxPictureSide;
    const int cw = std::min(max_side, static_cast<int>(std::ceil(static_cast<float>(native_w) * k - 0.01f)));
    const int ch = std::min(max_side, static_cast<int>(std::ceil(static_cast<float>(native_h) * k - 0.01f)));
    if (cw != w || ch != h) {
        // out of its proportions: the picture is stretched as it is rasterised, straight at the
        // size it is drawn at, never as a larger copy stretched afterwards (a second full-size copy)
        SDL_RWclose(rw);
        const std::string stretched = svg_part(bytes, native_w, native_h, w, h, 0, 0, w, h, true);
        if (!stretched.empty()) {
            rw = SDL_RWFromConstMem(stretched.data(), static_cast<int>(stretched.size()));
            SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (s && s->w == w && s->h == h) return s;
            if (s) SDL_FreeSurface(s);
        }
        rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) return nullptr;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, std::max(1, cw), std::max(1, ch));
    SDL_RWclose(rw);
    if (!s || (s->w == w && s->h == h)) return s;
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format);
    if (!exact) return s;
    if (SDL_SoftStretchLinear(s, nullptr, exact, nullptr) != 0) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(s, nullptr, exact, nullptr);
    }
    SDL_FreeSurface(s);
    return exact;
}

Picture PictureCache::get(const std::string& path, float w, float h, bool tiled) {
    Source& src = source(path);
    if (!src.ok) return {};
    if (src.png) {
        return {src.png, src.native_w, src.native_h, src.native_w, src.native_h, src.png_bands, 0, 0, 0,
                0,       src.png_tiles};
    }

    // a stretched picture is stretched once, when rasterised, so drawing copies it about 1:1
    // (while the camera zooms, sizes go in steps: not a new exact one on every frame)
    const int qw = quantise(w, exact_ && !in_motion_);
    const int qh = quantise(h, exact_ && !in_motion_);
    const Key key{path, tiled ? -qw : qw, qh};
    if (recording_ && recorded_keys_.insert(key).second) recorded_.push_back({path, w, h, tiled});
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.last_used = it->second.last_asked = now_;
        it->second.old_scene = false;
        return picture(it->second, src);
    }
    if (probing_) return {};

    // the nearest size already made, to draw until the exact one is ready
    Entry* nearest = nullptr;
    for (auto e = entries_.lower_bound(Key{path, 0, 0}); e != entries_.end() && std::get<0>(e->first) == path; ++e)
        if ((std::get<1>(e->first) < 0) == tiled &&
            (!nearest || std::abs(e->second.w - qw) < std::abs(nearest->w - qw)))
            nearest = &e->second;

    if (!nearest || synchronous_) {
        SDL_Surface* s = rasterise(*src.bytes, qw, qh, src.native_w, src.native_h, tiled);
        if (!s) {
            log::warning("render: cannot rasterise " + path + ": " + IMG_GetError());
            src.ok = false;
            return {};
        }
        Entry e = make_entry(s, key);
        SDL_FreeSurface(s);
        if (!e.texture) return {};
        entries_[key] = e;
        most_held_ = std::max(most_held_, entries_.size());
        return picture(e, src);
    }

    nearest->last_used = now_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pending_.insert(key).second) {
            drop_queued_sizes(path, tiled);
            jobs_.push_back({path, std::get<1>(key), qh, src.native_w, src.native_h, tiled, src.bytes});
        }
    }
    start_worker();
    wake_.notify_one();
    return picture(*nearest, src);
}

bool PictureCache::part_of(const std::string& path, const Source& src, float w, float h, float vx, float vy, float vw,
                           float vh, Part& out) const {
    if (!src.ok || src.png || !src.svg || src.native_w <= 0 || src.native_h <= 0) return false;
    // the whole is never made, so no steps and no largest side: the part is the screen's size at most
    const int qw = std::max(1, static_cast<int>(std::ceil(w - 0.01f))),
              qh = std::max(1, static_cast<int>(std::ceil(h - 0.01f)));
    // one scale for both sides: a picture drawn out of its proportions is made whole
    const float aspect = static_cast<float>(qw) / static_cast<float>(qh);
    const float native = static_cast<float>(src.native_w) / static_cast<float>(src.native_h);
    if (std::fabs(aspect / native - 1) > 0.01f) return false;
    const float kx = static_cast<float>(qw) / w, ky = static_cast<float>(qh) / h;
    // a hundredth of a pixel either way is rounding in where the camera is, not a move: it must
    // not make a new part of a picture the size of the screen
    constexpr float kSlack = 0.01f;
    const int x0 = std::clamp(static_cast<int>(std::floor(vx * kx + kSlack)), 0, qw);
    const int x1 = std::clamp(static_cast<int>(std::ceil((vx + vw) * kx - kSlack)), 0, qw);
    const int y0 = std::clamp(static_cast<int>(std::floor(vy * ky + kSlack)), 0, qh);
    const int y1 = std::clamp(static_cast<int>(std::ceil((vy + vh) * ky - kSlack)), 0, qh);
    if (x1 <= x0 || y1 <= y0 || (x1 - x0 == qw && y1 - y0 == qh)) return false;
    char name[64];
    std::snprintf(name, sizeof name, "|%dx%d+%d+%d", qw, qh, x0, y0);
    out.key = Key{path + name, x1 - x0, y1 - y0};
    out.x = x0;
    out.y = y0;
    out.full_w = qw;
    out.full_h = qh;
    return true;
}

PictureCache::Entry PictureCache::make_entry(SDL_Surface* s, const Key& key, PixelBands bands) {
    Entry e;
    e.bands = bands ? std::move(bands) : pixel_bands(s);
    e.texture = upload(s, e.bands, e.tiles);
    e.w = s->w;
    e.h = s->h;
    e.last_used = e.last_asked = now_;
    // a part's place in the whole is in its name
    const std::string& name = std::get<0>(key);
    const size_t bar = name.rfind('|');
    if (bar != std::string::npos)
        std::sscanf(name.c_str() + bar + 1, "%dx%d+%d+%d", &e.full_w, &e.full_h, &e.crop_x, &e.crop_y);
    return e;
}

Picture PictureCache::get_part(const std::string& path, float x, float y, float w, float h, float screen_w,
                               float screen_h) {
    const float vx0 = std::max(0.0f, x), vy0 = std::max(0.0f, y);
    const float vx1 = std::min(screen_w, x + w), vy1 = std::min(screen_h, y + h);
    if (vx1 <= vx0 || vy1 <= vy0) return {};
    const float vx = vx0 - x, vy = vy0 - y, vw = vx1 - vx0, vh = vy1 - vy0;
    Source& src = source(path);
    Part part;
    if (!part_of(path, src, w, h, vx, vy, vw, vh, part)) return get(path, w, h);
    if (recording_ && recorded_keys_.insert(part.key).second) {
        PictureRequest r{path, w, h, false, true, x - screen_w / 2, y - screen_h / 2};
        recorded_.push_back(r);
    }
    auto picture = [&](Entry& e) {
        e.last_used = now_;
        e.old_scene = false;
        return PictureCache::picture(e, src);
    };
    auto it = entries_.find(part.key);
    if (it != entries_.end()) {
        it->second.last_asked = now_;
        return picture(it->second);
    }
    // the whole picture at this size is there already (a layer that scrolled, or the last scene's):
    // a part of it would only hold its pixels twice
    if (entries_.count(Key{path, quantise(w, exact_), quantise(h, exact_)})) return get(path, w, h);
    if (probing_) return {};
    // another part of it (the camera zoomed), to draw until this one is made
    const std::string prefix = path + "|";
    Entry* nearest = nullptr;
    for (auto e = entries_.lower_bound(Key{prefix, 0, 0});
         e != entries_.end() && std::get<0>(e->first).compare(0, prefix.size(), prefix) == 0; ++e)
        if (!nearest || std::abs(e->second.full_w - part.full_w) < std::abs(nearest->full_w - part.full_w))
            nearest = &e->second;
    const std::string bytes = svg_part(*src.bytes, src.native_w, src.native_h, part.full_w, part.full_h, part.x, part.y,
                                       std::get<1>(part.key), std::get<2>(part.key));
    if (bytes.empty()) return get(path, w, h);
    const int pw = std::get<1>(part.key), ph = std::get<2>(part.key);
    // while the camera zooms the part drawn last stands in: a new one waits until the zoom ends
    if (in_motion_ && nearest && !synchronous_) return picture(*nearest);
    if (!nearest || synchronous_) {
        SDL_Surface* s = rasterise(bytes, pw, ph, pw, ph, false);
        if (!s) return get(path, w, h);
        Entry e = make_entry(s, part.key);
        SDL_FreeSurface(s);
        if (!e.texture) return {};
        Entry& kept = entries_[part.key] = e;
        most_held_ = std::max(most_held_, entries_.size());
        return picture(kept);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pending_.insert(part.key).second) {
            drop_queued_sizes(prefix, false);
            jobs_.push_back({std::get<0>(part.key), pw, ph, pw, ph, false, std::make_shared<const std::string>(bytes)});
        }
    }
    start_worker();
    wake_.notify_one();
    return picture(*nearest);
}

void PictureCache::prefetch(const std::string& path, float w, float h) {
    // (a zoom would ask for a size on every frame that it passes by)
    if (synchronous_ || probing_ || in_motion_) return;
    Source& src = source(path);
    if (!src.ok || src.png) return;
    const Key key{path, quantise(w, exact_), quantise(h, exact_)};
    if (entries_.count(key)) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!pending_.insert(key).second) return;
        jobs_.push_back({path, std::get<1>(key), std::get<2>(key), src.native_w, src.native_h, false, src.bytes});
    }
    start_worker();
    wake_.notify_one();
}

void PictureCache::drop_queued_sizes(const std::string& path, bool tiled) {
    // a zoom asks for a new size every few frames: only the latest is worth making
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        const bool same = path.back() == '|' ? it->path.compare(0, path.size(), path) == 0 : it->path == path;
        if (same && it->tiled == tiled) {
            pending_.erase(Key{it->path, it->w, it->h});
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
}

void PictureCache::start_worker(size_t count) {
    while (workers_.size() < count) workers_.emplace_back([this] { worker_loop(); });
}

void PictureCache::preload(const std::vector<PictureRequest>& pictures, float screen_w, float screen_h) {
    std::vector<Job> jobs;
    for (const PictureRequest& p : pictures) {
        Source& src = source(p.path);
        if (!src.ok || src.png) continue;
        Part part;
        const float x = screen_w / 2 + p.left, y = screen_h / 2 + p.top;
        const float vx0 = std::max(0.0f, x), vy0 = std::max(0.0f, y);
        const float vx1 = std::min(screen_w, x + p.w), vy1 = std::min(screen_h, y + p.h);
        if (p.part && vx1 > vx0 && vy1 > vy0 &&
            part_of(p.path, src, p.w, p.h, vx0 - x, vy0 - y, vx1 - vx0, vy1 - vy0, part)) {
            if (claim(part.key)) continue;
            const int pw = std::get<1>(part.key), ph = std::get<2>(part.key);
            const std::string bytes =
                svg_part(*src.bytes, src.native_w, src.native_h, part.full_w, part.full_h, part.x, part.y, pw, ph);
            if (bytes.empty()) continue;
            Job j{std::get<0>(part.key), pw, ph, pw, ph, false, std::make_shared<const std::string>(bytes)};
            j.preload = true;
            jobs.push_back(std::move(j));
            continue;
        }
        const int qw = quantise(p.w, exact_), qh = quantise(p.h, exact_);
        const Key key{p.path, p.tiled ? -qw : qw, qh};
        if (claim(key)) continue;
        Job j{p.path, std::get<1>(key), qh, src.native_w, src.native_h, p.tiled, src.bytes};
        j.preload = true;
        jobs.push_back(std::move(j));
    }
    if (jobs.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Job& j : jobs) {
        if (!pending_.insert(Key{j.path, j.w, j.h}).second) continue;
        ++preloads_queued_;
        if (synchronous_)
            main_thread_jobs_.push_back(std::move(j));
        else
            jobs_.push_back(std::move(j));
    }
    if (synchronous_) return;
    // a few threads, leaving a core to the game
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    start_worker(std::min<size_t>(4, cores - 1));
    wake_.notify_all();
}

bool PictureCache::claim(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    // made already (the last scene drew it too): kept for the scene it is made ahead for
    if (it->second.old_scene) {
        it->second.old_scene = false;
        it->second.preloaded = true;
    }
    return true;
}

size_t PictureCache::job_pixels(const Job& j) { return static_cast<size_t>(std::abs(j.w)) * static_cast<size_t>(j.h); }

void PictureCache::set_in_flight_budget(size_t pixels) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        in_flight_budget_ = std::max<size_t>(1, pixels);
    }
    wake_.notify_all();
}

size_t PictureCache::most_in_flight() {
    std::lock_guard<std::mutex> lock(mutex_);
    return most_in_flight_;
}

size_t PictureCache::preloads_left() {
    std::lock_guard<std::mutex> lock(mutex_);
    return preloads_queued_;
}

void PictureCache::worker_loop() {
    for (;;) {
        Job job;
        size_t pixels = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // the pixels rasterised and not yet uploaded stay within the budget (one picture larger
            // than all of it goes alone): the splash's workers never hold several screens at once,
            // and once the pictures made ahead are done, a zoom's new sizes come one screen at a time
            auto startable = [this] {
                const size_t budget = preloads_queued_ > 0 ? in_flight_budget_ : in_flight_budget_ / 2;
                for (auto it = jobs_.begin(); it != jobs_.end(); ++it)
                    if (in_flight_ == 0 || in_flight_ + job_pixels(*it) <= budget) return it;
                return jobs_.end();
            };
            wake_.wait(lock, [&] { return stop_ || startable() != jobs_.end(); });
            if (stop_) return;
            const auto it = startable();
            job = std::move(*it);
            jobs_.erase(it);
            pixels = job_pixels(job);
            in_flight_ += pixels;
            most_in_flight_ = std::max(most_in_flight_, in_flight_);
        }
        SDL_Surface* s = rasterise(*job.bytes, std::abs(job.w), job.h, job.native_w, job.native_h, job.tiled);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) {
            if (s) SDL_FreeSurface(s);
            return;
        }
        PixelBands bands = pixel_bands(s);
        done_.push_back({std::move(job.path), job.w, job.h, s, std::move(bands), job.preload, pixels});
    }
}

void PictureCache::scene_changed() {
    scene_changed_at_ = now_;
    // What was made ahead belongs to the new scene: drawn, it stays, not drawn, it goes a second
    // from now. The last scene's pictures wait for the new scene's first look (release_old_scene):
    // what it draws at the same size stays (the run draws the lobby's sky, houses and hedges),
    // the rest goes before the new scene makes anything, so the two are never held together.
    for (auto& [key, e] : entries_) {
        if (e.preloaded) {
            e.preloaded = false;
            e.last_used = now_ - 1e-3;
        } else {
            e.old_scene = true;
            old_scene_ = true;
        }
    }
}

void PictureCache::release_old_scene() {
    old_scene_ = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.old_scene) {
            destroy(it->second.texture, it->second.tiles);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void PictureCache::end_frame(double now) {
    // (what a frame draws is stamped with the clock of the end of the drawn frame before it)
    frame_clock_[0] = frame_clock_[1];
    frame_clock_[1] = now_;
    take_finished(now);
    if (now_ < next_sweep_) return;
    sweep();
}

void PictureCache::take_finished(double now) {
    now_ = now;
    // without threads, preloads take a few milliseconds of each frame (of the machine's time)
    std::vector<Done> made;
    for (const double until = clock_now() + 0.006; !main_thread_jobs_.empty() && clock_now() < until;) {
        Job job = std::move(main_thread_jobs_.front());
        main_thread_jobs_.pop_front();
        SDL_Surface* s = rasterise(*job.bytes, std::abs(job.w), job.h, job.native_w, job.native_h, job.tiled);
        PixelBands bands = pixel_bands(s);
        made.push_back({std::move(job.path), job.w, job.h, s, std::move(bands), true});
    }
    std::vector<Done> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done.swap(done_);
        for (Done& d : made) done.push_back(std::move(d));
        for (const Done& d : done) {
            pending_.erase(Key{d.path, d.w, d.h});
            if (d.preload && preloads_queued_ > 0) --preloads_queued_;
        }
    }
    for (Done& d : done) {
        if (!d.surface) continue;
        if (entries_.count(Key{d.path, d.w, d.h})) {
            // made on the main thread meanwhile (a frame needed it before the worker was done)
            SDL_FreeSurface(d.surface);
            continue;
        }
        // (what is made ahead of a scene leaves nothing behind: it is kept at once)
        if (!d.preload && has_other_size(Key{d.path, d.w, d.h})) {
            new_sizes_.push_back(std::move(d));
            d.pixels = 0;  // counted in the budget until its texture is made
            continue;
        }
        keep_finished(d);
    }
    size_t uploaded = 0;
    for (const Done& d : done) uploaded += d.pixels;
    if (uploaded > 0) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            in_flight_ -= std::min(in_flight_, uploaded);
        }
        wake_.notify_all();
    }
}

void PictureCache::keep_finished(Done& d) {
    const Key key{d.path, d.w, d.h};
    Entry e = make_entry(d.surface, key, std::move(d.bands));
    e.preloaded = d.preload;
    SDL_FreeSurface(d.surface);
    d.surface = nullptr;
    if (e.texture) {
        entries_[key] = e;
        drop_left_behind(key);
    }
    most_held_ = std::max(most_held_, entries_.size());
}

void PictureCache::make_new_sizes() {
    if (new_sizes_.empty()) return;
    std::vector<Done> sizes;
    sizes.swap(new_sizes_);
    // the sizes left behind go first, and the driver is handed a draw that lets go of them
    bool dropped = false;
    for (const Done& d : sizes) dropped |= drop_left_behind(Key{d.path, d.w, d.h}, true);
    if (dropped) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderDrawPoint(renderer_, 0, 0);
        SDL_RenderFlush(renderer_);
    }
    size_t made = 0;
    for (Done& d : sizes) {
        made += d.pixels;
        if (entries_.count(Key{d.path, d.w, d.h})) {
            SDL_FreeSurface(d.surface);
            continue;
        }
        keep_finished(d);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        in_flight_ -= std::min(in_flight_, made);
    }
    wake_.notify_all();
}

bool PictureCache::has_other_size(const Key& key) const {
    const std::string picture = group(std::get<0>(key));
    const bool tiled = std::get<1>(key) < 0;
    for (auto it = entries_.lower_bound(Key{picture, std::numeric_limits<int>::min(), 0});
         it != entries_.end() && std::get<0>(it->first).compare(0, picture.size(), picture) == 0; ++it)
        if (it->first != key && group(std::get<0>(it->first)) == picture && (std::get<1>(it->first) < 0) == tiled)
            return true;
    return false;
}

bool PictureCache::drop_left_behind(const Key& made, bool recent) {
    // a zoom asks for a new size of a picture on almost every frame: the sizes it went past (not
    // asked for in this frame or the last, only drawn in the new one's place) go as soon as a newer
    // one is made, not a quarter second later, or a zooming stage 3 held a dozen 10 MB sizes of its
    // layer at once
    // (the parts of a picture, "path|...", are sizes of it too)
    const std::string picture = group(std::get<0>(made));
    const bool tiled = std::get<1>(made) < 0;
    bool dropped = false;
    for (auto it = entries_.lower_bound(Key{picture, std::numeric_limits<int>::min(), 0});
         it != entries_.end() && std::get<0>(it->first).compare(0, picture.size(), picture) == 0;) {
        const Entry& e = it->second;
        if (it->first != made && group(std::get<0>(it->first)) == picture && (std::get<1>(it->first) < 0) == tiled &&
            !e.preloaded && !e.old_scene && e.last_asked < frame_clock_[recent ? 1 : 0]) {
            destroy(e.texture, e.tiles);
            it = entries_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    return dropped;
}

void PictureCache::sweep() {
    next_sweep_ = now_ + 0.25;
    // drop what has not been drawn for a while
    const bool scene_over = scene_changed_at_ >= 0 && now_ - scene_changed_at_ > kSceneSeconds;
    const double scene_start = scene_changed_at_;
    if (scene_over) scene_changed_at_ = -1;
    std::map<std::string, double> newest;
    for (const auto& [key, e] : entries_) {
        double& n = newest[group(std::get<0>(key))];
        n = std::max(n, e.last_used);
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        const double age = now_ - it->second.last_used;
        const bool superseded = newest[group(std::get<0>(it->first))] > it->second.last_used;
        const bool old_scene = scene_over && it->second.last_used < scene_start;
        // what was made ahead waits for its scene, however long the splash (two sizes of one
        // picture made ahead would otherwise look like one superseding the other)
        if (!it->second.preloaded && ((superseded && age > kStaleSeconds) || age > kIdleSeconds || old_scene)) {
            destroy(it->second.texture, it->second.tiles);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

std::string PictureCache::held() const {
    std::string out;
    for (const auto& [key, e] : entries_)
        out += std::get<0>(key) + " " + std::to_string(std::get<1>(key)) + "x" + std::to_string(std::get<2>(key)) +
               (e.tiles ? " in " + std::to_string(e.tiles->size()) + " tiles\n" : "\n");
    return out;
}

void PictureCache::clear() {
    for (auto& [key, e] : entries_) destroy(e.texture, e.tiles);
    entries_.clear();
    for (Done& d : new_sizes_) SDL_FreeSurface(d.surface);
    new_sizes_.clear();
    for (auto& [path, s] : sources_)
        if (s.png) {
            destroy(s.png, s.png_tiles);
            s.png = nullptr;
            s.png_tiles = nullptr;
            s.loaded = false;
            s.ok = false;
        }
    std::lock_guard<std::mutex> lock(mutex_);
    for (Done& d : done_) {
        if (d.surface) SDL_FreeSurface(d.surface);
        in_flight_ -= std::min(in_flight_, d.pixels);
    }
    done_.clear();
    wake_.notify_all();
    pending_.clear();
}

}  // namespace pd::sdl
