#pragma once
// Lays the active children of its object out in a column (or a row) and can grow its own rect to
// fit them, so that a scroll list's content follows the rows spawned into it.
#include "platform/Object.h"

namespace pd {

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

}  // namespace pd
