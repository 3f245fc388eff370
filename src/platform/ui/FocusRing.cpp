/*
 * Keeps a sliced ring image around the focused control. The ring is created hidden on awake; each
 * update then asks the Ui for the focus and either hides the ring or converts the control's screen
 * rectangle into this canvas's units and shows it.
 */
#include "platform/ui/FocusRing.h"

#include "platform/Ui.h"
#include "platform/World.h"

namespace pd {

void FocusRing::awake() {
    Image& ring = ui::make_image(object(), "Ring", "ui/focus_ring.svg", Anchor::TopLeft, {}, {100, 100});
    ring.type = Image::Type::Sliced;
    ring.border = {54, 54, 54, 54};  // past the corners' arcs: only straight strokes stretch
    ring.raycast_target = false;     // it shows the focus, it never takes a finger
    ring_ = &ring.object();
    ring.object().set_active(false);
}

void FocusRing::update() {
    Object* ring = ring_.get();
    if (!ring) return;
    const Ui& ui = world().ui();
    Object* target = ui.focus_shown ? ui.focused() : nullptr;
    const auto* target_rt = target ? target->get_component<RectTransform>() : nullptr;
    const auto* canvas = object().get_component<Canvas>();
    // The scale check also guards the divisions below.
    if (!target_rt || !canvas || !target->active_in_hierarchy() || canvas->scale_factor() <= 0) {
        if (ring->active_self()) ring->set_active(false);
        return;
    }
    // At scale 2 and margin 14, a control at x 300, 200 pixels wide, puts the ring at 136 with a
    // width of 128.
    const float k = canvas->scale_factor();
    const Rect r = target_rt->screen_rect();
    auto* rt = ring->get_component<RectTransform>();
    rt->anchored_position = {r.x / k - margin, r.y / k - margin};
    rt->size_delta = {r.w / k + 2 * margin, r.h / k + 2 * margin};
    if (!ring->active_self()) ring->set_active(true);
}

}  // namespace pd
