#pragma once
// Player input: the backend (SDL, or the headless automation) queues events at any time; the
// World applies them once per frame, at step 3, in the order they came. Pointer events are
// routed to the UI controls as they are applied; keys and text reach the focused input field.
//
// Positions are screen pixels, origin top left, y down. "This frame" flags (a key or button that
// went down or up, the wheel, typed text) last from the frame that applied the event until the
// start of the next frame. A touch that ended is still listed (phase Ended) for the frame in which
// it ended, so a down and an up arriving together still show as one touch for that frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace pd {

class World;

/// Keys the game and the controls read by name; any other key is Key::Other with its keycode.
enum class Key {
    Other,
    Escape,
    Space,
    Enter,
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    F3,
    F11,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    A,
    C,
    V,
    W,
    X,
    Z,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// Buttons of a game pad, named by where they sit on a common pad (A is the lower face button).
/// The four Stick buttons are the left stick pushed past its dead zone that way.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    Up,
    Down,
    Left,
    Right,
    StickUp,
    StickDown,
    StickLeft,
    StickRight,
    Count
};

/// The pad the automation holds (scripts, tests): it is plugged in by its first button.
inline constexpr int kVirtualPad = -1;

struct Touch {
    /// Small number given by order of arrival: the first finger down is 0, the next free number after that.
    int finger_id = 0;
    Vec2 position;
    /// Pixels moved since the last frame.
    Vec2 delta;
    TouchPhase phase = TouchPhase::Began;
};

/// Pointer id of the mouse's left button in routing (touches use their finger id).
inline constexpr int kMousePointer = -1;
/// Pointer id of a click made by a game pad's press on the focused control.
inline constexpr int kPadPointer = -2;

class Input {
public:
    virtual ~Input() = default;

    /// Step 3 of the frame: reset the last frame's flags, apply queued events, route pointers to UI controls.
    virtual void frame(World& world);

    // ---- events, queued by the backend or the automation ------------------------------
    /// A finger touched the screen; `source` is the backend's own finger identifier (any number, unique while down).
    void touch_down(int64_t source, Vec2 position);
    void touch_move(int64_t source, Vec2 position);
    void touch_up(int64_t source, Vec2 position);
    /// The system took the touch away (no click follows).
    void touch_cancel(int64_t source);
    /// Mouse buttons: 0 left, 1 right, 2 middle.
    void mouse_down(int button, Vec2 position);
    void mouse_up(int button, Vec2 position);
    void mouse_move(Vec2 position);
    /// Wheel steps; y > 0 is away from the player (scroll up).
    void scroll(Vec2 delta);
    /// `keycode` is the backend's key code (SDL keycode), kept for keys without a name; `repeat` marks auto-repeat.
    void key_down(Key key, int keycode = 0, bool repeat = false);
    void key_up(Key key, int keycode = 0);
    /// Committed text, UTF-8.
    void text_input(std::string utf8);
    /// The input method's composition (not yet committed); `cursor` in code points, empty text ends it.
    void text_editing(std::string utf8, int cursor = 0);
    /// Focus lost: everything held is let go (touches cancelled, buttons and keys up).
    void release_all();
    /// A game pad was plugged in (`pad` is the backend's own number for it, unique while it is in).
    void pad_added(int pad);
    /// The pad went: whatever it held is let go.
    void pad_removed(int pad);
    void pad_button_down(int pad, PadButton button);
    void pad_button_up(int pad, PadButton button);
    /// The left stick's position, each axis -1 (left, up) to 1 (right, down); it presses the Stick buttons.
    void pad_stick(int pad, Vec2 position);
    /// Convenience for tools: finger < 0 is the mouse's left button, otherwise a touch source.
    void pointer_down(int finger, Vec2 position);
    void pointer_move(int finger, Vec2 position);
    void pointer_up(int finger, Vec2 position);

    // ---- state the game reads ----------------------------------------------------------
    bool key_down_this_frame(Key key) const;
    bool key_up_this_frame(Key key) const;
    bool key_held(Key key) const;
    bool keycode_down_this_frame(int keycode) const;
    bool keycode_held(int keycode) const;
    int touch_count() const { return static_cast<int>(touches_.size()); }
    /// The i-th touch, in order of arrival (0 <= i < touch_count()).
    const Touch& touch(int i) const;
    /// The touch with this finger id, or nullptr.
    const Touch* find_touch(int finger_id) const;
    /// Pointer position; with touches-as-mouse on, the first finger moves it too.
    Vec2 mouse_position() const { return mouse_position_; }
    /// Held now (0 left, 1 right, 2 middle).
    bool mouse_button(int button) const;
    bool mouse_button_down_this_frame(int button) const;
    bool mouse_button_up_this_frame(int button) const;
    /// Whether a real mouse has reported anything (touch-only devices have none).
    bool mouse_present() const { return mouse_present_; }
    Vec2 scroll_delta() const { return scroll_delta_; }
    /// UTF-8 text committed this frame.
    const std::string& text_this_frame() const { return text_this_frame_; }
    /// The input method's current composition.
    const std::string& composition() const { return composition_; }
    /// A button of any pad went down this frame (one press however many pads hold it).
    bool pad_down_this_frame(PadButton button) const;
    bool pad_up_this_frame(PadButton button) const;
    bool pad_held(PadButton button) const;
    /// A pad's button went down this frame while `keys_blocked` kept it from the game: what covers
    /// the game (a video advert) reads its own presses here.
    bool pad_down_under_cover(PadButton button) const;
    /// Pads plugged in now (the virtual pad counts once it has pressed a button).
    int pads_connected() const { return static_cast<int>(pads_.size()); }
    /// Whether a pad was the last thing the player used (a button or the stick), rather than a finger or the mouse.
    bool pad_in_use() const { return pad_in_use_; }
    /// The mouse is over a UI control; otherwise, while any touch is listed, finger 0 is over one.
    bool pointer_over_control() const;
    /// Whether the point hits a UI control that catches pointers.
    bool point_over_control(Vec2 screen) const;

    /// The first finger also works the mouse's left button and position (as phones report it). On by default.
    bool touches_as_mouse = true;
    /// While set, keys going down are dropped (a full-screen advert covers the game); keys going up still count.
    bool keys_blocked = false;

    /// A finger source number the automation may use that no device reports.
    int64_t automation_source();

private:
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        Scroll,
        KeyDown,
        KeyUp,
        Text,
        Editing,
        ReleaseAll,
        PadAdded,
        PadRemoved,
        PadDown,
        PadUp,
        PadStick
    };
    struct Event {
        Kind kind = Kind::ReleaseAll;
        int64_t source = 0;
        int button = 0;
        Vec2 position;
        Key key = Key::Other;
        int keycode = 0;
        bool repeat = false;
        std::string text;
        PadButton pad_button = PadButton::A;
    };
    /// One pad plugged in, and what it holds.
    struct Pad {
        int id = 0;
        bool held[static_cast<int>(PadButton::Count)] = {};
    };
    struct Mouse {
        bool held = false, down = false, up = false;
    };
    struct Finger {
        int64_t source;
        int id;
    };

    static Event make(Kind kind, int64_t source = 0, int button = 0, Vec2 position = {});
    void apply(World& world, const Event& e);
    // the pieces of apply, by the kind of event
    void apply_touch_down(World& world, const Event& e);
    void apply_touch_move(World& world, const Event& e);
    void apply_touch_up(World& world, const Event& e);
    void apply_mouse_button(World& world, const Event& e);
    /// Every finger, button and key let go at once (the window lost focus).
    void apply_release_all(World& world);
    void begin_frame();
    int finger_for(int64_t source) const;
    int free_finger_id() const;
    Touch* touch_by_finger(int id);
    void set_key(Key key, int keycode, bool down, bool repeat, World& world);
    void apply_pad(const Event& e);
    Pad* pad(int id, bool plug_in);
    /// The pads' buttons merged: held by any pad; went down or up when the first took it or the last let go.
    void merge_pads();

    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    std::vector<Finger> fingers_;  // live sources -> finger ids
    bool key_held_[static_cast<int>(Key::Count)] = {};
    bool key_down_[static_cast<int>(Key::Count)] = {};
    bool key_up_[static_cast<int>(Key::Count)] = {};
    std::vector<int> codes_held_;
    std::vector<int> codes_down_;
    Mouse mouse_[3];
    Vec2 mouse_position_;
    bool mouse_present_ = false;
    int mouse_finger_ = -1;  // finger id working the mouse under touches_as_mouse
    Vec2 scroll_delta_;
    std::string text_this_frame_;
    std::string composition_;
    World* world_ = nullptr;
    int64_t next_automation_source_ = int64_t(1) << 48;
    std::vector<Pad> pads_;
    bool pad_held_[static_cast<int>(PadButton::Count)] = {};
    bool pad_down_[static_cast<int>(PadButton::Count)] = {};
    bool pad_up_[static_cast<int>(PadButton::Count)] = {};
    bool pad_down_under_cover_[static_cast<int>(PadButton::Count)] = {};
    bool pad_in_use_ = false;
};

}  // namespace pd
