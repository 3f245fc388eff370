#pragma once
// Things the UI draws: pictures (Image) and labels (Text), both Graphics.
//
// A Graphic has its own colour, set by the game, and a tint that controls cross-fade (a button's
// colour transition); it is drawn in colour x tint. Keeping the two apart lets the game colour a
// key's image while its button still fades the tint over it.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Markup.h"

namespace pd {

class RectTransform;

class Graphic : public Component {
public:
    /// Runs after the game's frame hooks, so a fade started in a hook this frame advances this frame.
    static constexpr int execution_order = 2000;

    Color color() const { return color_; }
    void set_color(Color c);
    /// Whether the graphic catches pointers (and so blocks what lies under it).
    bool raycast_target = true;

    /// The cross-fade tint, white unless a transition changed it.
    Color tint() const { return tint_; }
    /// The colour to draw: colour x tint.
    Color draw_color() const { return color_ * tint_; }
    /// Fades the tint to `target` over `duration` seconds (0, or an inactive object: at once); unscaled time when
    /// asked.
    void cross_fade_color(Color target, float duration, bool ignore_time_scale, bool use_alpha = true);
    bool fading() const { return fade_.active; }
    /// Bumped when the colour, picture, text, size or style change (not by tint fades: draw_color() is read each
    /// frame).
    uint64_t revision() const { return revision_; }

    RectTransform* rect_transform() const;
    void update() override;

protected:
    void touch() { ++revision_; }

private:
    struct Fade {
        bool active = false;
        Color from, to;
        float duration = 0, elapsed = 0;
        bool unscaled = true;
    };
    Color color_ = Color::white();
    Color tint_ = Color::white();
    Fade fade_;
    uint64_t revision_ = 1;
};

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    /// Where a fill grows from: Start is the left (horizontal) or the bottom (vertical), End the other side.
    enum class FillOrigin { Start, End };
    struct Border {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    /// Picture under assets/art, e.g. "ui/button_green.svg"; empty draws a plain rectangle in the colour.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fill_method = FillMethod::Horizontal;
    FillOrigin fill_origin = FillOrigin::Start;
    /// 0..1 of the picture shown when Filled.
    float fill_amount = 1;
    bool preserve_aspect = false;
    /// 9-slice borders in picture pixels, used when Sliced.
    Border border;

    void set_sprite(std::string path) {
        sprite = std::move(path);
        touch();
    }
    /// The part of the rect drawn, after the fill (screen pixels).
    Rect filled_rect(const Rect& full) const;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// A label. Its revision covers the text, size, colour and bold; the public layout fields
/// (alignment, wrap, font, rich_text) are set while building and read by the renderer as they stand.
class Text final : public Graphic {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string text);
    /// Canvas units.
    float font_size() const { return font_size_; }
    void set_font_size(float size);
    bool bold() const { return bold_; }
    void set_bold(bool b);
    /// Font file under assets; empty for the game's default font.
    std::string font;
    HAlign h_align = HAlign::Left;
    VAlign v_align = VAlign::Top;
    bool wrap = true;
    /// Shrinks the whole label to fit its rect rather than overflow it (never below min_font_size).
    bool best_fit = true;
    /// Canvas units; no run is drawn smaller, whatever its mark-up or the fit asks
    /// (18 units are 12 pixels on a 720-pixel screen).
    float min_font_size = 18;
    /// Whether mark-up tags are read (otherwise the text is shown as it stands).
    bool rich_text = true;

    /// The text split into styled runs, colours before the tint (cached by revision).
    const std::vector<TextRun>& runs() const;
    /// The text without tags.
    std::string plain_text() const;

private:
    std::string text_;
    float font_size_ = 32;
    bool bold_ = false;
    mutable std::vector<TextRun> runs_;
    mutable uint64_t runs_revision_ = 0;
    mutable bool runs_rich_ = true;
};

}  // namespace pd
