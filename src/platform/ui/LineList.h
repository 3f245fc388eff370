#pragma once
// A long text shown line by line in a scroll list (licences, credits): the content is as tall as
// all its lines, but only the rows in view exist as labels, moved and refilled as it scrolls, so a
// text of thousands of lines costs what one screenful does.
#include <string>
#include <vector>

#include "platform/Object.h"

namespace pd {

class RectTransform;
class Text;

class LineList final : public Component {
public:
    /// After the scroll list has moved the content this frame (ScrollRect is 1100).
    static constexpr int execution_order = 1150;
    /// The scrolled content, anchored at the top of `viewport`; its height is set to hold every line.
    Ref<RectTransform> content;
    /// The visible window.
    Ref<RectTransform> viewport;
    /// Canvas units per line.
    float line_height = 40;
    float font_size = 28;
    Color color{0, 0, 0, 1};
    /// Canvas units between the rows and the content's left and right edges.
    float padding = 20;

    /// Replaces the text (split at line ends; a final line end adds no empty line).
    void set_text(const std::string& text);
    const std::vector<std::string>& lines() const { return lines_; }
    /// The index of the first line in view.
    size_t first_shown() const { return first_; }

    void start() override { refresh(); }
    void update() override { refresh(); }
    /// Places the rows for the content's position now (also done every frame).
    void refresh();

private:
    Text& row(size_t i);
    std::vector<std::string> lines_;
    std::vector<Ref<Text>> rows_;
    size_t first_ = 0;
};

}  // namespace pd
