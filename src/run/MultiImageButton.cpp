/*
 * Applies the button's state colour to a list of graphics gathered under its target. A state
 * change picks a colour, scales it by the multiplier and hands it to ColorTween, which starts a
 * cross-fade on each gathered graphic still present. Nothing is tinted while the object is
 * inactive or the transition is not ColorTint.
 */
#include "run/MultiImageButton.h"

#include "platform/ui/Graphic.h"

const std::vector<pd::Ref<pd::Graphic>>& MultiImageButton::Graphics() {
    if (!gathered_ && target_graphic) {
        // Set only once a target exists, so an earlier call without one leaves the search for
        // later; graphics added after the search are not tinted.
        gathered_ = true;
        std::vector<pd::Graphic*> found;
        target_graphic->object().get_components_in_children<pd::Graphic>(found);
        for (pd::Graphic* g : found) m_graphics.emplace_back(g);
    }
    return m_graphics;
}

void MultiImageButton::do_state_transition(State state, bool instant) {
    pd::Color c;
    switch (state) {
        case State::Normal: c = colors.normal; break;
        case State::Highlighted: c = colors.highlighted; break;
        case State::Pressed: c = colors.pressed; break;
        case State::Disabled: c = colors.disabled; break;
        // the selected look is plain: a button that keeps the selection after a tap should not stay tinted
        case State::Selected:
        default: c = pd::Color::white(); break;
    }
    if (!object().active_in_hierarchy() || transition != Transition::ColorTint) return;
    const float m = colors.color_multiplier;
    ColorTween({c.r * m, c.g * m, c.b * m, c.a * m}, instant);
}

void MultiImageButton::ColorTween(pd::Color targetColor, bool instant) {
    if (!target_graphic) return;
    for (const auto& g : Graphics())
        if (g) g->cross_fade_color(targetColor, instant ? 0 : colors.fade_duration, true, true);
}
