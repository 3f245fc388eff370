#include "platform/ui/LetterBoard.h"

#include "platform/Input.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace pd {

namespace {
/// The one Hangul letter `text` is, or 0.
char32_t hangul_letter(const std::string& text) {
    size_t i = 0;
    char32_t cp = 0;
    if (!utf8::next(text, i, cp) || i != text.size()) return 0;
    return HangulComposer::is_jamo(cp) ? cp : 0;
}
}  // namespace

void LetterBoard::add_key(Button& key, Action action, std::string small, std::string capital) {
    keys_.push_back({&key, action, std::move(small), std::move(capital)});
    key.keeps_selection = true;  // a finger on a key leaves the field its edit, as on a phone's keyboard
    key.on_click.push_back([board = Ref<LetterBoard>(this), index = keys_.size() - 1] {
        if (board) board->press(index);
    });
}

void LetterBoard::add_page(Object& keys, std::string name, bool capitals_first) {
    pages_.push_back({&keys, std::move(name), capitals_first});
    keys.set_active(pages_.size() - 1 == page_);
}

bool LetterBoard::is_open() const { return object().active_in_hierarchy(); }

bool LetterBoard::capitals_first() const { return page_ >= pages_.size() || pages_[page_].capitals_first; }

InputField* LetterBoard::typing_field() {
    InputField* f = field.get();
    if (!f) return nullptr;
    // a finger's tap on a key takes the selection from the field, which ends its edit (and takes
    // in what was composed): it is taken back
    if (!f->is_focused()) {
        hangul_.commit();
        if (world().ui().selected() != &f->object()) world().ui().select(world(), &f->object());
        f->activate();
    }
    // a keyboard's typing in between took the field's composition in: the syllable is not built on
    if (hangul_.composing() && f->composition() != hangul_.composition()) hangul_.commit();
    return f->is_focused() ? f : nullptr;
}

void LetterBoard::open() {
    if (!field) return;
    object().set_active(true);
    world().ui().set_letter_board(this);
    InputField* f = typing_field();
    world().ui().request_text_input(false, {});  // the board types; no system keyboard over it
    hangul_.commit();
    capitals_ = capitals_first() && (!f || f->text().empty());
    relabel();
    show_preview();
    // the ring goes on the key marked to start with, else on the first
    for (const bool marked : {true, false})
        for (const Key& k : keys_)
            if (Button* b = k.button.get();
                b && (!marked || b->focus_first) && world().ui().focus_on(world(), &b->object()))
                return;
}

void LetterBoard::close() {
    if (!object().active_self()) return;
    if (is_open()) commit_composition();
    object().set_active(false);
    if (InputField* f = field.get()) {
        world().ui().focus_on(world(), &f->object());
        // the field still taking text has the system's text input back (a keyboard types again)
        if (f->is_focused())
            if (auto* rt = f->object().get_component<RectTransform>())
                world().ui().request_text_input(true, rt->screen_rect());
    }
}

void LetterBoard::back() {
    InputField* f = field.get();
    if (f && (!f->text().empty() || hangul_.composing())) {
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i].action == Action::Erase) return press(i);
    }
    close();
}

void LetterBoard::commit_composition() {
    if (!hangul_.composing()) return;
    const std::string composed = hangul_.commit();
    // a field whose edit has ended took in its composition then
    if (InputField* f = field.get(); f && f->is_focused()) f->on_text(composed);
}

void LetterBoard::show_page(size_t page) {
    if (pages_.empty()) return;
    commit_composition();
    page_ = page % pages_.size();
    for (size_t i = 0; i < pages_.size(); ++i)
        if (Object* keys = pages_[i].keys.get()) keys->set_active(i == page_);
    const InputField* f = field.get();
    capitals_ = capitals_first() && f && f->text().empty();
    relabel();
}

void LetterBoard::press(size_t index) {
    if (index >= keys_.size() || !is_open()) return;
    const Key& k = keys_[index];
    switch (k.action) {
        case Action::Type:
            if (InputField* f = typing_field()) {
                const std::string& text = capitals_ && !k.capital.empty() ? k.capital : k.small;
                if (const char32_t letter = hangul_letter(text)) {
                    // as an input method does: what is committed is typed, the rest is the composition
                    const std::string done = hangul_.add(letter);
                    if (!done.empty()) f->on_text(done);
                    const std::string composing = hangul_.composition();
                    f->on_composition(composing, utf8::length(composing));
                } else {
                    commit_composition();
                    f->on_text(text);
                }
                // capitals last for one letter, as on a phone's keyboard
                if (!k.capital.empty()) capitals_ = false;
            }
            break;
        case Action::Erase:
            if (InputField* f = typing_field()) {
                if (hangul_.erase()) {
                    const std::string composing = hangul_.composition();
                    f->on_composition(composing, utf8::length(composing));
                } else {
                    f->on_key(pd::Key::Backspace, false, false);
                }
                if (f->text().empty() && !hangul_.composing()) capitals_ = capitals_first();
            }
            break;
        case Action::Capitals: capitals_ = !capitals_; break;
        case Action::Done: done(); return;
        case Action::Page: show_page(page_ + 1); break;
    }
    relabel();
    show_preview();
}

void LetterBoard::done() {
    close();
    if (Button* b = confirm.get()) b->click();
}

void LetterBoard::relabel() {
    for (const Key& k : keys_) {
        if (!k.button) continue;
        Object* label = k.button->object().find_child("Text");
        auto* t = label ? label->get_component<Text>() : nullptr;
        if (!t) continue;
        if (k.action == Action::Page && !pages_.empty())
            t->set_text(pages_[(page_ + 1) % pages_.size()].name);
        else if (k.action == Action::Type && !k.capital.empty())
            t->set_text(capitals_ ? k.capital : k.small);
    }
}

void LetterBoard::show_preview() {
    Text* p = preview.get();
    const InputField* f = field.get();
    if (!p || !f) return;
    p->rich_text = false;  // the player's own text, drawn as typed
    seen_text_ = f->text();
    std::string shown = f->display_text();
    if (f->character_limit <= 0 || utf8::length(shown) < f->character_limit) shown += "_";
    p->set_text(shown);
}

void LetterBoard::update() {
    if (!is_open()) return;
    // a keyboard typed into the field meanwhile: the capitals follow its text as for the board's own keys
    if (const InputField* f = field.get(); f && f->text() != seen_text_) {
        capitals_ = capitals_first() && f->text().empty();
        relabel();
    }
    show_preview();
    if (world().input().pad_down_this_frame(PadButton::Start)) done();
}

}  // namespace pd
