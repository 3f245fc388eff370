/*
 * Splits a text into lines and shows the ones in view through a small pool of labels. Each refresh
 * turns the content's scroll offset into a first line, then fills, places or hides the pooled
 * rows; setting a text scrolls back to the top and refreshes at once.
 */
#include "platform/ui/LineList.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Build.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace pd {

void LineList::set_text(const std::string& text) {
    lines_.clear();
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(std::move(line));
        // Steps over the line end: "a\n\nb" gives three lines, the middle one empty.
        from = end + 1;
    }
    first_ = 0;
    if (content) content->anchored_position.y = 0;
    refresh();
}

// Grows the pool up to `i`; refresh() has checked `content` first. Font size and colour are taken
// at creation, so later changes miss existing rows.
Text& LineList::row(size_t i) {
    while (rows_.size() <= i) {
        Text& t = ui::make_text(content->object(), "Line" + std::to_string(rows_.size() + 1), "", Anchor::TopLeft, {},
                                {100, line_height}, font_size, color);
        t.h_align = HAlign::Left;
        t.rich_text = false;  // licences quote addresses in <angle brackets>
        t.wrap = false;
        RectTransform& rt = *t.object().get_component<RectTransform>();
        rt.anchor_min = {0, 0};
        rt.anchor_max = {1, 0};
        rt.pivot = {0, 0};
        rt.size_delta = {-2 * padding, line_height};
        rows_.emplace_back(&t);
    }
    return *rows_[i];
}

void LineList::refresh() {
    if (!content || !viewport || line_height <= 0) return;
    content->size_delta.y = static_cast<float>(lines_.size()) * line_height;
    // Scrolling down moves the content up, to negative y.
    const float scrolled = std::max(0.0f, -content->anchored_position.y);
    const float view_height = viewport->rect_size().y;
    // One extra row covers a partly scrolled top line: 400 units at 40 per line need 11.
    const size_t in_view = static_cast<size_t>(std::ceil(view_height / line_height)) + 1;
    first_ = std::min(static_cast<size_t>(scrolled / line_height), lines_.empty() ? size_t{0} : lines_.size() - 1);
    const size_t count = std::min(in_view, lines_.size() - std::min(first_, lines_.size()));
    // Running over the whole pool hides rows left from a fuller view.
    for (size_t i = 0; i < std::max(count, rows_.size()); ++i) {
        Text& t = row(i);
        const bool used = i < count;
        t.object().set_active(used);
        if (!used) continue;
        const size_t line = first_ + i;
        if (t.text() != lines_[line]) t.set_text(lines_[line]);
        t.object().get_component<RectTransform>()->anchored_position = {padding,
                                                                        static_cast<float>(line) * line_height};
    }
}

}  // namespace pd
