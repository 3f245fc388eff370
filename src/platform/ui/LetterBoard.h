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
#include "platform/ui/Hangul.h"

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
        /// Shows the next page of keys (its label names that page).
        Page,
    };

    Ref<InputField> field;
    /// The field's dialog's own confirm button: Done and the pad's Start press it.
    Ref<Button> confirm;
    /// The field's text as it stands, with a mark where the next letter goes while there is room.
    Ref<Text> preview;

    /// A button of the board; a Type key writes `small` or, in capitals, `capital` on its label.
    /// A Type key whose text is a Hangul letter puts syllables together as an input method does:
    /// the syllable being built is the field's composition, as a keyboard's input method makes it.
    void add_key(Button& key, Action action, std::string small = {}, std::string capital = {});
    /// A page of keys (an object holding them), named on the Page key while the page before it
    /// shows. `capitals_first`: an empty field starts its name in capitals on this page.
    void add_page(Object& keys, std::string name, bool capitals_first);
    /// The page that shows (the first one added is 0); it stays from one opening to the next.
    size_t page() const { return page_; }
    void show_page(size_t page);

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
    struct Page {
        Ref<Object> keys;
        std::string name;
        bool capitals_first;
    };
    /// The field is focused, so that it takes typed text.
    InputField* typing_field();
    void relabel();
    void show_preview();
    void done();
    /// What the Hangul letters were building goes into the field as typed text.
    void commit_composition();
    bool capitals_first() const;

    std::vector<Key> keys_;
    std::vector<Page> pages_;
    size_t page_ = 0;
    bool capitals_ = true;
    /// The field's text when the board last showed it.
    std::string seen_text_;
    HangulComposer hangul_;
};

}  // namespace pd
