#pragma once
// Shorthands for scene builders: a canvas, and UI objects placed on it in one line.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/ui/RectTransform.h"

namespace pd {

class TitleRow;

class World;
class Image;
class Text;
class Button;

namespace ui {

/// A root object with a Canvas and a full-screen RectTransform.
Object& make_canvas(World& world, std::string name, int sort_order = 0);
/// A child with a RectTransform anchored at `where`, `offset` from it (canvas units, y down), of `size`.
Object& make_rect(Object& parent, std::string name, Anchor where = Anchor::Center, Vec2 offset = {},
                  Vec2 size = {100, 100});
/// A child filling the parent (a panel, a dimming overlay).
Object& make_fill(Object& parent, std::string name);
/// A child showing a picture (an empty path draws a plain rectangle in the colour).
Image& make_image(Object& parent, std::string name, std::string sprite, Anchor where, Vec2 offset, Vec2 size,
                  Color color = Color::white());
/// A label; it does not catch pointers.
Text& make_text(Object& parent, std::string name, std::string text, Anchor where, Vec2 offset, Vec2 size,
                float font_size = 40, Color color = Color::white());
/// A button with a picture and, when `label` is not empty, a centred child "Text" filling it.
Button& make_button(Object& parent, std::string name, std::string sprite, std::string label, Anchor where, Vec2 offset,
                    Vec2 size);

/// Gives the titles of a row of buttons one size (canvas units), the largest at which each fits its
/// button in the language shown (a TitleRow on the row's first button, refitted when the language
/// changes); `fallback` where text cannot be measured.
/// Returns the row's TitleRow (null for an empty row), to which a label beside the row may be added.
TitleRow* same_title_size(const std::vector<Button*>& row, float fallback);

}  // namespace ui
}  // namespace pd
