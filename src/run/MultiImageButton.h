#pragma once
// A push button whose colour tint reaches every graphic under its target graphic (the resume
// button's picture and its label fade together), on unscaled time so it animates while frozen.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Selectable.h"

namespace pd {
class Graphic;
}

class MultiImageButton final : public pd::Button {
public:
    /// The graphics to tint: the target graphic's object and its active descendants, gathered on first use.
    const std::vector<pd::Ref<pd::Graphic>>& Graphics();

protected:
    void do_state_transition(State state, bool instant) override;

private:
    void ColorTween(pd::Color targetColor, bool instant);
    std::vector<pd::Ref<pd::Graphic>> m_graphics;
    bool gathered_ = false;
};
