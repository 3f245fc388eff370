#pragma once
// A board of letter keys for a text field that a game pad reaches: a pad has no keyboard, so A
// on the field shows the board, the ring walks its keys and A types the one in the ring. What a
// key types goes to the field as typed text does (InputField::on_text, its Backspace), so the
// field's own rules (its limit, what it refuses) hold exactly as for a keyboard. The board's
// object is hidden while it is closed; it lies over the field's dialog, and `preview` shows
// there what the field holds.
#include <string>
#include <vector>

#include "platform/Object.h"

namespace pd {

class Button;
class InputField;
class Text;

class LetterBoard final : public Component {
public:
    /// What a key does.
    enum class Action {
        /// Types its text: the capital form while the board is in capitals.
        Type,
        /// Erases the character before the caret.
        Erase,
        /// Capitals for the next letter (the first letter of an empty field starts in capitals).
        Capitals,
        /// Closes the board and presses `confirm`.
        Done,
    };

    Ref<InputField> field;
    /// The field's dialog's own confirm button: Done and the pad's Start press it.
    Ref<Button> confirm;
    /// The field's text as it stands, with a mark where the next letter goes while there is room.
    Ref<Text> preview;

    /// A button of the board; a Type key writes `small` or, in capitals, `capital` on its label.
    void add_key(Button& key, Action action, std::string small = {}, std::string capital = {});

    /// Shows the board with the ring on its key marked `focus_first`, else its first; the field takes what it types.
    void open();
    /// Hides it; the ring goes back to the field.
    void close();
    bool is_open() const;
    /// The pad's B: erases a character, or with the field empty leaves the board.
    void back();
    bool capitals() const { return capitals_; }
    /// Does what the key at `index` (in the order added) does.
    void press(size_t index);

    void update() override;

private:
    struct Key {
        Ref<Button> button;
        Action action;
        std::string small, capital;
    };
    /// The field is focused, so that it takes typed text.
    InputField* typing_field();
    void relabel();
    void show_preview();
    void done();

    std::vector<Key> keys_;
    bool capitals_ = true;
};

}  // namespace pd
