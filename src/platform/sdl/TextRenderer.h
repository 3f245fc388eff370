#pragma once
// Labels drawn with SDL2_ttf: mark-up runs in their own colours and sizes on shared baselines,
// word wrap, alignment, an optional outline and shadow. Each label's texture is kept and reused
// until its text, style, size or the screen's scale change (read from the Text's revision), so an
// unchanged label costs one texture copy per frame.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace pd {
class Text;
class TextEffect;
}  // namespace pd

namespace pd::sdl {

/// The game's fonts: NanumGothic (Hangul and Latin), regular and bold, at any pixel size.
class Fonts final {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    /// A font at `px` pixels; `outline` in pixels makes the outline face. Null when no font file was found.
    TTF_Font* get(int px, bool bold, bool italic = false, int outline = 0);
    bool available() const { return !regular_.empty(); }
    /// Whether the regular face has a glyph for `cp` (true when no font was found: nothing is drawn then anyway).
    bool has_glyph(char32_t cp);
    /// Width in pixels of one line of `utf8` at `px` (0 when no font was found).
    float measure(const std::string& utf8, int px, bool bold);
    /// Closes every open face: the next ones come from the files as they are now (a fuller font
    /// put in place of a cut-down one).
    void reopen();
    /// Where the regular face was found (empty when none).
    const std::string& regular_file() const { return regular_; }

    /// The folders searched for the font files: $PAWDASH_FONT_DIR, assets/fonts, the system's.
    static std::vector<std::string> search_dirs();

private:
    std::string regular_, bold_;
    std::map<std::tuple<int, bool, bool, int>, TTF_Font*> open_;
};

/// A label's texture and where its text lies inside it.
struct LabelTexture {
    SDL_Texture* texture = nullptr;
    /// Texture pixels (the text at the canvas scale, before the object's own scale).
    int w = 0, h = 0;
    /// Margin around the text for outline and shadow, texture pixels.
    int pad = 0;
    struct Piece {
        std::string text;
        int first_char = 0;  ///< code point index in the label's plain text
        int chars = 0;
        TTF_Font* font = nullptr;
        float x = 0;  ///< left edge, texture pixels (inside the pad)
        int line = 0;
        float w = 0;
    };
    struct Line {
        float top = 0, height = 0, width = 0, x = 0;
    };
    std::vector<Piece> pieces;
    std::vector<Line> lines;
    /// How far the label was shrunk to fit its rect (1: not at all), and its smallest run's size.
    float fit = 1;
    int smallest_px = 0;
    /// X of the gap before code point `index` on its line, and the line. Texture pixels.
    std::pair<float, int> caret(int index) const;
};

class TextRenderer final {
public:
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// The texture of `text` laid out for a rect `box_w` x `box_h` texture pixels at `scale`
    /// pixels per canvas unit, wrapped to the width when the label wraps and shrunk to fit the
    /// rect when it fits. Null texture for an empty label or when no font is available.
    const LabelTexture& label(const Text& text, float box_w, float box_h, float scale, const TextEffect* effect);
    /// A one-off string (overlays): cached by its content, colour and size.
    const LabelTexture& string(const std::string& utf8, int px, Color color, bool bold, float outline_px = 0);
    /// Width in pixels of `utf8` at `px`.
    float measure(const std::string& utf8, int px, bool bold);

    /// Drops the textures of labels that were not drawn lately. Once per frame.
    void end_frame();
    void clear();
    uint64_t textures_created() const { return created_; }
    Fonts& fonts() { return fonts_; }

private:
    struct Run {
        std::string text;
        Color color;
        int px;
        bool bold, italic;
    };
    struct Style {
        float wrap_width = 0;  // 0: no wrap
        int h_align = 0;
        int outline = 0;
        Color outline_color;
        int shadow_x = 0, shadow_y = 0;
        Color shadow_color;
    };
    struct Entry {
        Ref<Object> owner;
        uint64_t revision = 0;
        bool rich = true;
        float wrap_width = -1;
        float box_w = -1, box_h = -1;
        float scale = 0;
        int h_align = -1;
        std::tuple<float, float, float, float, float, float, float, float, float, float, float> effect{};
        uint64_t last_used = 0;
        LabelTexture tex;
    };
    struct LineBox;
    /// The label's texture: its runs laid out on lines, placed, and painted.
    LabelTexture build(const std::vector<Run>& runs, const Style& style);
    /// Cuts the runs into words, spaces and line breaks and puts them on lines, a word that passes the
    /// style's wrap width starting a new line. False when a run's font is missing.
    bool lay_out(const std::vector<Run>& runs, const Style& style, LabelTexture& out, std::vector<LineBox>& lines);
    /// Gives each line its height and its place across the label for the alignment, and the label its
    /// size with the margin for outline and shadow. Returns the widest line's width.
    float place_lines(std::vector<LineBox>& lines, int base_px, const Style& style, LabelTexture& out);
    /// Draws the shadow, the outline and the text onto one canvas and makes it the label's texture.
    void paint(const std::vector<Run>& runs, const Style& style, const std::vector<LineBox>& lines, LabelTexture& out);
    /// Draws every word onto `canvas` moved by (dx, dy): in the outline face `outline` pixels wide when
    /// that is above 0, in `flat` (its alpha times the run's) when given, else in each run's own colour.
    void draw_pass(SDL_Surface* canvas, const std::vector<Run>& runs, const LabelTexture& out,
                   const std::vector<LineBox>& lines, int dx, int dy, int outline, const Color* flat);
    void release(LabelTexture& t);

    SDL_Renderer* renderer_;
    Fonts fonts_;
    std::map<const Text*, Entry> labels_;
    std::map<std::tuple<std::string, int, uint32_t, bool, int>, Entry> strings_;
    uint64_t frame_ = 0;
    uint64_t created_ = 0;
    LabelTexture empty_;
};

}  // namespace pd::sdl
