#pragma once
// A one-line text input. A tap focuses it (the UI asks the backend to start text input, which
// opens the on-screen keyboard on a phone); typed text, the input method's composition and the
// editing keys then reach it until it loses focus, Enter submits it or Escape cancels the edit.
// Positions (caret, selection, limit) count code points, never bytes, so Hangul and other
// multi-byte letters are edited whole.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Utf8.h"
#include "platform/ui/Selectable.h"

namespace pd {

class Text;

class InputField final : public Selectable {
public:
    /// Shows the text (its mark-up reading is switched off, so typed '<' stays a '<').
    Ref<Text> text_component;
    /// Shown while the text and the composition are empty.
    Ref<Text> placeholder;
    /// Shown after typed or pasted text held characters the field refused (control characters,
    /// malformed text, characters the fonts cannot draw); hidden again by the next accepted edit.
    Ref<Text> hint;
    /// Most code points allowed; 0 for no limit.
    int character_limit = 0;
    std::vector<std::function<void(const std::string&)>> on_value_changed;
    /// Enter pressed; called before on_end_edit.
    std::vector<std::function<void(const std::string&)>> on_submit;
    /// Focus lost, Enter or Escape.
    std::vector<std::function<void(const std::string&)>> on_end_edit;
    /// A game pad's A on the field (the focus ring on it). A pad has no keys to type with: the game
    /// shows its letter board here. Without it the field only takes the focus.
    std::function<void()> on_pad_press;

    const std::string& text() const { return text_; }
    /// Replaces the text (trimmed to the limit, refused characters removed); the caret goes to the end.
    void set_text(std::string_view text, bool notify = true);
    /// Code points.
    int caret_position() const { return caret_; }
    void set_caret_position(int caret, bool extend_selection = false);
    /// The other end of the selection (== caret when nothing is selected).
    int selection_anchor() const { return anchor_; }
    bool has_selection() const { return anchor_ != caret_; }
    std::string selected_text() const;
    void select_all();
    const std::string& composition() const { return composition_; }
    int composition_cursor() const { return composition_cursor_; }
    /// The text as shown: the composition inserted at the caret, or the placeholder's turn when empty.
    std::string display_text() const;

    bool is_focused() const { return focused_; }
    /// Seconds of real time the caret stays steady after the field is focused or edited, so the
    /// player sees at once where typing goes; it then blinks, off and on, each half of the period.
    static constexpr double kCaretSteady = 1.0, kCaretBlink = 1.06;
    /// Whether the caret shows now (real time: it keeps blinking in a paused game).
    bool caret_visible() const;
    void activate();
    /// Ends the edit; an open composition is committed first.
    void deactivate();

    /// Called by the UI while focused.
    void on_key(Key key, bool ctrl, bool shift);
    void on_text(std::string_view utf8);
    void on_composition(std::string_view utf8, int cursor);

    void start() override;
    void on_destroy() override;
    unsigned pointer_events() const override { return Selectable::pointer_events() | kPointerClick; }
    void on_pointer_down(PointerEvent& e) override;
    void on_pointer_click(PointerEvent& e) override;
    void on_select() override;
    void on_deselect() override;
    void on_active_changed(bool active) override;

private:
    /// What of `text` the field takes: readable characters the fonts can draw; `refused` tells
    /// whether anything was left out.
    std::string accepted(std::string_view text, bool& refused) const;
    void show_hint(bool shown);
    void replace_selection(std::string_view insert);
    void erase_range(int from, int to);
    void changed();
    void refresh_display();
    void finish(bool submit, bool cancel);
    /// The input method's composition becomes typed text (within the limit).
    void commit_composition();
    std::string text_;
    std::string text_at_focus_;
    std::string composition_;
    int composition_cursor_ = 0;
    int caret_ = 0;
    int anchor_ = 0;
    bool focused_ = false;
    double caret_moved_at_ = 0;  // real time of the focus or the last edit or move
};

}  // namespace pd
