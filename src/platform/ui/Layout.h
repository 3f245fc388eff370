#pragma once
// Lays the active children of its object out in a column (or a row) and can grow its own rect to
// fit them, so that a scroll list's content follows the rows spawned into it.
#include <string>
#include <vector>

#include "platform/Object.h"

namespace pd {

class Text;

class ListLayout final : public Component {
public:
    /// Before scroll lists read their content's size.
    static constexpr int execution_order = 1000;
    /// Column (top to bottom) or row (left to right).
    bool vertical = true;
    /// Canvas units between children.
    float spacing = 0;
    float padding_left = 0, padding_top = 0, padding_right = 0, padding_bottom = 0;
    /// Children span the cross axis (width of a column); otherwise they keep their size, at the start.
    bool stretch_children = true;
    /// Sets the own size along the axis to the children's total.
    bool fit_content = true;

    /// Lays out now (it also runs every frame the list shows). A builder that fills a hidden list
    /// calls it once the rows are in: the list's own first pass comes only as the frame after it
    /// shows begins, too late for what is drawn and tapped in the frame it opens.
    void apply();
    void start() override { apply(); }
    void update() override { apply(); }
};

/// Dims and blocks its own canvas while `dialog` shows: a dialog that lives on a lower canvas
/// still dims what lies above it (the top bar), as every modal dialog does. Needs an Image.
class ShadeWhileShown final : public Component {
public:
    Ref<Object> dialog;
    void start() override { apply(); }
    void update() override { apply(); }

private:
    void apply();
};

/// Scales its object down (never up) so that its rect, at its own size and place, lies inside the
/// parent's rect with `margin` canvas units to spare: a panel laid out for a wide screen still
/// fits a 4:3 one, close button and all.
class FitInParent final : public Component {
public:
    static constexpr int execution_order = 990;
    float margin = 16;

    /// Scales now (it also runs every frame, so it follows the window's shape).
    void apply();
    void start() override { apply(); }
    void update() override { apply(); }
};

/// One text size for the titles of a row of buttons, the largest at which every title fits its
/// button inside the title's margins, in the language shown now: a row reads as one, not as labels
/// each shrunk by its own length. Measured with the game's fonts (Ui::text_width) when the titles
/// are set and again whenever one of them changes (a new language) or a button of the row shows or
/// hides (the titles of hidden buttons do not count); never larger than the smallest size a title
/// was built with. Without a way to measure, the titles take `fallback`.
class TitleRow final : public Component {
public:
    std::vector<Ref<Text>> titles;
    float fallback = 32;
    /// Share of each button's width (a title's parent) its title keeps clear at either end when
    /// it is fitted, beyond the title's own rect: where a button's picture has its gloss.
    float clear_share = 0;

    /// Sizes the titles now (it also runs every frame, and refits when a title's text changed).
    void apply();
    void start() override { apply(); }
    void update() override;

private:
    std::vector<std::string> fitted_;  // the texts the sizes were fitted to
    float cap_ = 0;                    // the smallest size the titles were built with
};

}  // namespace pd
