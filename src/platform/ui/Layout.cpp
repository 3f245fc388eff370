/*
 * Components that recompute a UI object's layout from its present state, one pass at start and a
 * check or pass on each update. One places children along an axis and grows its own rect to hold
 * them, one switches an image with a dialog, one scales a panel into its parent, and one finds a
 * common font size for several titles. Results go straight into rects, scales and labels; only the
 * title fitting keeps state between passes, to notice changes and to remember the built size.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace pd {

// A running offset `at` walks the children in order; hidden or dying ones take neither room nor
// spacing. With padding_top 5, spacing 10 and rows 50 high, the rows land at 5, 65 and 125.
void ListLayout::apply() {
    RectTransform* own = object().get_component<RectTransform>();
    if (!own) return;
    float at = vertical ? padding_top : padding_left;
    bool first = true;
    for (Object* child : object().children()) {
        if (!child->active_self() || child->destroying()) continue;
        RectTransform* rt = child->get_component<RectTransform>();
        if (!rt) continue;
        if (!first) at += spacing;
        first = false;
        const Vec3 s = child->local_scale();
        if (vertical) {
            const float h = rt->size_delta.y * s.y;
            if (stretch_children) {
                rt->anchor_min = {0, 0};
                rt->anchor_max = {1, 0};
                // Paddings of 30 and 10 in a 500 wide list give width 460 and a centre moved by
                // 10, so the child spans 30 to 490.
                rt->size_delta.x = -(padding_left + padding_right);
                rt->pivot = {0.5f, 0};
                rt->anchored_position = {(padding_left - padding_right) / 2, at};
            } else {
                rt->anchor_min = rt->anchor_max = {0, 0};
                rt->pivot = {0, 0};
                rt->anchored_position = {padding_left, at};
            }
            at += h;
        } else {
            const float w = rt->size_delta.x * s.x;
            if (stretch_children) {
                rt->anchor_min = {0, 0};
                rt->anchor_max = {0, 1};
                rt->size_delta.y = -(padding_top + padding_bottom);
                rt->pivot = {0, 0.5f};
                rt->anchored_position = {at, (padding_top - padding_bottom) / 2};
            } else {
                rt->anchor_min = rt->anchor_max = {0, 0};
                rt->pivot = {0, 0};
                rt->anchored_position = {at, padding_top};
            }
            at += w;
        }
    }
    if (!fit_content) return;
    const float total = at + (vertical ? padding_bottom : padding_right);
    // the size along the axis becomes the total, whatever the anchors span
    const RectPlacement p = own->placement();
    // Adding the difference keeps any span the anchors contribute: size 500 made of a 600 span and
    // delta -100, with total 800, gives delta 200.
    if (vertical)
        own->size_delta.y += total - p.size.y;
    else
        own->size_delta.x += total - p.size.x;
}

}  // namespace pd

namespace pd {

void ShadeWhileShown::apply() {
    Image* shade = object().get_component<Image>();
    if (!shade) return;
    const bool up = dialog && dialog->active_in_hierarchy() && !dialog->destroying();
    if (shade->enabled() != up) shade->set_enabled(up);
}

void FitInParent::apply() {
    const RectTransform* own = object().get_component<RectTransform>();
    if (!own) return;
    const Vec2 parent = RectTransform::parent_placement_of(object().parent()).size;
    // the own rect at scale 1: its pivot's place in the parent and its extent around it
    const Vec2 size{own->size_delta.x + parent.x * (own->anchor_max.x - own->anchor_min.x),
                    own->size_delta.y + parent.y * (own->anchor_max.y - own->anchor_min.y)};
    const Vec2 anchor{parent.x * (own->anchor_min.x + own->anchor_max.x) / 2,
                      parent.y * (own->anchor_min.y + own->anchor_max.y) / 2};
    // The pivot stays put under scaling, so each side is limited by its own distance from it. A
    // centred 1600 wide panel in a 1440 wide parent with margin 16 has 704 of room for 800 per
    // side: scale 0.88.
    const Vec2 at = anchor + own->anchored_position;
    float s = 1;
    auto limit = [&](float room, float extent) {
        // A side with no extent, its pivot on that edge, sets no limit and is never divided by.
        if (extent > 0) s = std::min(s, std::max(0.0f, room) / extent);
    };
    limit(at.x - margin, own->pivot.x * size.x);
    limit(parent.x - margin - at.x, (1 - own->pivot.x) * size.x);
    limit(at.y - margin, own->pivot.y * size.y);
    limit(parent.y - margin - at.y, (1 - own->pivot.y) * size.y);
    const Vec3 current = object().local_scale();
    if (current.x != s || current.y != s) object().set_local_scale({s, s, current.z});
}

namespace {
/// What a title is fitted to: its text, or nothing while its button is hidden (the row fits what shows).
std::string fitted_text(const Ref<Text>& t) {
    if (!t) return {};
    const Object* button = t->object().parent();
    // Only the title's and its button's own flags count, so hiding the whole dialog causes no
    // refit.
    if (!t->object().active_self() || (button && !button->active_self())) return std::string("\x01hidden");
    return t->text();
}
}  // namespace

// Compares texts and hidden state only; after changing a button's width or `clear_share`, call
// apply().
void TitleRow::update() {
    for (size_t i = 0; i < titles.size(); ++i)
        if (i >= fitted_.size() || fitted_text(titles[i]) != fitted_[i]) return apply();
}

void TitleRow::apply() {
    fitted_.clear();
    // Read once, before the first resize: later font_size() returns the fitted size, and the row
    // could never grow back.
    if (cap_ <= 0) {
        cap_ = 1e9f;
        for (const Ref<Text>& t : titles)
            if (t) cap_ = std::min(cap_, t->font_size());
    }
    const auto& width = world().ui().text_width;
    float size = width ? cap_ : fallback;
    for (const Ref<Text>& t : titles) {
        // Stored before any skip, so the indices keep matching `titles`.
        fitted_.push_back(fitted_text(t));
        if (!t || fitted_.back() != t->text()) continue;
        const auto* rt = t->rect_transform();
        const std::string plain = t->plain_text();
        if (!width || !rt || plain.empty()) continue;
        float room = rt->rect_size().x;
        if (const RectTransform* button = rt->parent_rect())
            room = std::min(room, button->rect_size().x * (1 - 2 * clear_share));
        // the width grows about as the size does; the last steps are measured, sizes being whole
        const float w = width(plain, size, t->bold());
        if (w <= room || w <= 0) continue;
        const float largest = size;
        // Size 40 measuring 500 in a room of 400 starts at 32, then moves in steps of one. Later
        // titles start from this result, so the size only shrinks along the row.
        size = std::floor(size * room / w);
        while (size > t->min_font_size && width(plain, size, t->bold()) > room) size -= 1;
        while (size + 1 < largest && width(plain, size + 1, t->bold()) <= room) size += 1;
    }
    for (const Ref<Text>& t : titles)
        if (t) t->set_font_size(size);
}

}  // namespace pd
