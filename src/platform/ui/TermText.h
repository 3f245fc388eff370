#pragma once
// A label whose words are a localisation term: it shows the term's text in the current language
// before its first frame and again whenever the language changes, with fixed text around it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace pd {

class Text;
class Button;

class TermText final : public Component {
public:
    /// Before the labels are drawn, after the game's frame hooks (which may change the language).
    static constexpr int execution_order = 950;
    std::string term;
    /// Shown before and after the term's text (numbers, mark-up); not translated.
    std::string before, after;

    void awake() override;
    void start() override { refresh(); }
    /// On a change of language, rewrites every label of the world, hidden ones too (they may show later).
    void update() override;
    /// Looks the term up now and writes the label.
    void refresh();

private:
    uint64_t generation_ = ~uint64_t{0};
    /// Every label of every world, so that a shown one can rewrite the hidden ones; empty handles are dropped.
    static inline std::vector<Ref<TermText>> all_;
};

/// Makes `text` show the term `term` (and keep showing it in the current language); returns `text`.
Text& localise(Text& text, const char* term);
/// The same for a button's title (its child "Text").
Button& localise(Button& button, const char* term);

}  // namespace pd
