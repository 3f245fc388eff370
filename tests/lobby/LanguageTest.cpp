// The player's language from the first frame: on a Korean device the first lobby, its panels and
// dialogs are Korean before anything is drawn, and a change of language rewrites every label.
#include <set>

#include "core/Data.h"
#include "core/GameWorld.h"
#include "core/LanguageChoice.h"
#include "core/TermKeys.h"
#include "lobby/Achievement.h"
#include "lobby/Canvas_common.h"
#include "platform/Ui.h"

namespace {

// Searches the lobby's labels for English text left over while Korean is in use. english_only()
// builds the set of English texts by switching the world's own localisation to and fro, and
// english_labels() counts the labels whose text is in that set and reports each by name. The first
// three tests start the lobby, change the language or the saved choice, run a frame and then read
// the labels; the last works on the store alone. Where a test sets the device's language, it does
// so before start_lobby(), because the language is settled as the lobby starts.
class Language : public GameWorld {
public:
    Canvas_common& cc() { return *Canvas_common::Instance; }
    /// Every label of the lobby scene, shown or not.
    std::vector<pd::Text*> labels() {
        std::vector<pd::Text*> out;
        for (const char* root : {"Canvas_common", "Lobby", "TopBar", "Advert"})
            if (pd::Object* o = world.find(root)) o->get_components_in_children<pd::Text>(out, true);
        return out;
    }
    /// Texts of the terms whose English differs from their Korean, in English.
    std::set<std::string> english_only() {
        // The terms are looked up through the live localisation, so the language in use is
        // remembered here and put back before returning; otherwise the caller's later checks would
        // run in Korean.
        pd::Localisation& loc = world.localisation();
        const std::string was = loc.current_language();
        std::set<std::string> out;
        std::vector<const char*> keys(std::begin(terms::labels), std::end(terms::labels));
        keys.insert(keys.end(), std::begin(terms::message_terms), std::end(terms::message_terms));
        for (int i = 0; i < enum_count<Achievement_ID>(); ++i)
            keys.push_back(Achievement::name_term(Achievement_ID(i)));
        for (const char* k : keys) {
            loc.set_current_language("English");
            const std::string en = loc.text(k);
            loc.set_current_language("Korean");
            // A term spelt alike in both languages would make a correct Korean label count as
            // English, and an empty text would match blank labels, so both are left out.
            if (loc.text(k) != en && !en.empty()) out.insert(en);
        }
        loc.set_current_language(was);
        return out;
    }
    int english_labels() {
        // Only a whole text matches: a label that puts a number before a term, such as "5,000
        // Golds", is not found by the entry "Golds".
        const std::set<std::string> en = english_only();
        int n = 0;
        for (pd::Text* t : labels())
            if (en.count(t->text())) {
                ADD_FAILURE() << t->object().name() << " shows \"" << t->text() << "\"";
                ++n;
            }
        return n;
    }
};

TEST_F(Language, AFreshInstallOnAKoreanDeviceOpensOnAKoreanLobby) {
    pd::Localisation::set_device_language_override("Korean");
    start_lobby();
    EXPECT_EQ(world.localisation().current_language(), "Korean");
    EXPECT_EQ(world.find("Lobby/PlayButton/Text")->get_component<pd::Text>()->text(), text(terms::label_play));
    // The comparison above would also hold if both sides were English; this one rules that out.
    EXPECT_NE(text(terms::label_play), "Play");
    EXPECT_EQ(english_labels(), 0);
    // the panels and the dialogs too, once they show
    game().pre_exit();
    game().open_popup("Achievement");
    frame();
    EXPECT_EQ(english_labels(), 0);
}

TEST_F(Language, AChangeOfLanguageRewritesTheLabelsOnScreen) {
    start_lobby();
    // Both references are taken before the change and read after it, so the test shows that the
    // same components are rewritten, not replaced by new ones.
    pd::Text& play = *world.find("Lobby/PlayButton/Text")->get_component<pd::Text>();
    pd::Text& title = *world.find("Canvas_common/Settings/Body/Title")->get_component<pd::Text>();
    EXPECT_EQ(play.text(), "Play");
    world.localisation().set_current_language("Korean");
    frame();
    EXPECT_EQ(play.text(), text(terms::label_play));
    EXPECT_EQ(title.text(), text(terms::label_settings_title));
    EXPECT_EQ(english_labels(), 0);
    // the achievement list's rows, built when it opens, name the achievements in the new language
    game().ONCLICK_open_achievement();
    frame();
    EXPECT_EQ(
        world.find("Canvas_common/Achievement/Body/List/Content/kill_hawk/name")->get_component<pd::Text>()->text(),
        text(Achievement::name_term(Achievement_ID::kill_hawk)));
    EXPECT_EQ(english_labels(), 0);
    world.localisation().set_current_language("English");
    frame();
    EXPECT_EQ(play.text(), "Play");
}

TEST_F(Language, ThePlayersChoiceIsKeptAndShownAtOnceOnHiddenPanelsToo) {
    // With an English device, "System" and "Korean" lead to different languages, so the switch
    // back to "System" at the end can be seen.
    pd::Localisation::set_device_language_override("English");
    start_lobby();
    EXPECT_EQ(game().language, "System") << "a save without the key follows the device";
    pd::Text& upgrade_title = *world.find("Canvas_common/Upgrade/Body/Title")->get_component<pd::Text>();
    // If the panel were already showing, the check on its title below would prove nothing about
    // hidden panels.
    ASSERT_FALSE(world.find("Canvas_common/Upgrade")->active_self());
    cc().change_language("Korean");
    frame();
    EXPECT_EQ(world.store().get_string("Language", ""), "Korean");
    EXPECT_EQ(upgrade_title.text(), text(terms::label_upgrade_title)) << "a hidden panel, in Korean already";
    EXPECT_NE(upgrade_title.text(), "Upgrade");
    EXPECT_EQ(english_labels(), 0);
    EXPECT_EQ(game().get_breed_name("Beagle"), text(terms::Beagle)) << "the breed names follow too";
    // the chosen button is marked as the jump key's chosen side is
    pd::Object& korean = *world.find("Canvas_common/Settings/Body/LanguageKorean");
    pd::Object& system = *world.find("Canvas_common/Settings/Body/LanguageSystem");
    EXPECT_TRUE(korean.find_child("check")->active_self());
    EXPECT_FALSE(system.find_child("check")->active_self());
    cc().change_language("System");
    frame();
    EXPECT_EQ(world.localisation().current_language(), "English");
    // The store holds the word "System", not the "English" it led to, so the choice goes on
    // following the device.
    EXPECT_EQ(world.store().get_string("Language", ""), "System");
    EXPECT_TRUE(system.find_child("check")->active_self());
}

TEST_F(Language, ASavedChoiceThatIsNoLanguageFollowsTheDevice) {
    pd::Localisation::set_device_language_override("Korean");
    struct Case {
        const char* stored;
        const char* shown;
    };
    // the command line stands in for the device here, so even English loses to it
    for (const Case c : {Case{"", "Korean"}, Case{"Klingon", "Korean"}, Case{"korean", "Korean"}}) {
        // "korean" differs from a real choice only in its capital letter, so names are matched
        // with their case.
        world.store().set_string("Language", c.stored);
        EXPECT_EQ(language_choice::saved(world.store()), "System") << c.stored;
        EXPECT_EQ(language_choice::at_start(world.store()), c.shown) << c.stored;
    }
    // A number under a key that should hold text reads as no choice made.
    world.store().set_int("Language", 1);
    EXPECT_EQ(language_choice::saved(world.store()), "System");
    world.store().set_string("Language", "English");
    // saved() reports the player's choice and at_start() the language to open in; here they
    // differ, "English" against "Korean".
    EXPECT_EQ(language_choice::saved(world.store()), "English");
    EXPECT_EQ(language_choice::at_start(world.store()), "Korean") << "--language beats the choice";
}

}  // namespace
