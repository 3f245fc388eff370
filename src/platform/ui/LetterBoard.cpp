#include "platform/ui/LetterBoard.h"

#include "platform/Input.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace pd {

void LetterBoard::add_key(Button& key, Action action, std::string small, std::string capital) {
    keys_.push_back({&key, action, std::move(small), std::move(capital)});
    key.on_click.push_back([board = Ref<LetterBoard>(this), index = keys_.size() - 1] {
        if (board) board->press(index);
    });
}

bool LetterBoard::is_open() const { return object().active_in_hierarchy(); }

InputField* LetterBoard::typing_field() {
    InputField* f = field.get();
    if (!f) return nullptr;
    // a finger's tap on a key takes the selection from the field, which ends its edit: it is taken back
    if (!f->is_focused()) {
        if (world().ui().selected() != &f->object()) world().ui().select(world(), &f->object());
        f->activate();
    }
    return f->is_focused() ? f : nullptr;
}

void LetterBoard::open() {
    if (!field) return;
    object().set_active(true);
    world().ui().set_letter_board(this);
    InputField* f = typing_field();
    capitals_ = !f || f->text().empty();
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
    object().set_active(false);
    if (InputField* f = field.get()) world().ui().focus_on(world(), &f->object());
}

void LetterBoard::back() {
    InputField* f = field.get();
    if (f && !f->text().empty()) {
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i].action == Action::Erase) return press(i);
    }
    close();
}

void LetterBoard::press(size_t index) {
    if (index >= keys_.size() || !is_open()) return;
    const Key& k = keys_[index];
    switch (k.action) {
        case Action::Type:
            if (InputField* f = typing_field()) {
                f->on_text(capitals_ && !k.capital.empty() ? k.capital : k.small);
                // capitals last for one letter, as on a phone's keyboard
                if (!k.capital.empty()) capitals_ = false;
            }
            break;
        case Action::Erase:
            if (InputField* f = typing_field()) {
                f->on_key(pd::Key::Backspace, false, false);
                if (f->text().empty()) capitals_ = true;
            }
            break;
        case Action::Capitals: capitals_ = !capitals_; break;
        case Action::Done: done(); return;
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
        if (k.action != Action::Type || k.capital.empty() || !k.button) continue;
        if (Object* label = k.button->object().find_child("Text"))
            if (auto* t = label->get_component<Text>()) t->set_text(capitals_ ? k.capital : k.small);
    }
}

void LetterBoard::show_preview() {
    Text* p = preview.get();
    const InputField* f = field.get();
    if (!p || !f) return;
    p->rich_text = false;  // the player's own text, drawn as typed
    std::string shown = f->display_text();
    if (f->character_limit <= 0 || utf8::length(f->text()) < f->character_limit) shown += "_";
    p->set_text(shown);
}

void LetterBoard::update() {
    if (!is_open()) return;
    show_preview();
    if (world().input().pad_down_this_frame(PadButton::Start)) done();
}

}  // namespace pd
