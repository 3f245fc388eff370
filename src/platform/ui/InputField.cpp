/*
 * Edits a single line of text with a caret, a selection and an input method's composition. The
 * caret and anchor count characters, and are turned into byte offsets just before the string is
 * cut or extended. Typed, pasted and composed text goes through replace_selection(), which filters
 * it and applies the limit but tells nobody; the callers follow with changed() to redraw and
 * notify. The composition is kept outside `text_` and merely drawn at the caret until it is
 * committed. activate() and deactivate() open and close an edit, pairing the focus flag with the
 * request for text input.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace pd {

namespace {
// Iterates over a copy, since a listener may add or remove listeners while it runs, which would
// invalidate the loop.
void call_all(const std::vector<std::function<void(const std::string&)>>& listeners, const std::string& text) {
    const auto copy = listeners;
    for (const auto& f : copy)
        if (f) f(text);
}
}  // namespace

void InputField::start() {
    Selectable::start();
    // What the player types must appear as it stands, not be read as mark-up.
    if (Text* t = text_component.get()) t->rich_text = false;
    refresh_display();
}

void InputField::on_destroy() {
    // the keyboard must not stay up for a field that is gone (no listeners: the scene is going)
    if (focused_) {
        focused_ = false;
        world().ui().request_text_input(false, {});
    }
    Selectable::on_destroy();
}

// Filters in two passes: sanitising to one readable line, where a change in byte count sets
// `refused`, then dropping characters that cannot be drawn. The rest of the text is kept, so a
// refusal can be partial.
std::string InputField::accepted(std::string_view text, bool& refused) const {
    const std::string readable = utf8::sanitize_line(text);
    refused = readable.size() != text.size();
    std::string out;
    out.reserve(readable.size());
    const Ui& ui = world().ui();
    char32_t cp;
    for (size_t i = 0; i < readable.size();) {
        const size_t from = i;
        utf8::next(readable, i, cp);
        // a character the fonts lack would be drawn as an empty box
        if (!ui.can_draw(cp))
            refused = true;
        else
            out.append(readable, from, i - from);
    }
    return out;
}

void InputField::show_hint(bool shown) {
    if (Text* h = hint.get()) h->object().set_active(shown);
}

void InputField::set_text(std::string_view text, bool notify) {
    bool refused = false;
    std::string clean = accepted(text, refused);
    // The limit is applied after filtering, so dropped characters do not use it up.
    if (character_limit > 0) clean = std::string(utf8::prefix(clean, character_limit));
    caret_ = anchor_ = utf8::length(clean);
    // The caret has already moved to the end, so the display is refreshed even for the same text,
    // but listeners are not called.
    if (clean == text_) {
        refresh_display();
        return;
    }
    text_ = std::move(clean);
    refresh_display();
    if (notify) call_all(on_value_changed, text_);
}

void InputField::set_caret_position(int caret, bool extend_selection) {
    caret_ = std::clamp(caret, 0, utf8::length(text_));
    if (!extend_selection) anchor_ = caret_;
    refresh_display();
}

std::string InputField::selected_text() const {
    const int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    const size_t from = utf8::offset(text_, a), to = utf8::offset(text_, b);
    return text_.substr(from, to - from);
}

void InputField::select_all() {
    anchor_ = 0;
    caret_ = utf8::length(text_);
}

// The composition is inserted into a copy, so listeners and text_ do not see it while it is still
// being built.
std::string InputField::display_text() const {
    if (composition_.empty()) return text_;
    std::string s = text_;
    s.insert(utf8::offset(s, caret_), composition_);
    return s;
}

void InputField::activate() {
    if (focused_ || !can_interact()) return;
    focused_ = true;
    show_hint(false);
    // Kept so that Escape can bring back the text as it was when the edit began.
    text_at_focus_ = text_;
    caret_ = anchor_ = utf8::length(text_);
    composition_.clear();
    Rect where;
    if (auto* rt = object().get_component<RectTransform>()) where = rt->screen_rect();
    world().ui().request_text_input(true, where);
    refresh_display();
}

void InputField::commit_composition() {
    if (composition_.empty()) return;
    // Taken out of the member before the text changes; otherwise the refresh in changed() would
    // draw the composed letters twice, once from each string.
    const std::string composed = std::move(composition_);
    composition_.clear();
    composition_cursor_ = 0;
    const std::string before = text_;
    replace_selection(composed);
    // The limit or the filter may have refused everything, and then there is no change to report.
    if (text_ != before) changed();
}

void InputField::deactivate() {
    if (!focused_) return;
    // what the input method was still composing is part of what the player typed: a tap on OK or
    // beside the field ends the edit with it, as Enter does
    commit_composition();
    // Cleared before the listeners run, so a listener that deselects or hides the field re-enters
    // deactivate() and returns at once instead of ending the edit twice.
    focused_ = false;
    composition_.clear();
    composition_cursor_ = 0;
    anchor_ = caret_;
    world().ui().request_text_input(false, {});
    refresh_display();
    call_all(on_end_edit, text_);
}

// Settles the text before anyone hears of the end: on submit the composition is merged first, so
// on_submit gets the full text, and on_end_edit follows from deactivate(). On cancel the
// composition is dropped first, which leaves deactivate() nothing to commit over the restored
// text.
void InputField::finish(bool submit, bool cancel) {
    if (cancel)
        composition_.clear();
    else
        commit_composition();
    if (cancel && text_ != text_at_focus_) {
        text_ = text_at_focus_;
        caret_ = anchor_ = utf8::length(text_);
        call_all(on_value_changed, text_);
    }
    if (submit) call_all(on_submit, text_);
    deactivate();
}

void InputField::on_pointer_down(PointerEvent& e) {
    Selectable::on_pointer_down(e);
    // still selected after Enter: a new tap focuses it again
    if (is_selected() && !focused_) activate();
}

void InputField::on_pointer_click(PointerEvent& e) {
    if (e.pointer_id != kPadPointer || !can_interact()) return;  // a finger's tap focused it on the way down
    if (world().ui().selected() != &object()) world().ui().select(world(), &object());
    // Does nothing if the selection has just focused the field; it matters when the field was
    // already selected but its edit had ended.
    activate();
    if (on_pad_press) on_pad_press();
}

void InputField::on_select() {
    Selectable::on_select();
    activate();
}

void InputField::on_deselect() {
    Selectable::on_deselect();
    deactivate();
}

void InputField::on_active_changed(bool active) {
    if (!active) deactivate();
    Selectable::on_active_changed(active);
}

// Expects from <= to, both in characters, and leaves the caret at the gap with no selection.
void InputField::erase_range(int from, int to) {
    const size_t a = utf8::offset(text_, from), b = utf8::offset(text_, to);
    text_.erase(a, b - a);
    caret_ = anchor_ = from;
}

void InputField::replace_selection(std::string_view insert) {
    const int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    // The selection goes first so that its space counts as free: with a limit of 10, a full text
    // and 3 characters selected, pasting 5 keeps the first 3. An empty insert is therefore a plain
    // deletion, and it leaves the hint as it was.
    erase_range(a, b);
    bool refused = false;
    std::string clean = accepted(insert, refused);
    if (!insert.empty()) show_hint(refused);
    if (character_limit > 0) {
        const int room = std::max(0, character_limit - utf8::length(text_));
        clean = std::string(utf8::prefix(clean, room));
    }
    text_.insert(utf8::offset(text_, caret_), clean);
    caret_ = anchor_ = caret_ + utf8::length(clean);
}

void InputField::changed() {
    refresh_display();
    call_all(on_value_changed, text_);
}

void InputField::on_key(Key key, bool ctrl, bool shift) {
    if (!focused_) return;
    // while composing, the input method owns the editing keys; Enter takes the composition as it is
    if (!composition_.empty() && key != Key::Enter) return;
    const int len = utf8::length(text_);
    switch (key) {
        case Key::Backspace:
            if (has_selection())
                replace_selection({});
            else if (caret_ > 0)
                erase_range(caret_ - 1, caret_);
            else
                return;
            changed();
            return;
        case Key::Delete:
            if (has_selection())
                replace_selection({});
            else if (caret_ < len)
                erase_range(caret_, caret_ + 1);
            else
                return;
            changed();
            return;
        case Key::Left:
            // Without Shift, a selection collapses to its left edge and the caret goes no further.
            // The other moves may ask for a position one past either end, because
            // set_caret_position() clamps it.
            if (has_selection() && !shift)
                set_caret_position(std::min(anchor_, caret_));
            else
                set_caret_position(caret_ - 1, shift);
            return;
        case Key::Right:
            if (has_selection() && !shift)
                set_caret_position(std::max(anchor_, caret_));
            else
                set_caret_position(caret_ + 1, shift);
            return;
        case Key::Home:
        case Key::Up: set_caret_position(0, shift); return;
        case Key::End:
        case Key::Down: set_caret_position(len, shift); return;
        case Key::Enter: finish(true, false); return;
        case Key::Escape: finish(false, true); return;
        case Key::A:
            if (ctrl) {
                select_all();
                refresh_display();
            }
            return;
        case Key::C:
        case Key::X:
            if (ctrl && has_selection()) {
                // Copied before the cut below, which removes the selection that selected_text()
                // reads.
                world().ui().set_clipboard(selected_text());
                if (key == Key::X) {
                    replace_selection({});
                    changed();
                }
            }
            return;
        case Key::V:
            if (ctrl) {
                const std::string clip = world().ui().clipboard();
                if (!clip.empty()) {
                    replace_selection(clip);
                    changed();
                }
            }
            return;
        default: return;
    }
}

void InputField::on_text(std::string_view text) {
    if (!focused_) return;
    // The arriving text takes the place of the composition, so keeping both would show the letters
    // twice.
    composition_.clear();
    composition_cursor_ = 0;
    const std::string before = text_;
    replace_selection(text);
    if (text_ != before)
        changed();
    else
        refresh_display();
}

void InputField::on_composition(std::string_view text, int cursor) {
    if (!focused_) return;
    bool refused = false;
    std::string clean = accepted(text, refused);
    if (refused) show_hint(true);
    if (character_limit > 0) {
        // The selected characters count as room because they are about to be replaced: with a
        // limit of 10, 8 characters and 3 of them selected, 5 may be composed.
        const int room = std::max(0, character_limit - utf8::length(text_) + std::abs(anchor_ - caret_));
        clean = std::string(utf8::prefix(clean, room));
    }
    // An empty composition leaves the selection alone, so it deletes nothing.
    if (!clean.empty() && has_selection()) {
        // composing over a selection replaces it, as typing would
        replace_selection({});
        changed();
    }
    composition_ = std::move(clean);
    composition_cursor_ = std::clamp(cursor, 0, utf8::length(composition_));
    refresh_display();
}

bool InputField::caret_visible() const {
    if (!focused_) return false;
    const double since = world().time().unscaled_time - caret_moved_at_;
    // Solid for kCaretSteady seconds after the last refresh, then blinking with the hidden half of
    // each period first.
    return since < kCaretSteady || std::fmod(since - kCaretSteady, kCaretBlink) >= kCaretBlink / 2;
}

void InputField::refresh_display() {
    // Each refresh restarts the steady phase, so the caret stays visible while the player types or
    // moves it.
    caret_moved_at_ = world().time().unscaled_time;
    const bool empty = text_.empty() && composition_.empty();
    if (Text* t = text_component.get()) {
        t->rich_text = false;
        t->set_text(display_text());
    }
    // Letters still being composed count as content, so the placeholder does not show through
    // them.
    if (Text* p = placeholder.get()) p->set_enabled(empty);
}

}  // namespace pd
