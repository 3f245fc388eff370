/*
 * Builds small trees of UI objects in code: an object gets its RectTransform first, then the
 * component that draws or takes input. The helpers stack, so a button is an image whose object
 * also carries the Button and, when it has a label, a stretched child named "Text". That name ties
 * make_button to same_title_size, which finds the titles by it and hands them to one TitleRow to
 * be sized together.
 */
#include "platform/ui/Build.h"

#include "platform/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Selectable.h"

namespace pd::ui {

Object& make_canvas(World& world, std::string name, int sort_order) {
    Object& o = world.create(std::move(name));
    o.add_component<RectTransform>();
    o.add_component<Canvas>().sort_order = sort_order;
    return o;
}

Object& make_rect(Object& parent, std::string name, Anchor where, Vec2 offset, Vec2 size) {
    Object& o = parent.world().create(std::move(name), &parent);
    o.add_component<RectTransform>().anchor_to(where, offset, size);
    return o;
}

Object& make_fill(Object& parent, std::string name) {
    Object& o = parent.world().create(std::move(name), &parent);
    o.add_component<RectTransform>().stretch();
    return o;
}

Image& make_image(Object& parent, std::string name, std::string sprite, Anchor where, Vec2 offset, Vec2 size,
                  Color color) {
    Object& o = make_rect(parent, std::move(name), where, offset, size);
    Image& img = o.add_component<Image>();
    img.sprite = std::move(sprite);
    img.set_color(color);
    return img;
}

Text& make_text(Object& parent, std::string name, std::string text, Anchor where, Vec2 offset, Vec2 size,
                float font_size, Color color) {
    Object& o = make_rect(parent, std::move(name), where, offset, size);
    Text& t = o.add_component<Text>();
    t.set_text(std::move(text));
    t.set_font_size(font_size);
    t.set_color(color);
    t.h_align = HAlign::Center;
    t.v_align = VAlign::Middle;
    t.raycast_target = false;
    return t;
}

Button& make_button(Object& parent, std::string name, std::string sprite, std::string label, Anchor where, Vec2 offset,
                    Vec2 size) {
    Image& img = make_image(parent, std::move(name), std::move(sprite), where, offset, size);
    Object& o = img.object();
    if (!label.empty()) {
        // the title keeps clear of the rounded ends, on one line, shrinking when it is long
        Object& t = make_fill(o, "Text");
        // A quarter of the height at each side, but at least 16 units: a button 100 high insets
        // its title by 25, one 40 high by 16 rather than 10.
        const float inset = std::max(16.0f, size.y * 0.25f);
        t.get_component<RectTransform>()->stretch(inset, 0, inset, 0);
        Text& text = t.add_component<Text>();
        text.set_text(std::move(label));
        text.set_font_size(size.y * 0.45f);
        text.wrap = false;
        text.h_align = HAlign::Center;
        text.v_align = VAlign::Middle;
        text.raycast_target = false;
    }
    Button& b = o.add_component<Button>();
    // The picture and the Button share one object, and the button's colour transition acts on this
    // image.
    b.target_graphic = &img;
    return b;
}

TitleRow* same_title_size(const std::vector<Button*>& row, float fallback) {
    TitleRow* fit = nullptr;
    for (Button* b : row) {
        if (!b) continue;
        // The first non-null button hosts the TitleRow, even if it has no title itself; a row of
        // nulls leaves `fit` null.
        if (!fit) {
            fit = &b->object().add_component<TitleRow>();
            fit->fallback = fallback;
            fit->clear_share = 0.17f;  // the buttons' pictures have their gloss in the outer seventh, and some air
        }
        // A button built with an empty label has no such child and adds nothing to the row.
        if (Object* title = b->object().find_child("Text"))
            if (auto* text = title->get_component<Text>()) fit->titles.push_back(text);
    }
    // Applied once, after the loop, because the common size depends on the whole set of titles.
    if (fit) fit->apply();
    return fit;
}

}  // namespace pd::ui
