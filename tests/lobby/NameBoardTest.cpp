// The name dialog's letter board, as a player with a pad meets it: what its keys type obeys the
// field's own rules as typed text does, B erases and then leaves, Start confirms, and the
// dialog opens again with the board closed.
#include <string>

#include "core/GameWorld.h"
#include "lobby/Lobby.h"
#include "platform/Ui.h"

namespace {

class NameBoard : public GameWorld {
public:
    void SetUp() override {
        GameWorld::SetUp();
        start_lobby();
        frames(3);
    }
    Lobby& lobby() { return *Lobby::Instance; }
    pd::InputField& field() { return *lobby().dogNameInputText; }
    pd::LetterBoard& board() { return *lobby().nameBoard; }
    /// A pad button pressed and let go within a frame.
    void pad(pd::PadButton b) {
        world.input().pad_button_down(0, b);
        world.input().pad_button_up(0, b);
        frame();
    }
    /// The dialog opened, the ring on its field and A pressed there, as the pad does it.
    void open_board() {
        lobby().ONCLICK_open_nameDogPopup();
        frame();
        pad(pd::PadButton::Up);  // the first press shows the ring
        ASSERT_TRUE(world.ui().focus_on(world, &field().object()));
        pad(pd::PadButton::A);
        ASSERT_TRUE(board().is_open());
    }
    /// A press of the board's key, as A with the ring on it does.
    void key(const std::string& name) {
        pd::Object* k = world.find("Lobby/NameDialog/Board/Body/" + name);
        ASSERT_NE(k, nullptr) << name;
        ASSERT_TRUE(world.ui().focus_on(world, k)) << name << " is in the ring's reach";
        pad(pd::PadButton::A);
    }
};

TEST_F(NameBoard, WhatItsKeysTypeMeetsTheFieldsRulesAsTypedTextDoes) {
    // the same letters typed on a keyboard, for comparison
    lobby().ONCLICK_open_nameDogPopup();
    frame();
    world.input().text_input(std::string(20, 'q'));
    frame();
    const std::string typed = field().text();
    ASSERT_EQ(static_cast<int>(typed.size()), field().character_limit) << "the field keeps to its limit";

    open_board();
    EXPECT_EQ(field().text(), "") << "the dialog opens on an empty field";
    EXPECT_TRUE(board().capitals()) << "a name starts with a capital";
    key("Key_q");
    EXPECT_FALSE(board().capitals()) << "capitals last one letter";
    for (int i = 0; i < 19; ++i) key("Key_q");
    EXPECT_EQ(field().text(), "Q" + typed.substr(1)) << "the board's keys stop at the same limit";
    key("Erase");
    key("Capitals");
    key("Key_z");
    key("Space");
    EXPECT_EQ(field().text(), "Q" + typed.substr(1, typed.size() - 2) + "Z") << "no room left for the space";

    // Done on an empty field: the name stays, as an empty typed name does
    const std::string before = game().dog_name;
    for (size_t i = 0; i < typed.size(); ++i) key("Erase");
    EXPECT_EQ(field().text(), "");
    EXPECT_TRUE(board().capitals()) << "an empty field starts again in capitals";
    key("Done");
    EXPECT_FALSE(board().is_open());
    EXPECT_FALSE(shown(lobby().nameDogpopup));
    EXPECT_EQ(game().dog_name, before);
}

TEST_F(NameBoard, BErasesThenLeavesTheBoardAndStartConfirms) {
    open_board();
    key("Key_b");
    key("Key_o");
    pad(pd::PadButton::B);
    EXPECT_EQ(field().text(), "B");
    EXPECT_TRUE(board().is_open());
    pad(pd::PadButton::B);
    EXPECT_EQ(field().text(), "");
    EXPECT_TRUE(board().is_open()) << "B erased the last letter; the board stays";
    pad(pd::PadButton::B);
    EXPECT_FALSE(board().is_open()) << "B on an empty field leaves the board";
    EXPECT_TRUE(shown(lobby().nameDogpopup)) << "and only the board";
    EXPECT_EQ(world.ui().focused(), &field().object()) << "the ring is back on the field";

    // A opens it again; a finger's tap on a key types as well
    pad(pd::PadButton::A);
    ASSERT_TRUE(board().is_open());
    ASSERT_TRUE(world.ui().tap(*world.find("Lobby/NameDialog/Board/Body/Key_m")));
    frame();
    pad(pd::PadButton::Up);  // back to the pad: its first press shows the ring again
    key("Key_o");
    EXPECT_EQ(field().text(), "Mo");
    pad(pd::PadButton::Start);
    EXPECT_FALSE(shown(lobby().nameDogpopup));
    EXPECT_EQ(game().dog_name, "Mo");

    // a new naming starts on the dialog, not on the board left open behind it
    lobby().ONCLICK_open_nameDogPopup();
    frame();
    EXPECT_FALSE(board().is_open());
    EXPECT_EQ(world.ui().letter_board(), nullptr);
}

TEST_F(NameBoard, EscapeLeavesTheBoardAndBackOnTheDialogClosesIt) {
    open_board();
    pad(pd::PadButton::Back);
    EXPECT_FALSE(board().is_open());
    EXPECT_TRUE(shown(lobby().nameDogpopup));
    pad(pd::PadButton::B);
    EXPECT_FALSE(shown(lobby().nameDogpopup)) << "without the board B is the escape key";
}

}  // namespace
