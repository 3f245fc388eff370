#pragma once
// Shorthands for scene builders: a canvas, and UI objects placed on it in one line.
#include <initializer_list>
#include <string>

#include "platform/Object.h"
#include "platform/ui/RectTransform.h"

namespace pd {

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

/// Gives the titles of a row of buttons one size (canvas units): a row reads as one, not as labels
/// each shrunk by its own length. Pick a size at which the longest title fits in every language.
void same_title_size(std::initializer_list<Button*> row, float size);

}  // namespace ui
}  // namespace pd
