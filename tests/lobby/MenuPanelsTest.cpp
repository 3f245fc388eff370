// The rolling counters and the menu panels' contents, through the lobby scene.
#include <filesystem>
#include <set>

#include "core/Functions.h"
#include "core/GameWorld.h"
#include "core/TermKeys.h"
#include "lobby/GoldsShop.h"
#include "lobby/Lobby.h"
#include "platform/Ui.h"
#include "platform/sdl/Backend.h"
#include "platform/ui/InputField.h"

namespace {

// Checks what the lobby's counters and menu panels show against the state of the game behind them.
// SetUp() starts the lobby, so a test begins with the scene built and its first frame already run.
// Most tests then write a balance, level or flag straight into the game, open or refresh a panel,
// and read its texts, pictures and buttons back through the Canvas_common, Lobby and SlidingNumber
// instances. Others go through taps, with a frame run after a tap before its result is read. A
// value written directly does not redraw a panel that is already open, so those tests call the
// matching apply method themselves.
class Menus : public GameWorld {
public:
    void SetUp() override {
        GameWorld::SetUp();
        start_lobby();
    }
    Canvas_common& cc() { return *Canvas_common::Instance; }
    SlidingNumber& counters() { return *SlidingNumber::Instance; }
    std::string golds_shown() { return counters().goldsText->text(); }
};

TEST_F(Menus, TheGoldCounterRollsFromZeroToTheCountInTwoThirdsOfASecond) {
    // the first frame set the target; 20 frames are a third of a second
    frames(19);
    // A roll lasts 0.667 s, or 40 frames at 60 a second. The first frame and these 19 make 20,
    // half the roll, so 0 to 1,000 stands at 500; 20 more complete it.
    EXPECT_EQ(golds_shown(), "500");
    frames(20);
    EXPECT_EQ(golds_shown(), "1,000");
    EXPECT_EQ(counters().diamondsText->text(), "5");
}

TEST_F(Menus, ANewTargetDuringARollStartsAFullRollFromTheShownValue) {
    // Sixty frames outlast the first roll, so the counter rests at 1,000 before the spending
    // starts a new one.
    frames(60);
    game().use_gold(500, false);  // 1000 -> 500
    frames(20);
    EXPECT_EQ(golds_shown(), "750");
    game().income_gold(1000);  // to 1500 from 750, in a full 0.667 s
    frames(20);
    // Halfway from 750 to 1,500 is 750 + 375 = 1,125. A roll starting from the old target of 500
    // would show 1,000 here, and one that kept the old roll's remaining time would already have
    // reached 1,500.
    EXPECT_EQ(golds_shown(), "1,125");
    frames(20);
    EXPECT_EQ(golds_shown(), "1,500");
}

TEST_F(Menus, CountersRollWhileTimeIsFrozenAndALongFrameCompletesTheRoll) {
    // With the time scale at 0, a counter driven by game time would stay where it was; reaching
    // 1,000 shows that the roll runs on real time.
    world.time().time_scale = 0;
    frames(40);
    EXPECT_EQ(golds_shown(), "1,000");
    game().income_gold(9000);
    // The limit on a frame's length is raised so that 0.9 s counts in full. That is longer than
    // the 0.667 s roll, which has to stop exactly at 10,000 and not run past it.
    world.time().max_delta = 1.0f;
    frame(0.9f);
    EXPECT_EQ(golds_shown(), "10,000");
}

TEST_F(Menus, JumpKeySideMarksAndSaves) {
    // Setting the flag alone repaints nothing, so apply_jumpKeyLeft() follows.
    // change_jumpKey_position() further down sets the flag, saves it and repaints in one call.
    Data::jump_key_left = true;
    cc().apply_jumpKeyLeft();
    auto colour = [](const pd::Ref<pd::Object>& b) { return b->get_component<pd::Image>()->color(); };
    EXPECT_EQ(colour(cc().jumpKeyLeft), Canvas_common::chosen_side_color);
    EXPECT_EQ(colour(cc().jumpKeyRight), Canvas_common::other_side_color);
    EXPECT_TRUE(cc().jumpKeyLeft->find_child("check")->active_self());
    EXPECT_FALSE(cc().jumpKeyRight->find_child("check")->active_self());
    cc().change_jumpKey_position(false);
    EXPECT_FALSE(Data::jump_key_left);
    // The default of -1 tells a missing key from a saved 0, which means the right side.
    EXPECT_EQ(world.store().get_int("JumpKeyLeft", -1), 0);
    EXPECT_EQ(colour(cc().jumpKeyRight), Canvas_common::chosen_side_color);
    EXPECT_FALSE(cc().jumpKeyLeft->find_child("check")->active_self());
}

TEST_F(Menus, MusicMarkFollowsTheSetting) {
    // The cross marks a setting that is off, so a lobby just started has none on the music. Music
    // and sound are switched separately, each with its own cross.
    EXPECT_FALSE(cc().music_x_Object->active_self());
    cc().music_on_off();
    EXPECT_TRUE(cc().music_x_Object->active_self());
    cc().sound_on_off();
    EXPECT_TRUE(cc().sound_x_Object->active_self());
    cc().sound_on_off();
    EXPECT_FALSE(cc().sound_x_Object->active_self());
}

TEST_F(Menus, DogsPanelBeforeAndAfterBuying) {
    game().open_dogs_popup();
    EXPECT_TRUE(cc().buyBeagleBtn->active_self());
    EXPECT_FALSE(cc().chooseBeagleBtn->active_self());
    EXPECT_EQ(cc().beagleCostText->text(), "20");
    EXPECT_TRUE(cc().malteseCheck->active_self());
    // The click handler itself refuses a breed not yet bought; hiding the choose button is not the
    // only guard.
    cc().ONCLICK_select_breed_beagle();
    EXPECT_EQ(game().breed, breedList::Maltese) << "an unbought breed cannot be chosen";

    // The flag is set without going through a purchase, so the panel's buttons have to be
    // refreshed by hand before the breed is chosen.
    game().bought_beagle = true;
    cc().apply_breed_btn();
    cc().ONCLICK_select_breed_beagle();
    EXPECT_EQ(game().breed, breedList::Beagle);
    EXPECT_EQ(world.store().get_string("Breed", ""), "Beagle");
    EXPECT_TRUE(cc().beagleCheck->active_self());
    EXPECT_FALSE(cc().malteseCheck->active_self());
    // The lobby holds an object and an image for each breed, and a choice has to swap both pairs.
    // The way back to Maltese is checked as well, since a handler that only showed the new breed
    // would leave two dogs on screen.
    EXPECT_TRUE(shown(Lobby::Instance->beagleObject));
    EXPECT_FALSE(shown(Lobby::Instance->malteseObject));
    EXPECT_TRUE(shown(Lobby::Instance->beagleImage));
    cc().ONCLICK_select_breed_maltese();
    EXPECT_TRUE(shown(Lobby::Instance->malteseObject));
    EXPECT_FALSE(shown(Lobby::Instance->beagleObject));
    EXPECT_TRUE(shown(Lobby::Instance->malteseImage));
    EXPECT_FALSE(shown(Lobby::Instance->beagleImage));
}

TEST_F(Menus, StagePanelShowsClearsAsStars) {
    // The counts are set before the panel opens because opening it is what fills in the texts and
    // stars. Stage A is left alone and so stands at 0.
    Achievement::Instance->stage_b_clear.current_value = 3;
    Achievement::Instance->stage_c_clear.current_value = 7;
    game().open_play_game_popup();
    EXPECT_EQ(cc().stageA_clear_count_text->text(), "(0/5)");
    EXPECT_EQ(cc().stageB_clear_count_text->text(), "(3/5)");
    EXPECT_EQ(cc().stageC_clear_count_text->text(), "(7/5)");
    EXPECT_EQ(cc().stageA_star_image->sprite, cc().star_sprites[0]);
    EXPECT_EQ(cc().stageB_star_image->sprite, cc().star_sprites[3]);
    // The text gives the true count, "(7/5)", but the picture stops at the fifth star: 7 clears
    // use star_sprites[5], while 3 clears use star_sprites[3].
    EXPECT_EQ(cc().stageC_star_image->sprite, cc().star_sprites[5]);
    // Clears do not unlock a stage: with 7 of them stage C still offers its unlock button, at a
    // cost of 30, in place of the play button.
    EXPECT_TRUE(cc().unlockStageC_btn->active_self());
    EXPECT_FALSE(cc().playStageC_btn->active_self());
    EXPECT_EQ(cc().stageC_cost->text(), "30");
}

TEST_F(Menus, UpgradePanelAtTheFirstAndTheLastLevel) {
    game().open_upgarde_popup();
    EXPECT_EQ(cc().levelText->text(), "<size=35>LV.</size> 1");
    EXPECT_EQ(cc().levelCurrentText->text(), "(1/50)");
    EXPECT_EQ(cc().HP_CurrentText->text(), "(540/2500)");
    EXPECT_EQ(cc().levelUpCostText->text(), "500");
    EXPECT_TRUE(cc().levelUpBtn->interactable());
    // The level is written directly while the panel is open, so apply_level() has to redraw it. At
    // level 50 both bars are full, 50/50 and 2500/2500, and there is no further level to buy.
    game().user_level = 50;
    cc().apply_level();
    EXPECT_EQ(cc().levelCurrentText->text(), "(50/50)");
    EXPECT_EQ(cc().HP_CurrentText->text(), "(2500/2500)");
    EXPECT_FLOAT_EQ(cc().levelSlider->normalized_value(), 1.0f);
    EXPECT_FLOAT_EQ(cc().HP_Slider->normalized_value(), 1.0f);
    EXPECT_FALSE(cc().levelUpBtn->interactable());
}

TEST_F(Menus, TheLobbyShowsTheCapitalisedNameAndLevel) {
    // set_dog_name() changes the name and apply_dog_name() puts it on the badge. Only the shown
    // form is capitalised, with the first letter raised and the rest lowered: "rEX" becomes "Rex".
    game().set_dog_name("rEX");
    Lobby::Instance->apply_dog_name();
    EXPECT_EQ(Lobby::Instance->dogNameText->text(), "Rex");
    EXPECT_EQ(Lobby::Instance->levelText->text(), "<size=17>LV.</size> 1");
    // the player's own text is drawn as typed: a tag in a name is letters, not mark-up
    game().set_dog_name("<size=400>x");
    Lobby::Instance->apply_dog_name();
    // Mark-up is switched off for the name alone. The level's label depends on its own size tag,
    // so it has to keep rich text on.
    EXPECT_FALSE(Lobby::Instance->dogNameText->rich_text);
    EXPECT_EQ(Lobby::Instance->dogNameText->text(), "<size=400>x");
    EXPECT_TRUE(Lobby::Instance->levelText->rich_text);
}

// The naming dialog through taps and typing, as a player uses it.
TEST_F(Menus, TheNameDialogOpensEmptyAndTakesOnlyWhatTheBadgeCanShow) {
    // The check has to be in place before anything is typed; it is what lets the field turn down
    // characters that the font cannot draw.
    pd::sdl::install_glyph_check(world);
    Lobby& lobby = *Lobby::Instance;
    pd::InputField& field = *lobby.dogNameInputText;
    pd::Object& hint = field.hint->object();
    // An ASSERT that fails in here leaves only the lambda, not the test, so the test would run on
    // to its next checks.
    auto open_and_focus = [&] {
        lobby.ONCLICK_open_nameDogPopup();
        frame();
        ASSERT_TRUE(world.ui().tap(field.object()));
        frame();
        ASSERT_TRUE(field.is_focused());
    };
    open_and_focus();
    EXPECT_EQ(field.text(), "") << "the old name is not there to be typed onto";
    // What is typed, what the field keeps of it, and whether the hint shows afterwards.
    struct Case {
        const char* typed;
        const char* kept;
        bool hint;
    };
    // The hint shows when characters are refused, not when a text is merely cut at 12. Some
    // literals are split before a "b" because that letter is a hex digit and would otherwise be
    // read as part of the escape in front of it. The last case types 13 three-byte characters and
    // keeps 12 of them, 36 bytes.
    const Case cases[] = {
        {"Biscuit", "Biscuit", false},
        {"\xEB\xB3\xB4\xEB\xA6\xAC", "\xEB\xB3\xB4\xEB\xA6\xAC", false},  // Hangul is in the font
        {"a\xF0\x9F\x90\xB6"
         "b",
         "ab", true},  // a dog emoji would be a box
        {"a\x01\x1B[31m\x7F"
         "b",
         "a[31mb", true},  // control characters
        {"a\xED\xA0\x80"
         "b\xFF",
         "ab", true},  // a surrogate, a stray byte
        {"a\xEF\xB7\x90"
         "b\xEF\xBF\xBF",
         "ab", true},                                        // non-characters
        {"Sir Barksalot the Third", "Sir Barksalo", false},  // 12 characters at most
        {"\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4"
         "\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4",
         "\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4"
         "\xEB\xB3\xB4\xEB\xB3\xB4\xEB\xB3\xB4",
         false},  // counted in characters, not bytes
    };
    for (const Case& c : cases) {
        // The field is emptied first, since leftovers from the case before would use up part of
        // the 12 characters.
        field.set_text("", false);
        world.input().text_input(c.typed);
        frame();
        EXPECT_EQ(field.text(), c.kept) << c.typed;
        EXPECT_EQ(hint.active_self(), c.hint) << c.typed;
    }
    // a paste longer than the room left is cut at the limit too
    field.set_text("Rex", false);
    // "Rex" leaves room for 9 of the 20,000 pasted letters. The cut text is then followed through
    // the OK button into the game's name and the badge.
    world.ui().set_clipboard(std::string(20000, 'w'));
    field.on_key(pd::Key::V, /*ctrl=*/true, /*shift=*/false);
    EXPECT_EQ(field.text(), "Rex" + std::string(9, 'w'));
    ASSERT_TRUE(world.ui().tap(*world.find("Lobby/NameDialog/Body/Ok")));
    frame();
    EXPECT_EQ(game().dog_name, "Rex" + std::string(9, 'w'));
    EXPECT_EQ(lobby.dogNameText->text(), "Rex" + std::string(9, 'w'));
    open_and_focus();
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(hint.active_self()) << "the hint goes with the last refused text";
}

TEST_F(Menus, TappingTheTopBarOpensTheGoldsShop) {
    ASSERT_TRUE(world.ui().tap(*world.find("TopBar/Bar/GoldsShop")));
    frame();
    EXPECT_TRUE(game().check_activeself("GoldsShop"));
    ASSERT_TRUE(world.ui().tap(*world.find("Canvas_common/GoldsShop/Body/Close")));
    frame();
    EXPECT_FALSE(game().check_activeself("GoldsShop"));
}

// Every pack of the shop, bought through its own button and the question's OK, as a player would:
// one diamond short is refused and changes nothing; enough takes exactly the pack's price.
TEST_F(Menus, EveryGoldsPackTakesItsWholePriceThroughItsButton) {
    // These are copies taken before the first purchase. Packs are numbered from 1 in the scene and
    // from 0 in the lists, so Pack1 costs prices[0].
    const std::vector<int> golds = game().goldsChargeList, prices = game().goldsChargeListCost;
    ASSERT_EQ(golds.size(), 4u);
    ASSERT_EQ(prices.size(), 4u);
    // The lambda returns nothing because ASSERT needs that; a missing or unreachable control ends
    // the lambda and marks the test as failed.
    auto tap = [&](const std::string& path) {
        pd::Object* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(world.ui().tap(*o)) << path;
        frame();
    };
    for (int pack = 1; pack <= 4; ++pack) {
        const int price = prices[pack - 1];
        SCOPED_TRACE("pack " + std::to_string(pack) + " for " + std::to_string(price) + " diamonds");
        // A price of 0 would make the balance one short of it negative.
        ASSERT_GT(price, 0);
        // Read anew for each pack, because the golds bought in earlier rounds stay in the game.
        const int64_t golds_before = game().golds;
        const std::string buy = "Canvas_common/GoldsShop/Body/List/Content/Pack" + std::to_string(pack) + "/Buy";

        game().diamonds = price - 1;
        tap("TopBar/Bar/GoldsShop");
        frames(3);  // the row of packs takes its places
        tap(buy);
        tap("Canvas_common/Qna/Body/Ok");
        // The question is asked even when the player cannot pay; the refusal comes after its OK,
        // as a notice, with both balances as they were.
        EXPECT_EQ(game().diamonds, price - 1);
        EXPECT_EQ(game().golds, golds_before);
        EXPECT_EQ(game().confirmText->text(), world.localisation().text(terms::You_do_not_enough_diamonds));
        tap("Canvas_common/Confirm/Body/Ok");

        // The 3 diamonds over the price show that exactly the price is taken; with no remainder, a
        // purchase that emptied the balance would pass too.
        game().diamonds = price + 3;
        tap(buy);
        tap("Canvas_common/Qna/Body/Ok");
        EXPECT_EQ(game().diamonds, 3);
        EXPECT_EQ(game().golds, golds_before + golds[pack - 1]);
        // A purchase is saved at once, diamonds as a number and golds as text. The default of -1
        // could not be mistaken for the 3 expected.
        EXPECT_EQ(world.store().get_int("Diamonds", -1), 3);
        EXPECT_EQ(world.store().get_string("Golds", ""), std::to_string(golds_before + golds[pack - 1]));
        // Closing the panels brings back the plain lobby, where the next round opens the shop from
        // the top bar again.
        game().close_all();
        frame();
    }
}

// The packs stand in their places from the frame the shop opens: a tap then, at the third pack as
// drawn, buys the third pack and no other.
TEST_F(Menus, ATapInTheFrameTheShopOpensBuysThePackTapped) {
    game().diamonds = 1000;
    const int64_t golds_before = game().golds;
    ASSERT_TRUE(world.ui().tap(*world.find("TopBar/Bar/GoldsShop")));
    // One frame only between opening and buying: waiting longer would hide a row whose packs first
    // stand in one place and then move under the finger.
    frame();
    ASSERT_TRUE(game().check_activeself("GoldsShop"));
    ASSERT_TRUE(world.ui().tap(*world.find("Canvas_common/GoldsShop/Body/List/Content/Pack3/Buy")));
    frame();
    ASSERT_TRUE(world.ui().tap(*world.find("Canvas_common/Qna/Body/Ok")));
    frame();
    // Index 2 is the third pack. Had the tap landed on a neighbour, the diamonds spent or the
    // golds gained would be another pack's.
    EXPECT_EQ(game().diamonds, 1000 - game().goldsChargeListCost[2]);
    EXPECT_EQ(game().golds, golds_before + game().goldsChargeList[2]);
}

// A level bought through the open upgrade panel shows in the panel at once, behind the confirmation:
// the level, the health it brings and both bars; the last level turns the button off.
TEST_F(Menus, ALevelUpRefreshesTheOpenUpgradePanel) {
    auto tap = [&](const std::string& path) {
        pd::Object* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(world.ui().tap(*o)) << path;
        frame();
    };
    game().golds = 100000;
    // Two levels below the last, so the loop buys one ordinary level and then the final one. The
    // golds are set high enough that neither purchase fails for want of money.
    game().user_level = 48;
    tap("Lobby/UpgradeButton");
    ASSERT_EQ(cc().levelCurrentText->text(), "(48/50)");
    for (int level = 49; level <= 50; ++level) {
        tap("Canvas_common/Upgrade/Body/LevelUp");
        tap("Canvas_common/Qna/Body/Ok");
        ASSERT_EQ(game().user_level, level);
        EXPECT_TRUE(game().check_activeself("Upgrade"));
        // The expected health comes from the game's own calculate_max_hp(), so the panel is
        // compared with the value in force at the new level.
        const std::string lv = std::to_string(level), hp = std::to_string(game().calculate_max_hp());
        EXPECT_EQ(cc().levelText->text(), std::string("<size=35>LV.</size> ").append(lv));
        EXPECT_EQ(cc().levelCurrentText->text(), std::string("(").append(lv).append("/50)"));
        EXPECT_EQ(cc().HP_CurrentText->text(), std::string("(").append(hp).append("/2500)"));
        // The bar runs from 0 to the last level, so level 49 fills 49 / 50 = 0.98 of it.
        EXPECT_FLOAT_EQ(cc().levelSlider->normalized_value(), level / 50.0f);
        EXPECT_FLOAT_EQ(cc().HP_Slider->normalized_value(), game().calculate_max_hp() / 2500.0f);
        // The confirmation is put away before the next round taps the button on the panel behind
        // it.
        tap("Canvas_common/Confirm/Body/Ok");
    }
    EXPECT_FALSE(cc().levelUpBtn->interactable());
}

}  // namespace

namespace {

TEST_F(Menus, TheGoldsShopWritesAPairOfLabelsPerPackAndLeavesTheRest) {
    // Two packs against three pairs of labels: the shop has to stop at the shorter list and leave
    // the third pair as it was. The lists are replaced before the component's first frame, which
    // is when it writes the labels.
    game().goldsChargeList = {5000, 1250000};
    game().goldsChargeListCost = {10, 900};
    pd::Object& panel = world.create("Shop");
    GoldsShop& shop = panel.add_component<GoldsShop>();
    for (const char* name : {"g0", "g1", "g2"})
        shop.goldsText.push_back(&pd::ui::make_text(panel, name, "untouched", pd::Anchor::Center, {}, {10, 10}));
    for (const char* name : {"d0", "d1", "d2"})
        shop.diamondsText.push_back(&pd::ui::make_text(panel, name, "untouched", pd::Anchor::Center, {}, {10, 10}));
    frame();
    EXPECT_EQ(shop.goldsText[0]->text(), "5,000 Golds");
    EXPECT_EQ(shop.diamondsText[0]->text(), "10");
    EXPECT_EQ(shop.goldsText[1]->text(), "1,250,000 Golds");
    EXPECT_EQ(shop.diamondsText[1]->text(), "900");
    EXPECT_EQ(shop.goldsText[2]->text(), "untouched");
    EXPECT_EQ(shop.diamondsText[2]->text(), "untouched");
    // the word is the player's language's
    world.localisation().set_current_language("Korean");
    // The shop has to notice the change of language by itself; nothing but a frame is run between
    // the change and the check.
    frame();
    EXPECT_EQ(shop.goldsText[0]->text(), "5,000 " + world.localisation().text(terms::label_golds));
    EXPECT_NE(shop.goldsText[0]->text(), "5,000 Golds");
    world.localisation().set_current_language("English");
}

TEST_F(Menus, TheShopListsEveryPackOfTheDataFile) {
    // the row holds one card per pack of assets/data/game.json, each with its golds and price
    ASSERT_TRUE(world.ui().tap(*world.find("TopBar/Bar/GoldsShop")));
    frames(2);
    const pd::Object* row = world.find("Canvas_common/GoldsShop/Body/List/Content");
    ASSERT_NE(row, nullptr);
    // The sizes are compared first, and a difference ends the test, because the loop indexes the
    // cards by the list's length. Cards stand in the order of the lists, so card 0 is pack 0.
    ASSERT_EQ(row->children().size(), game().goldsChargeList.size());
    for (size_t i = 0; i < game().goldsChargeList.size(); ++i) {
        const pd::Object& card = *row->children()[i];
        EXPECT_EQ(card.find_child("Golds")->get_component<pd::Text>()->text(),
                  Functions::change_display_num(game().goldsChargeList[i]) + " Golds");
        EXPECT_EQ(card.find_path("Buy/Cost")->get_component<pd::Text>()->text(),
                  Functions::change_display_num(game().goldsChargeListCost[i]));
    }
}

TEST_F(Menus, EachClearCountHasItsOwnStarPicture) {
    // A set drops repeats, so it is as long as the list only when no picture is used twice.
    const std::set<std::string> distinct(cc().star_sprites.begin(), cc().star_sprites.end());
    EXPECT_EQ(distinct.size(), cc().star_sprites.size());
    for (const std::string& picture : cc().star_sprites)
        EXPECT_TRUE(std::filesystem::exists(std::string(PAWDASH_ASSETS_DIR) + "/art/" + picture)) << picture;
}

TEST_F(Menus, TheExitPanelShowsEachBannerWithItsTitleInItsOwnLanguage) {
    for (const char* language : {"English", "Korean"}) {
        SCOPED_TRACE(language);
        // The language is set before pre_exit(), which picks the banners to show by it.
        world.localisation().set_current_language(language);
        const bool korean = std::string(language) == "Korean";
        const std::vector<Banner>& set = korean ? game().links.banners_ko : game().links.banners_en;
        // With a single banner, next_ad() would have nothing else to turn to.
        ASSERT_GE(set.size(), 2u);
        for (const Banner& b : set) {
            EXPECT_TRUE(std::filesystem::exists(std::string(PAWDASH_ASSETS_DIR) + "/art/" + b.picture)) << b.picture;
            EXPECT_FALSE(b.title.empty()) << b.picture;
        }
        game().pre_exit();
        for (size_t i = 0; i < set.size(); ++i) {
            // The index is read again on each step, so the test does not assume which banner the
            // panel opens on, only that picture and title come from the same entry.
            const Banner& on_show = set[static_cast<size_t>(game().ad_display)];
            EXPECT_EQ(game().ad_image->sprite, on_show.picture);
            EXPECT_EQ(game().ad_title->text(), on_show.title);
            game().next_ad();
        }
        game().close_all();
    }
    world.localisation().set_current_language("English");
}

}  // namespace

namespace {

TEST_F(Menus, TheStudiosPagesOpenFromTheSettingsInTheBrowser) {
    // Each button of the settings panel is paired with the key its address is stored under in the
    // game's links.
    const struct {
        const char* button;
        const char* link;
    } cases[] = {{"RateUs", "Quillmere_giveStar"},
                 {"MoreGames", "Quillmere_playstore"},
                 {"Facebook", "Quillmere_facebook"},
                 {"Twitter", "Quillmere_twitter"}};
    ASSERT_TRUE(world.ui().tap(*world.find("TopBar/Bar/Settings")));
    frames(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(world.ui().tap(*world.find(std::string("Canvas_common/Settings/Body/") + c.button)));
        frame();
        // back() must not be called on an empty list, so a tap that opened nothing ends the test
        // here.
        ASSERT_FALSE(outside->opened().empty());
        EXPECT_EQ(outside->opened().back(), game().links.link(c.link));
    }
    // Four taps have to make four openings; a button that opened its page twice would pass the
    // checks in the loop but not this one.
    EXPECT_EQ(outside->opened().size(), std::size(cases));
}

}  // namespace
