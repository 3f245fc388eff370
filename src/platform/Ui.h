#pragma once
// The UI service of a World: screen-space canvases and their controls, pointer routing, the
// selection and the focused text field, what the renderer draws, and the hooks through which the
// headless harness and the tests drive the game as a player would.
//
// Routing: each pointer (the mouse's left button, each finger) is routed on its own to the
// topmost graphic that catches pointers under it: canvases by sort order (higher first), then
// later siblings before earlier ones and children before parents, within each canvas's clip
// rects. A graphic on an inactive object, or outside a clipping parent, is not hit. A control that
// cannot act (a non-interactable button) still blocks what lies under it.
//
// Including this header brings every UI component.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Build.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LetterBoard.h"
#include "platform/ui/LineList.h"
#include "platform/ui/Markup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TermText.h"

namespace pd {

class World;

/// One graphic to draw, in drawing order.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    /// Screen pixels.
    Rect rect;
    /// Set when a parent clips it: draw only inside `clip`.
    bool clipped = false;
    Rect clip;
    int canvas_sort_order = 0;
};

/// One active UI object, for the automation's dump.
struct UiDumpEntry {
    std::string path;
    /// What a player reads: the Text on it or on its first child that has one, tags removed.
    std::string text;
    /// An interactable, active Button (or Toggle) is on it.
    bool clickable = false;
    /// Screen pixels.
    Rect rect;
    /// Component kinds on it: "Canvas", "Image", "Text", "Button", "Toggle", "Slider", "ScrollRect", "InputField".
    std::vector<std::string> kinds;
    /// Whether the topmost control at its centre is this object (or inside it): a tap there reaches it.
    bool reachable = false;
    /// Slider value or toggle state (1/0); input field text goes in `text`.
    std::optional<float> value;
    std::string sprite;
};

class Ui final {
public:
    Ui() = default;
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // ---- what is on screen ---------------------------------------------------------------
    /// Top-level canvases in drawing order (lowest sort order first; ties: the older first).
    std::vector<Canvas*> canvases() const;
    /// The object of the topmost graphic catching pointers at this screen pixel, or nullptr.
    Object* hit_test(Vec2 screen) const;
    bool is_over_control(Vec2 screen) const { return hit_test(screen) != nullptr; }
    /// Every enabled graphic of active objects, in drawing order.
    std::vector<UiDrawItem> draw_list() const;
    /// The clip rect in force for an object (its clipping ancestors' rects intersected), if any.
    std::optional<Rect> clip_rect(const Object& object) const;

    // ---- selection and text input ------------------------------------------------------
    Object* selected() const { return selected_.get(); }
    /// Moves the selection (nullptr clears it); the controls hear on_select / on_deselect.
    void select(World& world, Object* object);
    /// The text field taking keys and text, if one is focused.
    InputField* focused_field() const;
    /// Wired by the backend: start (true, the field's screen rect) or stop (false) text input.
    std::function<void(bool start, Rect where)> text_input_hook;
    /// Wired by the backend; without it copy and paste stay inside the game.
    std::function<std::string()> clipboard_get;
    std::function<void(const std::string&)> clipboard_set;
    void request_text_input(bool start, Rect where);
    bool text_input_active() const { return text_input_active_; }
    std::string clipboard() const;
    void set_clipboard(const std::string& text);
    /// Wired by the backend from the game's fonts: whether a character can be drawn. Without it
    /// every character counts as drawable.
    std::function<bool(char32_t)> glyph_check;
    bool can_draw(char32_t cp) const { return !glyph_check || glyph_check(cp); }
    /// Wired by the backend from the game's fonts: how wide a line of plain text is at a size, in
    /// the units of the size. Without it nothing is measured (a row of titles takes its fallback size).
    std::function<float(const std::string& utf8, float size, bool bold)> text_width;

    /// Heard on every button click before the button's own listeners (the game's click sound).
    std::function<void()> on_button_click;

    /// Pixels a pressed pointer must travel before a drag begins.
    float drag_threshold = 10;
    /// Screen pixels of a fingertip: a control drawn smaller catches touches in a box this big
    /// around its centre (0: only where it is drawn). Set by the backend from the screen's density.
    float min_touch_size = 0;
    /// Where the control on `o`, drawn at `r`, catches pointers.
    Rect touch_area(const Object& o, const Rect& r) const;

    // ---- the focus: a game pad walks the controls ---------------------------------------
    /// The control a pad's press would click, if one holds the focus.
    Object* focused() const { return focused_.get(); }
    /// The controls a finger could press now: active, interactable buttons and toggles on the screen, on
    /// top at their centre (so only the topmost panel's, since its backdrop covers the rest).
    std::vector<Object*> focusable(const World& world) const;
    /// Moves the focus to the nearest focusable control that way (x right, y down); with no focus yet,
    /// or the focused control gone, to the default one instead. False when nothing lies that way.
    bool move_focus(const World& world, Vec2 direction);
    /// Keeps the focus on a focusable control: the one that had it, else the last one of the newly
    /// topmost panel that had it, else its default button, else the one nearest the screen's centre.
    void keep_focus(const World& world);
    void clear_focus() { focused_.reset(); }
    /// Puts the focus on `object` if it is focusable (a row of a list scrolls into view); false otherwise.
    bool focus_on(const World& world, Object* object);
    /// Whether the focus is drawn (a FocusRing follows it): set by the game while a pad walks the menus.
    bool focus_shown = false;
    /// Clicks the focused control as a finger's tap would; false when none has the focus.
    bool press_focus(World& world);
    /// Scrolls the list a finger could drag now that holds nothing the focus could walk to (a long
    /// text), one wheel step that way (y down); false when there is none or it is at its end.
    bool scroll_with_focus(const World& world, Vec2 direction);
    /// The letter board on screen (a pad types into a text field with it), if one is open.
    LetterBoard* letter_board() const;
    void set_letter_board(LetterBoard* board) { letter_board_ = board; }

    // ---- routing, fed by Input at step 3 of the frame ----------------------------------
    void pointer_down(World& world, int pointer, Vec2 position);
    void pointer_move(World& world, int pointer, Vec2 position);
    void pointer_up(World& world, int pointer, Vec2 position, bool cancelled);
    void scroll(World& world, Vec2 position, Vec2 delta);
    void key(World& world, Key key, bool ctrl, bool shift);
    void text(World& world, std::string_view utf8);
    void composition(World& world, std::string_view utf8, int cursor);
    /// After the frame's events: controls that went active or inactive, and the mouse's hover.
    void after_events(World& world, bool mouse_present, Vec2 mouse_position);
    /// The object a pointer holds pressed (the one that will hear its release), or nullptr.
    Object* pressed_by(int pointer) const;

    // ---- registry (called by the components) -------------------------------------------
    uint64_t register_canvas(Canvas& canvas);
    void unregister_canvas(Canvas& canvas);
    void register_selectable(Selectable& s);
    void unregister_selectable(Selectable& s);

    // ---- automation --------------------------------------------------------------------
    /// An object by path from its root ("Canvas/panel/ok"), or by a path below a canvas ("panel/ok").
    static Object* find(World& world, std::string_view path);
    /// Centre of the object's rect in screen pixels.
    static Vec2 center_of(const Object& object);
    /// Queues a finger down and up at the control's centre, routed like a player's tap in the next
    /// frame; an overlay on top gets it instead. Returns whether the tap will reach the control.
    bool tap(Object& object);
    /// Queues a finger down at the control's centre and keeps it there until release().
    bool press(Object& object);
    /// Lifts the finger press() put on this object.
    void release(Object& object);
    /// Queues a tap at a screen pixel.
    void touch(World& world, float x, float y);
    /// Every active UI object with its text, clickability and rect, in drawing order.
    std::vector<UiDumpEntry> dump() const;
    static std::vector<UiDumpEntry> dump(World& world);

private:
    struct PointerState {
        int id = 0;
        bool down = false;
        Vec2 position;
        Vec2 press_position;
        Ref<Object> press;
        /// Where the pressed control caught pointers, and the screen's size, when it was pressed.
        Rect press_area;
        int press_screen_w = 0, press_screen_h = 0;
        Ref<Object> drag;
        bool dragging = false;
        bool eligible_for_click = false;
        bool use_drag_threshold = true;
        std::vector<Ref<Object>> hover;
    };
    struct CanvasSlot {
        Ref<Canvas> canvas;
        uint64_t serial;
    };
    struct SelectableSlot {
        Ref<Selectable> selectable;
        bool active;
    };
    struct Held {
        Ref<Object> object;
        int64_t source;
    };

    PointerState& state(int pointer);
    void update_hover(PointerState& p, Object* hit);
    void clear_hover(PointerState& p);
    bool reaches(const Object& target, Vec2 at) const;

    std::vector<CanvasSlot> canvases_;
    std::vector<SelectableSlot> selectables_;
    std::deque<PointerState> pointers_;  // handlers never see a reference move
    std::vector<Held> held_;
    Ref<Object> selected_;
    Ref<Object> focused_;
    /// Controls that had the focus, newest last, so that closing a panel gives it back where it was.
    std::vector<Ref<Object>> focus_history_;
    void set_focus(Object* o);
    bool is_focusable(const World& world, const Object& o) const;
    bool text_input_active_ = false;
    Ref<LetterBoard> letter_board_;
    std::string local_clipboard_;
    uint64_t next_serial_ = 1;
    int selecting_ = 0;
};

}  // namespace pd
