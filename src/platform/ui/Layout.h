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

    /// Lays out now (it also runs every frame).
    void apply();
    void update() override { apply(); }
};

}  // namespace pd
