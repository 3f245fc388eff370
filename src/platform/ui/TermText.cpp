/*
 * Keeps labels in step with the language by comparing the localisation's generation number with
 * the one stored at the last refresh. localise attaches the component to a label and fills it at
 * once.
 */
#include "platform/ui/TermText.h"

#include <algorithm>

#include "platform/Localisation.h"
#include "platform/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace pd {

void TermText::awake() {
    all_.erase(std::remove_if(all_.begin(), all_.end(), [](const Ref<TermText>& t) { return !t; }), all_.end());
    all_.emplace_back(this);
}

void TermText::update() {
    // The first label to notice a change refreshes its whole world, which stamps the new
    // generation on the others, so their own updates return here.
    if (world().localisation().generation() == generation_) return;
    for (const Ref<TermText>& t : all_)
        if (t && &t->world() == &world()) t->refresh();
}

void TermText::refresh() {
    const Localisation& loc = world().localisation();
    generation_ = loc.generation();
    if (auto* text = object().get_component<Text>()) text->set_text(before + loc.text(term) + after);
}

Text& localise(Text& text, const char* term) {
    if (!term || !*term) return text;
    TermText& t = text.object().add_component<TermText>();
    t.term = term;
    // the build's language is usually right already; start() looks again once the game has set it
    t.refresh();
    return text;
}

Button& localise(Button& button, const char* term) {
    if (Object* title = button.object().find_child("Text"))
        if (auto* text = title->get_component<Text>()) localise(*text, term);
    return button;
}

}  // namespace pd
