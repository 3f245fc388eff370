/*
 * Shows two one-time hint bubbles and keeps them beside their keys. start() hides both, stores
 * their shape and words, and opens the jump bubble unless the save already marks it as shown;
 * update() opens the throw bubble once the hawk has appeared. While a bubble is up, each frame
 * adds to its clock and then either closes it or chooses its words and places it again, so it
 * follows a change of input device, screen size or key side.
 */
#include "run/run_hints.h"

#include <algorithm>
#include <string>

#include "core/Data.h"
#include "core/Records.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/Play.h"

namespace {
pd::TermText* words_of(const pd::Ref<pd::Object>& hint) {
    pd::Object* text = hint ? hint->find_child("Text") : nullptr;
    return text ? text->get_component<pd::TermText>() : nullptr;
}
}  // namespace

void run_hints::start() {
    // The jump bubble's shape serves both bubbles: place_over() gives `size_` to whichever one it
    // places.
    if (jumpHint)
        if (const auto* rt = jumpHint->get_component<pd::RectTransform>()) size_ = rt->size_delta;
    for (const pd::Ref<pd::Object>& h : {jumpHint, throwHint})
        if (h) h->set_active(false);
    // The screen terms must be stored before update() runs, since word() overwrites the label's
    // term when a pad is in use and needs the original to switch back.
    if (const pd::TermText* t = words_of(jumpHint)) jump_term_ = t->term;
    if (const pd::TermText* t = words_of(throwHint)) throw_term_ = t->term;
    if (!Play::Instance || !jumpHint) return;
    pd::Store& store = world().store();
    if (records::hint_shown(store, records::Hint::jump)) return;
    jumpHint->set_active(true);
    jump_.up = true;
    records::set_hint_shown(store, records::Hint::jump);
}

void run_hints::word(const pd::Ref<pd::Object>& hint, const std::string& screen_term, const std::string& pad_term) {
    pd::TermText* t = words_of(hint);
    if (!t) return;
    const std::string& term = world().input().pad_in_use() && !pad_term.empty() ? pad_term : screen_term;
    // Stops when the term is unchanged, so the per-frame call refreshes the label only on a real
    // switch.
    if (term.empty() || t->term == term) return;
    t->term = term;
    t->refresh();
}

void run_hints::close(const pd::Ref<pd::Object>& hint, Showing& s) {
    if (hint) hint->set_active(false);
    s.up = false;
}

void run_hints::place_over(pd::Object& hint, const pd::Ref<pd::Object>& key, const pd::Ref<pd::Object>& beside) {
    auto* rt = hint.get_component<pd::RectTransform>();
    const auto* key_rt = key ? key->get_component<pd::RectTransform>() : nullptr;
    if (!rt || !key_rt) return;
    // the bubble stands beside the key (and what stands beside it), on the side of the screen's
    // middle, at the key's height
    pd::Rect k = key_rt->screen_rect();
    // Stretches `k` sideways to take in another object, leaving its height alone: a key spanning
    // 20 to 220 with a neighbour spanning 230 to 300 becomes 20 to 300.
    auto widen = [&k](const pd::Object* o) {
        const auto* b = o ? o->get_component<pd::RectTransform>() : nullptr;
        if (!b) return;
        const pd::Rect r = b->screen_rect();
        const float x0 = std::min(k.x, r.x), x1 = std::max(k.x + k.w, r.x + r.w);
        k = {x0, k.y, x1 - x0, k.h};
    };
    if (beside && beside->active_in_hierarchy()) {
        widen(beside.get());
        widen(beside->find_child("count"));
    }
    const bool left = k.x + k.w / 2 < static_cast<float>(world().screen_width()) / 2;
    pd::Object* arrow = hint.find_child("Arrow");
    auto* a = arrow ? arrow->get_component<pd::RectTransform>() : nullptr;
    const float arrow_px = a ? a->screen_rect().w : 0;
    const float gap = 0.04f * k.w;
    // Leaves room for the arrow between key and bubble. With a left key at x 20, 200 wide, and an
    // arrow of 30, the gap is 8 and x is 258; the pivot below makes that the bubble's near edge.
    const float x = left ? k.x + k.w + gap + arrow_px : k.x - gap - arrow_px;
    rt->pivot = {left ? 0.0f : 1.0f, 0.5f};
    // Each call starts again from the normal shape, so a bubble laid low on an earlier frame
    // returns beside its key once nothing in `keepClear` overlaps it.
    rt->size_delta = size_;
    rt->set_screen_position({x, k.y + k.h / 2});
    // a screen too narrow for it there: low and wide, under the health bar, at the screen's foot
    const pd::Rect bubble = rt->screen_rect();
    for (const pd::Ref<pd::Object>& o : keepClear) {
        const auto* c = o && o->active_in_hierarchy() ? o->get_component<pd::RectTransform>() : nullptr;
        if (!c || !c->screen_rect().overlaps(bubble)) continue;
        rt->pivot = {left ? 0.0f : 1.0f, 1.0f};
        rt->size_delta = lowSize;
        rt->set_screen_position({x, static_cast<float>(world().screen_height()) - gap});
        break;
    }
    // and its arrow on the key's side of it, pointing at the key
    if (a) {
        const pd::Vec2 size = a->size_delta;
        a->anchor_to(left ? pd::Anchor::Left : pd::Anchor::Right, {left ? -size.x : size.x, 0}, size);
        if (auto* img = arrow->get_component<pd::Image>()) {
            const std::string& picture = left ? arrowLeft : arrowRight;
            if (!picture.empty() && img->sprite != picture) img->set_sprite(picture);
        }
    }
}

void run_hints::update() {
    if (!Play::Instance) return;
    const Play& play = *Play::Instance;
    const float dt = world().time().delta;
    if (jump_.up) {
        jump_.elapsed += dt;
        if (play.jump_count > 0 || jump_.elapsed >= showSeconds || !play.going())
            close(jumpHint, jump_);
        else {
            word(jumpHint, jump_term_, jumpPadTerm);
            place_over(*jumpHint, play.jumpKeyObject, {});
        }
    }
    if (throwHint && !throw_.up && play.appearedEagle && !play.eagleDead && play.going()) {
        pd::Store& store = world().store();
        // The saved mark also keeps the bubble from reopening after it closes, when `throw_.up` is
        // false again and the hawk may still be there.
        if (!records::hint_shown(store, records::Hint::throw_boomerang)) {
            records::set_hint_shown(store, records::Hint::throw_boomerang);
            throwHint->set_active(true);
            throw_ = {true, 0};
            boomerangs_at_throw_hint_ = play.boomerang_count;
        }
    }
    if (throw_.up) {
        throw_.elapsed += dt;
        // A throw is recognised by the stock falling below the count taken when the bubble opened.
        if (play.boomerang_count < boomerangs_at_throw_hint_ || throw_.elapsed >= showSeconds || play.eagleDead ||
            !play.going())
            close(throwHint, throw_);
        else {
            word(throwHint, throw_term_, throwPadTerm);
            place_over(*throwHint, play.actionKeyObject,
                       Data::jump_key_left ? play.boomerangRightObject : play.boomerangLeftObject);
        }
    }
}
