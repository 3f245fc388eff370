#pragma once
// Pointer events and the controls that react to them: Selectable (visual states and the colour
// tint), Button and Toggle.
//
// The UI routes each pointer (the mouse, each finger) on its own. An event goes to the first
// object, from the topmost graphic under the pointer up through its parents, that has a live
// component handling that kind of event; every such component on that object receives it. A
// press is remembered: the release goes to the object that was pressed wherever the pointer is
// then, and a click follows only when the release is over that same object.
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace pd {

class Graphic;

struct PointerEvent {
    /// kMousePointer for the mouse, otherwise the finger id.
    int pointer_id = 0;
    /// Screen pixels.
    Vec2 position;
    /// Pixels moved since the previous event of this pointer.
    Vec2 delta;
    Vec2 press_position;
    /// Wheel steps (scroll events).
    Vec2 scroll;
    /// A handler of the drag set-up may clear this to drag from the first pixel (sliders do).
    bool use_drag_threshold = true;
};

/// Bits of the events a handler wants.
enum PointerEventBits : unsigned {
    kPointerEnter = 1u << 0,
    kPointerExit = 1u << 1,
    kPointerDown = 1u << 2,
    kPointerUp = 1u << 3,
    kPointerClick = 1u << 4,
    kInitializeDrag = 1u << 5,
    kBeginDrag = 1u << 6,
    kDrag = 1u << 7,
    kEndDrag = 1u << 8,
    kScroll = 1u << 9,
};

/// Implemented by components that take pointer events (mix it into a Component).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual unsigned pointer_events() const = 0;
    virtual void on_pointer_enter(PointerEvent&) {}
    virtual void on_pointer_exit(PointerEvent&) {}
    virtual void on_pointer_down(PointerEvent&) {}
    virtual void on_pointer_up(PointerEvent&) {}
    virtual void on_pointer_click(PointerEvent&) {}
    /// On press, for the object that would be dragged.
    virtual void on_initialize_drag(PointerEvent&) {}
    virtual void on_begin_drag(PointerEvent&) {}
    virtual void on_drag(PointerEvent&) {}
    virtual void on_end_drag(PointerEvent&) {}
    virtual void on_scroll(PointerEvent&) {}
};

/// Tint colours of a control's visual states.
struct ColorBlock {
    Color normal = Color::white();
    Color highlighted = Color::rgba8(245, 245, 245);
    Color pressed = Color::rgba8(200, 200, 200);
    Color selected = Color::rgba8(245, 245, 245);
    Color disabled = Color::rgba8(200, 200, 200, 128);
    float color_multiplier = 1;
    /// Seconds of unscaled time.
    float fade_duration = 0.1f;
};

/// Base of the controls: interactable flag, visual state and its colour transition.
class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// A key of an on-screen keyboard: a finger's press leaves the selection where it is, so the
    /// text field it types into keeps its edit (and what its input method is composing).
    bool keeps_selection = false;
    /// The graphic the transition tints; the object's own Graphic when left empty.
    Ref<Graphic> target_graphic;

    bool interactable() const { return interactable_; }
    void set_interactable(bool on);
    /// Interactable and active in the scene.
    bool can_interact() const;
    State current_state() const;
    bool pointer_down() const { return !pointers_down_.empty(); }
    bool pointer_inside() const { return !pointers_inside_.empty(); }
    bool is_selected() const { return selected_; }

    void awake() override;
    void start() override;
    void on_destroy() override;

    unsigned pointer_events() const override { return kPointerEnter | kPointerExit | kPointerDown | kPointerUp; }
    void on_pointer_enter(PointerEvent& e) override;
    void on_pointer_exit(PointerEvent& e) override;
    void on_pointer_down(PointerEvent& e) override;
    void on_pointer_up(PointerEvent& e) override;

    /// Called by the UI when the selection moves to or from this control.
    virtual void on_select();
    virtual void on_deselect();
    /// Called by the UI when the object goes active or inactive in the scene.
    virtual void on_active_changed(bool active);

protected:
    /// Shows `state`: the colour tint of the target graphic. Subclasses may replace it.
    virtual void do_state_transition(State state, bool instant);
    /// Recomputes the state and calls do_state_transition when it changed.
    void evaluate_and_transition(bool instant);

private:
    bool interactable_ = true;
    bool selected_ = false;
    bool shown_once_ = false;
    State shown_ = State::Normal;
    std::vector<int> pointers_down_;
    std::vector<int> pointers_inside_;
};

class Button : public Selectable {
public:
    /// Called on a click: down and up on this button, while it is interactable.
    std::vector<std::function<void()>> on_click;
    /// Called when a pointer presses the button (interactable only): for keys that act while held.
    std::vector<std::function<void()>> on_down;
    /// Called when a pointer that pressed the button lets go, wherever it is then.
    std::vector<std::function<void()>> on_up;
    /// The default button of its dialog: Enter clicks it while a finger could tap it.
    bool enter_clicks = false;
    /// Where a game pad's focus starts on its screen (when nothing there had it before), before the default button.
    bool focus_first = false;

    unsigned pointer_events() const override { return Selectable::pointer_events() | kPointerClick; }
    void on_pointer_down(PointerEvent& e) override;
    void on_pointer_up(PointerEvent& e) override;
    void on_pointer_click(PointerEvent& e) override;
    /// Runs the click listeners as a click would (when interactable).
    void click();
    void on_active_changed(bool active) override;

private:
    std::vector<int> accepted_;  // pointers whose press was taken
};

/// A checkbox: click flips `is_on`; `graphic` (the check mark) shows only while on.
class Toggle final : public Selectable {
public:
    Ref<Graphic> graphic;
    std::vector<std::function<void(bool)>> on_value_changed;

    bool is_on() const { return on_; }
    /// Sets the value, calling the listeners when it changed and `notify`.
    void set_is_on(bool on, bool notify = true);

    void start() override;
    unsigned pointer_events() const override { return Selectable::pointer_events() | kPointerClick; }
    void on_pointer_click(PointerEvent& e) override;

private:
    void show_graphic();
    bool on_ = true;
};

}  // namespace pd
