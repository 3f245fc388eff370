/*
 * Turns text into SDL textures and keeps them while they are in use. A label or string is looked
 * up in its cache; on a miss its runs are cut into words, gathered into lines, given places and
 * painted on a surface that becomes the texture. Pieces and lines stay with the texture, so a
 * caret can be placed without a new layout. Both caches age by the counter that end_frame()
 * advances, so it has to be called once per frame.
 */
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/TextEffect.h"
#include "platform/ui/Graphic.h"

namespace pd::sdl {

namespace {
// The caches are looked through every 30 frames, so an idle entry goes 181 to 210 frames after its
// last use: one used in frame 0 survives the look at 180 and goes at 210.
constexpr uint64_t kLabelIdleFrames = 180;
constexpr int kMaxPx = 400;

bool file_exists(const std::string& path) { return static_cast<bool>(std::ifstream(path)); }

// Counts the bytes that do not continue a character (10xxxxxx in UTF-8): "é" is C3 A9 and counts
// as 1. Caret places and piece numbers are in this unit, not in bytes.
int code_points(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

/// Byte offset of code point `index`.
size_t byte_offset(const std::string& s, int index) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == index) return i;
            ++n;
        }
    }
    return s.size();
}

// A line break is left out because lay_out() handles it itself; other Unicode spaces count as
// parts of words, so no line breaks at them.
bool is_space(char c) { return c == ' ' || c == '\t'; }

bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

/// Where the word or the run of spaces starting at `i` ends (before a line break at the latest), so that
/// wrapping happens between words.
size_t token_end(const std::string& s, size_t i) {
    // Needs `i` inside the string and not on a line break, where it would return `i` itself and
    // the caller's loop would stand still. In "ab  cd", 0 gives 2 and 2 gives 4.
    const bool space = is_space(s[i]);
    size_t j = i;
    while (j < s.size() && s[j] != '\n' && is_space(s[j]) == space) ++j;
    return j;
}

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

uint32_t pack(Color c) {
    return (uint32_t(channel(c.r)) << 24) | (uint32_t(channel(c.g)) << 16) | (uint32_t(channel(c.b)) << 8) |
           channel(c.a);
}

/// Straight-alpha "over" of a glyph surface (any format) onto an ARGB8888 canvas at (x, y),
/// the glyph's alpha scaled by `alpha`.
void composite(SDL_Surface* canvas, SDL_Surface* glyph, int x, int y, float alpha) {
    SDL_Surface* src = glyph->format->format == SDL_PIXELFORMAT_ARGB8888
                           ? glyph
                           : SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return;
    const int a_mul = static_cast<int>(std::lround(clamp01(alpha) * 255.0f));
    for (int row = 0; row < src->h; ++row) {
        const int cy = y + row;
        if (cy < 0 || cy >= canvas->h) continue;
        const auto* sp = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + row * src->pitch);
        auto* dp = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas->pixels) + cy * canvas->pitch);
        for (int col = 0; col < src->w; ++col) {
            const int cx = x + col;
            if (cx < 0 || cx >= canvas->w) continue;
            const uint32_t s = sp[col];
            const int sa = static_cast<int>((s >> 24) * a_mul / 255);
            // Skipping clear pixels also keeps `oa` above 0 for the division in mix().
            if (sa == 0) continue;
            const uint32_t d = dp[cx];
            const int da = static_cast<int>(d >> 24);
            const int keep = da * (255 - sa) / 255;  // what shows of the canvas, times 255
            const int oa = sa + keep;
            // Colours are weighted by alpha, then divided by the sum, as the canvas holds straight
            // alpha. White at sa 128 over opaque black: keep = 127, oa = 255, each channel 255 *
            // 128 / 255 = 128. On an empty canvas keep is 0 and the glyph's colour stays as it is.
            auto mix = [&](int shift) {
                const int sc = static_cast<int>((s >> shift) & 0xFF), dc = static_cast<int>((d >> shift) & 0xFF);
                return static_cast<uint32_t>((sc * sa + dc * keep) / oa);
            };
            dp[cx] = (uint32_t(oa) << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
        }
    }
    if (src != glyph) SDL_FreeSurface(src);
}
}  // namespace

// ---- fonts ---------------------------------------------------------------------------------

std::vector<std::string> Fonts::search_dirs() {
    // The order is the priority: the first directory holding a face supplies it, so the
    // environment variable and the game's own assets come before the system's fonts.
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("PAWDASH_FONT_DIR"); env && *env) dirs.emplace_back(env);
    dirs.push_back(assets_dir() + "/fonts");
    dirs.emplace_back("/usr/share/fonts/truetype/nanum");
    dirs.emplace_back("/usr/share/fonts/nanum");
    dirs.emplace_back("/usr/local/share/fonts");
    dirs.emplace_back("/usr/share/fonts/truetype");
    dirs.emplace_back("/Library/Fonts");
    return dirs;
}

Fonts::Fonts() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::error(std::string("render: the font library did not start: ") + TTF_GetError());
        // With no font paths set, get() returns null from here on, and measuring, layout and
        // drawing give empty results.
        return;
    }
    for (const std::string& d : search_dirs()) {
        if (regular_.empty() && file_exists(d + "/NanumGothic.ttf")) regular_ = d + "/NanumGothic.ttf";
        if (bold_.empty() && file_exists(d + "/NanumGothicBold.ttf")) bold_ = d + "/NanumGothicBold.ttf";
    }
    // A bold file found alone serves regular text as well; when the bold one is missing, get()
    // thickens the regular face instead.
    if (regular_.empty()) regular_ = bold_;
    if (regular_.empty())
        log::warning("render: NanumGothic.ttf not found (set PAWDASH_FONT_DIR); labels are not drawn");
}

Fonts::~Fonts() { reopen(); }

// Pieces of labels already built still hold these font pointers, and caret() measures with them,
// so such labels have to be cleared before they are used again.
void Fonts::reopen() {
    for (auto& [key, f] : open_)
        if (f) TTF_CloseFont(f);
    open_.clear();
}

TTF_Font* Fonts::get(int px, bool bold, bool italic, int outline) {
    if (regular_.empty()) return nullptr;
    px = std::clamp(px, 1, kMaxPx);
    const auto key = std::make_tuple(px, bold, italic, outline);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    const bool own_bold = bold && !bold_.empty();
    TTF_Font* f = TTF_OpenFont(own_bold ? bold_.c_str() : regular_.c_str(), px);
    if (!f) {
        log::warning(std::string("render: cannot open the font: ") + TTF_GetError());
    } else {
        int style = TTF_STYLE_NORMAL;
        if (bold && !own_bold) style |= TTF_STYLE_BOLD;
        if (italic) style |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(f, style);
        if (outline > 0) TTF_SetFontOutline(f, outline);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    // A failed open is stored too, as null: later requests find it and neither try the file nor
    // log again until reopen().
    open_[key] = f;
    return f;
}

float Fonts::measure(const std::string& utf8, int px, bool bold) {
    TTF_Font* f = get(px, bold);
    int w = 0;
    if (f && !utf8.empty()) TTF_SizeUTF8(f, utf8.c_str(), &w, nullptr);
    return static_cast<float>(w);
}

bool Fonts::has_glyph(char32_t cp) {
    // the regular and bold faces of the game's font cover the same characters
    TTF_Font* f = get(16, false);
    if (!f) return true;
    return TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

// ---- layout --------------------------------------------------------------------------------

std::pair<float, int> LabelTexture::caret(int index) const {
    // An index inside a piece is placed by measuring the text before it: the pieces of "ab cd"
    // begin at 0, 2 and 3, so index 4 lies at the x of "cd" plus the width of "c". An index that
    // no piece covers, such as the end of the text, goes to the right edge of the last piece
    // starting at or before it. The x includes the texture's padding.
    const Piece* last = nullptr;
    for (const Piece& p : pieces) {
        if (index >= p.first_char && index < p.first_char + p.chars) {
            int w = 0;
            const std::string head = p.text.substr(0, byte_offset(p.text, index - p.first_char));
            if (p.font && !head.empty()) TTF_SizeUTF8(p.font, head.c_str(), &w, nullptr);
            return {p.x + static_cast<float>(w), p.line};
        }
        if (p.first_char <= index) last = &p;
    }
    if (last) return {last->x + last->w, last->line};
    return {lines.empty() ? 0.0f : lines[0].x, 0};
}

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

// SDL destroys a renderer's textures along with it, so this has to run while the SDL_Renderer
// still exists.
TextRenderer::~TextRenderer() { clear(); }

void TextRenderer::release(LabelTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
}

void TextRenderer::clear() {
    for (auto& [k, e] : labels_) release(e.tex);
    for (auto& [k, e] : strings_) release(e.tex);
    labels_.clear();
    strings_.clear();
}

float TextRenderer::measure(const std::string& utf8, int px, bool bold) { return fonts_.measure(utf8, px, bold); }

/// A line while the label is laid out: which of the label's pieces it holds, how wide they are together
/// and the tallest font among them.
struct TextRenderer::LineBox {
    std::vector<size_t> pieces;
    float width = 0;
    int ascent = 0, descent = 0, skip = 0;

    void add(LabelTexture::Piece piece, std::vector<LabelTexture::Piece>& all) {
        width += piece.w;
        ascent = std::max(ascent, TTF_FontAscent(piece.font));
        descent = std::max(descent, -TTF_FontDescent(piece.font));
        skip = std::max(skip, TTF_FontLineSkip(piece.font));
        pieces.push_back(all.size());
        all.push_back(std::move(piece));
    }

    /// Spaces left at the end of a line broken by wrapping take no room.
    void drop_trailing_spaces(const std::vector<LabelTexture::Piece>& all) {
        // The spaces leave this line and its width, so alignment ignores them, but they stay in
        // `all`: the caret can still stand among them, past the visible end.
        while (!pieces.empty() && blank(all[pieces.back()].text)) {
            width -= all[pieces.back()].w;
            pieces.pop_back();
        }
    }
};

bool TextRenderer::lay_out(const std::vector<Run>& runs, const Style& style, LabelTexture& out,
                           std::vector<LineBox>& lines) {
    lines.assign(1, LineBox{});
    // Runs on across all runs, counting line breaks and dropped spaces too; caret() and
    // draw_pass() rely on this numbering.
    int chars = 0;
    bool wrapped = false;  // the last line was begun by wrapping and holds no word yet
    for (const Run& run : runs) {
        TTF_Font* font = fonts_.get(run.px, run.bold, run.italic);
        if (!font) return false;
        // A token ends with its run at the latest, as a piece has one font and one colour; a line
        // can therefore break where two runs meet.
        size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == '\n') {
                ++chars;
                ++i;
                lines.emplace_back();
                wrapped = false;
                continue;
            }
            const bool space = is_space(run.text[i]);
            const size_t j = token_end(run.text, i);
            std::string token = run.text.substr(i, j - i);
            const int n = code_points(token);
            int w = 0;
            TTF_SizeUTF8(font, token.c_str(), &w, nullptr);
            // With wrap_width 100, a line of "aaa" (60) and a space (10) cannot take a word of 50:
            // 120 is over 100.5, so the space is dropped, the line ends 60 wide and the word
            // begins the next. A word too wide for an empty line stays whole and sticks out.
            if (style.wrap_width > 0 && !space && !lines.back().pieces.empty() &&
                lines.back().width + static_cast<float>(w) > style.wrap_width + 0.5f) {
                lines.back().drop_trailing_spaces(out.pieces);
                lines.emplace_back();
                wrapped = true;
            }
            LineBox& line = lines.back();
            // a line made by wrapping starts at its first word
            if (!(space && wrapped && line.pieces.empty())) {
                LabelTexture::Piece p;
                p.text = std::move(token);
                p.first_char = chars;
                p.chars = n;
                p.font = font;
                p.x = line.width;
                p.line = static_cast<int>(lines.size()) - 1;
                p.w = static_cast<float>(w);
                line.add(std::move(p), out.pieces);
                if (!space) wrapped = false;
            }
            chars += n;
            i = j;
        }
    }
    return true;
}

float TextRenderer::place_lines(std::vector<LineBox>& lines, int base_px, const Style& style, LabelTexture& out) {
    // empty lines take the height of the label's first size
    TTF_Font* base = fonts_.get(base_px, false);
    float height = 0, width = 0;
    for (LineBox& l : lines) {
        if (l.skip == 0 && base) {
            l.ascent = TTF_FontAscent(base);
            l.descent = -TTF_FontDescent(base);
            l.skip = TTF_FontLineSkip(base);
        }
        width = std::max(width, l.width);
    }
    // Room on every side for the outline and for a shadow in either direction: outline 2 with
    // shadow (3, -1) gives 5, so the texture grows by 10 in width and height.
    out.pad = style.outline + std::max(std::abs(style.shadow_x), std::abs(style.shadow_y));
    for (const LineBox& l : lines) {
        LabelTexture::Line info;
        info.top = height;
        info.height = static_cast<float>(std::max(l.skip, l.ascent + l.descent));
        info.width = l.width;
        // Lines align within the widest line, not within the box: 120 in 200, centred, starts at
        // 40. The padding is added to `x` below but not to `top`, so draw_pass() adds it there.
        info.x = style.h_align == 0 ? 0 : style.h_align == 1 ? (width - l.width) / 2 : width - l.width;
        info.x += static_cast<float>(out.pad);
        height += info.height;
        out.lines.push_back(info);
    }
    for (auto& p : out.pieces) p.x += out.lines[p.line].x;

    out.w = static_cast<int>(std::ceil(width)) + 2 * out.pad;
    out.h = static_cast<int>(std::ceil(height)) + 2 * out.pad;
    return width;
}

void TextRenderer::draw_pass(SDL_Surface* canvas, const std::vector<Run>& runs, const LabelTexture& out,
                             const std::vector<LineBox>& lines, int dx, int dy, int outline, const Color* flat) {
    // Finds a piece's run by character number, so `runs` must be the ones that were laid out. With
    // "Hi " and "Bob", first_char 3 is not below 3 but is below 6, which gives the second run.
    auto run_of = [&](const LabelTexture::Piece& p) -> const Run* {
        int seen = 0;
        for (const Run& r : runs) {
            const int n = code_points(r.text);
            if (p.first_char < seen + n) return &r;
            seen += n;
        }
        return runs.empty() ? nullptr : &runs.back();
    };
    for (const LabelTexture::Piece& p : out.pieces) {
        if (blank(p.text)) continue;
        const Run* r = run_of(p);
        if (!r) continue;
        TTF_Font* f = outline > 0 ? fonts_.get(r->px, r->bold, r->italic, outline) : p.font;
        if (!f) continue;
        // Outline and shadow fade with their text: a shadow of alpha 0.5 under text of 0.8 gets
        // 0.4.
        const Color c = flat ? Color{flat->r, flat->g, flat->b, flat->a * r->color.a} : r->color;
        // Rendered opaque, because composite() applies the alpha; passing it here as well would
        // count it twice.
        SDL_Surface* g =
            TTF_RenderUTF8_Blended(f, p.text.c_str(), SDL_Color{channel(c.r), channel(c.g), channel(c.b), 255});
        if (!g) continue;
        // Pieces of different sizes share the line's baseline: one with ascent 20 on a line of 30
        // starts 10 lower. An outlined glyph is larger by `outline` on each side, so it starts
        // that much further left and up to stay centred on the plain one.
        const int baseline = out.pad + static_cast<int>(out.lines[p.line].top) + lines[p.line].ascent;
        const int x = static_cast<int>(std::lround(p.x)) + dx - outline;
        const int y = baseline - TTF_FontAscent(p.font) + dy - outline;
        composite(canvas, g, x, y, c.a);
        SDL_FreeSurface(g);
    }
}

void TextRenderer::paint(const std::vector<Run>& runs, const Style& style, const std::vector<LineBox>& lines,
                         LabelTexture& out) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, out.w, out.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return;
    SDL_FillRect(canvas, nullptr, 0);
    // the shadow under the outline under the text
    if (style.shadow_x != 0 || style.shadow_y != 0)
        draw_pass(canvas, runs, out, lines, style.shadow_x, style.shadow_y, style.outline, &style.shadow_color);
    if (style.outline > 0) draw_pass(canvas, runs, out, lines, 0, 0, style.outline, &style.outline_color);
    draw_pass(canvas, runs, out, lines, 0, 0, 0, nullptr);

    out.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    SDL_FreeSurface(canvas);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        ++created_;
    }
}

LabelTexture TextRenderer::build(const std::vector<Run>& runs, const Style& style) {
    LabelTexture out;
    std::vector<LineBox> lines;
    if (!lay_out(runs, style, out, lines)) return out;
    const float width = place_lines(lines, runs.empty() ? 16 : runs.front().px, style, out);
    if (out.pieces.empty() || width <= 0) return out;
    paint(runs, style, lines, out);
    return out;
}

const LabelTexture& TextRenderer::label(const Text& text, float box_w, float box_h, float scale,
                                        const TextEffect* effect) {
    // The key is an address, which a new Text can be given once an old one is gone; comparing the
    // owner below keeps it from getting the old one's texture.
    Entry& e = labels_[&text];
    e.last_used = frame_;
    const auto fx = effect ? std::make_tuple(effect->outline, effect->outline_color.r, effect->outline_color.g,
                                             effect->outline_color.b, effect->outline_color.a, effect->shadow_offset.x,
                                             effect->shadow_offset.y, effect->shadow_color.r, effect->shadow_color.g,
                                             effect->shadow_color.b, effect->shadow_color.a)
                           : decltype(e.effect){};
    // Cut to whole pixels, so a box changing between 200.1 and 200.8 does not rebuild its label
    // each time.
    box_w = std::floor(box_w);
    box_h = std::floor(box_h);
    const float wrap = text.wrap ? box_w : 0.0f;
    const int align = static_cast<int>(text.h_align);
    // The runs, best_fit and min_font_size are not compared, so a change in them takes effect only
    // if it also changes revision().
    const bool same = e.owner.get() == &text.object() && e.revision == text.revision() && e.rich == text.rich_text &&
                      e.wrap_width == wrap && e.box_w == box_w && e.box_h == box_h && e.scale == scale &&
                      e.h_align == align && e.effect == fx;
    if (same) return e.tex;

    release(e.tex);
    e.owner = &text.object();
    e.revision = text.revision();
    e.rich = text.rich_text;
    e.wrap_width = wrap;
    e.box_w = box_w;
    e.box_h = box_h;
    e.scale = scale;
    e.h_align = align;
    e.effect = fx;
    Style style;
    style.wrap_width = wrap;
    style.h_align = align;
    if (effect) {
        style.outline = effect->outline > 0 ? std::max(1, static_cast<int>(std::lround(effect->outline * scale))) : 0;
        style.outline_color = effect->outline_color;
        style.shadow_x = static_cast<int>(std::lround(effect->shadow_offset.x * scale));
        style.shadow_y = static_cast<int>(std::lround(effect->shadow_offset.y * scale));
        style.shadow_color = effect->shadow_color;
    }
    // Laid out at its own size first; a label too big for its rect is laid out again smaller
    // (a wrapped one flows anew at each size), never below the smallest readable size.
    const int floor_px = std::max(1, static_cast<int>(std::lround(text.min_font_size * scale)));
    float fit = 1;
    // Each miss lowers `fit` by at least 3 percent, or by the overshoot and a little more: 300 px
    // of text in a box of 200 gives over = 1.5 and fit = 0.66, so a 40 px run comes back at 26.
    // After the seventh build the result stands, even if still too big.
    for (int attempt = 0;; ++attempt) {
        std::vector<Run> runs;
        bool above_floor = false;
        int smallest = 0;
        for (const TextRun& r : text.runs()) {
            // The floor holds at the first attempt too, and without best_fit: at scale 1, a run of
            // size 8 under a min_font_size of 10 is set at 10.
            const int px = std::max(floor_px, static_cast<int>(std::lround(r.size * scale * fit)));
            above_floor = above_floor || px > floor_px;
            smallest = smallest ? std::min(smallest, px) : px;
            runs.push_back({r.text, r.color, px, r.bold, r.italic});
        }
        e.tex = build(runs, style);
        e.tex.fit = fit;
        e.tex.smallest_px = smallest;
        // Shrinking is pointless once every run is at the floor or when nothing was painted, and
        // an empty box would mean dividing by zero below.
        if (!text.best_fit || !e.tex.texture || !above_floor || attempt >= 6 || box_w <= 0 || box_h <= 0) break;
        const float over = std::max(static_cast<float>(e.tex.w - 2 * e.tex.pad) / box_w,
                                    static_cast<float>(e.tex.h - 2 * e.tex.pad) / box_h);
        if (over <= 1.0f) break;
        release(e.tex);
        fit *= std::min(0.97f, 0.99f / over);
    }
    return e.tex;
}

const LabelTexture& TextRenderer::string(const std::string& utf8, int px, Color color, bool bold, float outline_px) {
    const auto key = std::make_tuple(utf8, px, pack(color), bold, static_cast<int>(std::lround(outline_px)));
    Entry& e = strings_[key];
    e.last_used = frame_;
    // Revision 1 marks an entry as built, even one whose texture could not be made, so a failure
    // is not tried again on each call.
    if (e.revision == 1) return e.tex;
    e.revision = 1;
    Style style;
    style.outline = std::get<4>(key);
    style.outline_color = Color{0, 0, 0, 0.85f};
    e.tex = build({Run{utf8, color, px, bold, false}}, style);
    return e.tex;
}

void TextRenderer::end_frame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = labels_.begin(); it != labels_.end();) {
        // A label whose object is gone goes at the next look, however recently it was drawn;
        // strings have no owner and go by age alone.
        if (frame_ - it->second.last_used > kLabelIdleFrames || !it->second.owner) {
            release(it->second.tex);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = strings_.begin(); it != strings_.end();) {
        if (frame_ - it->second.last_used > kLabelIdleFrames) {
            release(it->second.tex);
            it = strings_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pd::sdl
