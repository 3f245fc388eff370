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
    world.input().text_input("R");  // a keyboard's capital, then the board goes on in small letters
    frame();
    EXPECT_FALSE(board().capitals());
    key("Erase");
    EXPECT_TRUE(board().capitals());
    key("Latin/Key_q");
    EXPECT_FALSE(board().capitals()) << "capitals last one letter";
    for (int i = 0; i < 19; ++i) key("Latin/Key_q");
    EXPECT_EQ(field().text(), std::string("Q").append(typed, 1, std::string::npos))
        << "the board's keys stop at the same limit";
    key("Erase");
    key("Latin/Capitals");
    key("Latin/Key_z");
    key("Space");
    EXPECT_EQ(field().text(), std::string("Q").append(typed, 1, typed.size() - 2).append("Z"))
        << "no room left for the space";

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
    EXPECT_FALSE(world.ui().text_input_active()) << "no system keyboard over the board";
    key("Latin/Key_b");
    EXPECT_FALSE(world.ui().text_input_active()) << "nor after a key types";
    key("Latin/Key_o");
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
    EXPECT_EQ(world.ui().text_input_active(), field().is_focused()) << "a keyboard types into the field again";

    // A opens it again; a finger's tap on a key types as well
    pad(pd::PadButton::A);
    ASSERT_TRUE(board().is_open());
    ASSERT_TRUE(world.ui().tap(*world.find("Lobby/NameDialog/Board/Body/Latin/Key_m")));
    frame();
    EXPECT_FALSE(world.ui().text_input_active()) << "a finger's key takes the field back without the keyboard";
    pad(pd::PadButton::Up);  // back to the pad: its first press shows the ring again
    key("Latin/Key_o");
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

TEST_F(NameBoard, TheHangulPagePutsSyllablesTogetherInTheFieldAsAnInputMethodDoes) {
    open_board();
    ASSERT_EQ(board().page(), 0u) << "an English player starts on the Latin letters";
    key("Page");
    ASSERT_EQ(board().page(), 1u);
    EXPECT_FALSE(board().capitals()) << "Hangul has no capitals to start with";
    for (const char* k : {"Hangul/Key_ㅂ", "Hangul/Key_ㅏ", "Hangul/Key_ㄷ"}) key(k);
    EXPECT_EQ(field().text(), "");
    EXPECT_EQ(field().composition(), "받") << "the syllable being built is the field's composition";
    key("Hangul/Key_ㅜ");  // the ㄷ moves on to the next syllable
    EXPECT_EQ(field().text(), "바");
    EXPECT_EQ(field().composition(), "두");
    key("Hangul/Key_ㄱ");
    key("Erase");
    EXPECT_EQ(field().display_text(), "바두") << "erase takes back a letter of the syllable";
    key("Hangul/Key_ㄱ");
    key("Hangul/Capitals");
    key("Hangul/Key_ㅂ");  // ㅃ, which cannot close a syllable: a new one begins
    EXPECT_EQ(field().text(), "바둑");
    EXPECT_EQ(field().composition(), "ㅃ");
    key("Erase");
    key("Done");
    EXPECT_EQ(game().dog_name, "바둑");

    // the page stays for the next naming; the field's limit counts syllables as typed text does
    lobby().ONCLICK_open_nameDogPopup();
    frame();
    open_board();
    EXPECT_EQ(board().page(), 1u);
    for (int i = 0; i < 20; ++i) {
        key("Hangul/Key_ㅎ");
        key("Hangul/Key_ㅏ");
    }
    std::string full;
    for (int i = 0; i < field().character_limit; ++i) full += "하";
    EXPECT_EQ(field().display_text(), full);
    key("Done");
    EXPECT_EQ(game().dog_name, full);

    // a finger's taps on the keys build syllables too: the field keeps its edit under them
    lobby().ONCLICK_open_nameDogPopup();
    frame();
    open_board();
    for (const char* k : {"Hangul/Key_ㅎ", "Hangul/Key_ㅏ", "Hangul/Key_ㄴ"}) {
        ASSERT_TRUE(world.ui().tap(*world.find(std::string("Lobby/NameDialog/Board/Body/") + k)));
        frame();
    }
    EXPECT_TRUE(field().is_focused());
    EXPECT_EQ(field().composition(), "한");
    // typed text in between takes the composition's place, as an input method's committed text
    // does: the board's next letter starts a new syllable rather than build on the one gone
    world.input().text_input("x");
    frame();
    ASSERT_TRUE(world.ui().tap(*world.find("Lobby/NameDialog/Board/Body/Hangul/Key_ㅏ")));
    frame();
    EXPECT_EQ(field().text(), "x");
    EXPECT_EQ(field().composition(), "ㅏ");
}

}  // namespace
