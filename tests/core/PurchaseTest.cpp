// Spending and earning through the question and confirmation dialogs of the lobby.
#include "core/GameWorld.h"
#include "core/Qna.h"
#include "core/TermKeys.h"
#include "platform/StoreTestSupport.h"
#include "platform/store/SqliteStore.h"

namespace {

// Plays the lobby's purchases from the question to the notice, then checks the balances, the item,
// the texts, the sounds and the saved keys. The first call to Qna names the kind, the second gives
// the value and brings the question up, and OK makes the game charge, grant and open the
// confirmation. The fixtures differ in the store they run on: the world's own, an SQLite one in a
// temporary folder, or one that cannot save. A test that sets no balance relies on the starting
// 1000 golds and level 1.
class Purchases : public GameWorld {
public:
    void SetUp() override {
        GameWorld::SetUp();
        start_lobby();
    }
    /// What a buying button does: the kind by name, then the value; then OK.
    void ask_and_ok(const std::string& kind, const std::string& value) {
        Qna::Instance->ONCLICK_qna1(kind);
        Qna::Instance->ONCLICK_qna2(value);
        game().ONCLICK_qna_ok();
    }
    std::string confirm_text() const { return Game::Instance->confirmText->text(); }
};

TEST_F(Purchases, TheBeagleCostsTwentyDiamonds) {
    // The cases sit on both sides of the price: 19 diamonds are refused and stay 19, 20 are
    // accepted and leave 0. The refused case has to run first, because it expects Bought_beagle to
    // be absent from a store that both cases share.
    struct Case {
        int diamonds;
        bool bought;
        int diamonds_after;
    } cases[] = {{19, false, 19}, {20, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diamonds);
        game().diamonds = c.diamonds;
        // Puts the dog back for each case, so that a purchase in one round cannot pass for the
        // result of the next.
        game().bought_beagle = false;
        game().breed = breedList::Maltese;
        // The count of plays runs on through the whole test, so each case compares with its own
        // starting figure.
        const int errors_before = plays_of("error.wav");
        ask_and_ok("BuyDog", "Beagle");
        EXPECT_EQ(game().bought_beagle, c.bought);
        EXPECT_EQ(game().diamonds, c.diamonds_after);
        EXPECT_EQ(game().breed, c.bought ? breedList::Beagle : breedList::Maltese);
        EXPECT_EQ(confirm_text(), text(c.bought ? terms::You_bought_dog : terms::You_do_not_enough_diamonds));
        EXPECT_EQ(plays_of("error.wav") - errors_before, c.bought ? 0 : 1);
        EXPECT_FALSE(shown(game().qnaObject)) << "the question closes after every OK";
        // The default of -1 tells a key that was never written from a stored 0, so a refused
        // purchase must not write the flag at all.
        EXPECT_EQ(world.store().get_int("Bought_beagle", -1), c.bought ? 1 : -1);
    }
    EXPECT_EQ(world.store().get_string("Breed", ""), "Beagle");
}

// Having exactly the price is enough: 30 - 30 leaves 0 and the stage opens. The unlock button must
// also give way to the play button at once, without the lobby being started again.
TEST_F(Purchases, UnlockingTheThirdStageWithExactlyThirtyDiamonds) {
    game().diamonds = 30;
    ask_and_ok("UnlockStage", "stage_c");
    EXPECT_TRUE(game().unlock_stage_c);
    EXPECT_EQ(game().diamonds, 0);
    EXPECT_EQ(world.store().get_int("Unlock_stage_c", 0), 1);
    EXPECT_EQ(confirm_text(), text(terms::You_unlocked_stage));
    EXPECT_TRUE(shown(Canvas_common::Instance->playStageC_btn));
    EXPECT_FALSE(shown(Canvas_common::Instance->unlockStageC_btn));
}

TEST_F(Purchases, LevelUpToTheCapThenRefused) {
    // One level below the cap of 50, with exactly the 500 golds a level costs, so this purchase
    // reaches both limits together.
    game().user_level = 49;
    game().golds = 500;
    const int bonus_before = plays_of("bonus.wav");
    ask_and_ok("LevelUp", "");
    EXPECT_EQ(game().user_level, 50);
    EXPECT_EQ(game().golds, 0);
    EXPECT_EQ(confirm_text(), text(terms::Level_up_was_success));
    EXPECT_EQ(plays_of("bonus.wav") - bonus_before, 1);
    EXPECT_EQ(world.store().get_int("User_level", 0), 50);
    // Golds are saved as text while the level is saved as an integer, so each has to be read back
    // with the matching getter.
    EXPECT_EQ(world.store().get_string("Golds", ""), "0");

    // With far more golds than the price, only the cap can be the reason for the refusal, and
    // nothing may be charged.
    game().golds = 10'000;
    ask_and_ok("LevelUp", "");
    EXPECT_EQ(game().user_level, 50);
    EXPECT_EQ(game().golds, 10'000);
    EXPECT_EQ(confirm_text(), text(terms::You_are_already_max_level));
}

TEST_F(Purchases, LevelUpShortOfGoldsTellsOnceWithOneErrorSound) {
    // One gold short of the 500 a level costs. The shortage must be reported by a single notice
    // and a single sound, however many steps of the purchase notice it.
    game().golds = 499;
    const int errors_before = plays_of("error.wav");
    ask_and_ok("LevelUp", "");
    EXPECT_EQ(game().user_level, 1);
    EXPECT_EQ(game().golds, 499);
    EXPECT_EQ(confirm_text(), text(terms::You_do_not_enough_golds));
    EXPECT_EQ(plays_of("error.wav") - errors_before, 1);
}

TEST_F(Purchases, GoldsPackQuestionAndPurchase) {
    // Packs are counted from 1, so the value "2" means the second entry of both lists: 5000 golds
    // for 10 diamonds. The starting 1000 golds become 6000, and 10 - 10 diamonds leave 0.
    game().goldsChargeList = {1000, 5000, 12000, 30000, 99999};
    game().goldsChargeListCost = {5, 10, 20, 45, 0};
    game().diamonds = 10;
    Qna::Instance->ONCLICK_qna1("PurchaseGolds");
    Qna::Instance->ONCLICK_qna2("2");
    // The amount in the question is written with a thousands separator, while the saved text is
    // plain digits.
    EXPECT_EQ(game().qnaText->text(), text(terms::Purchase_golds_front) + "5,000" + text(terms::Purchase_golds_end));
    EXPECT_TRUE(shown(game().qnaObject));
    game().ONCLICK_qna_ok();
    EXPECT_EQ(game().golds, 6000);
    EXPECT_EQ(game().diamonds, 0);
    EXPECT_FALSE(shown(game().qnaObject));
    EXPECT_EQ(confirm_text(), text(terms::You_bought_golds));
    EXPECT_EQ(world.store().get_string("Golds", ""), "6000");
    EXPECT_TRUE(pd::log::contains("qna ok"));

    // pack 5 exists in the list but is not for sale
    pd::log::clear();
    // purchase_gold turns pack 5 away without a log line, whereas purchase, called directly below,
    // logs an error for it. The log had to be emptied first, since the OK above left its own line
    // there. A cost of 0 does not by itself bar a pack: the next test is granted one.
    game().purchase_gold(5);
    EXPECT_EQ(game().golds, 6000);
    EXPECT_EQ(pd::log::lines().size(), 0u);
    game().purchase(purchaseList::Golds, 5);
    EXPECT_TRUE(pd::log::contains("No gold list(purchase)", pd::LogLevel::Error));
    EXPECT_EQ(game().golds, 6000);
}

TEST_F(Purchases, AFreePackIsAlwaysGranted) {
    // The only pack costs 0, so it is granted even with no diamonds: 1000 + 777 = 1777.
    game().goldsChargeList = {777};
    game().goldsChargeListCost = {0};
    game().diamonds = 0;
    game().purchase_gold(1);
    EXPECT_EQ(game().golds, 1777);
}

TEST_F(Purchases, APackTheSceneLacksIsNeverHandedOutForNothing) {
    game().goldsChargeList = {1000};
    game().goldsChargeListCost = {5};
    game().diamonds = 50;
    // Pack 3 lies past the end of both one-entry lists. The missing cost must not be taken as 0,
    // which would make the pack free, so the call ends in an error with both balances unchanged.
    game().purchase_gold(3);
    EXPECT_EQ(game().golds, 1000);
    EXPECT_EQ(game().diamonds, 50);
    EXPECT_TRUE(pd::log::contains("No gold list(purchase)", pd::LogLevel::Error));
}

TEST_F(Purchases, SpendingExactlyEverythingLeavesZero) {
    game().golds = 250;
    EXPECT_TRUE(game().use_gold(250, true));
    EXPECT_EQ(game().golds, 0);
    // A spend the balance cannot cover returns false and leaves the golds at 0 rather than taking
    // them below it.
    EXPECT_FALSE(game().use_gold(1, true));
    EXPECT_EQ(game().golds, 0);
}

TEST_F(Purchases, AdvertQuestionShowsTheRewardRange) {
    // Calls the game with the enum value directly, without the lookup by name that Qna does for
    // the buttons.
    game().qna1(qnaList::WatchAD);
    game().qna2("");
    EXPECT_EQ(game().qnaText->text(),
              text(terms::Watch_AD_and_take_diamonds_first) + "5~9" + text(terms::Watch_AD_and_take_diamonds_end));
}

// Every question names what it is about in its title; a purchase says under the question what it
// costs (and a level-up what it gives); every notice has a title too, a refusal another than a success.
TEST_F(Purchases, EveryQuestionAndNoticeHasATitleAndAPurchaseSaysItsPrice) {
    // Hides the fixture's own text() inside this test and reads the terms straight from the
    // world's localisation.
    auto text = [this](const char* key) { return world.localisation().text(key); };
    struct Case {
        const char* kind;
        const char* value;
        const char* title;
        // Holds the finished text, whereas the title is a key that is looked up at the comparison.
        // Pack 2 costs 20 diamonds here because the test leaves the scene's own price list in
        // place. The level-up shows 540 and 580, the maximum health at levels 1 and 2, at 40 a
        // level.
        std::string detail;
    } cases[] = {
        {"PurchaseGolds", "2", terms::label_title_buy_golds,
         text(terms::label_price_front) + "20" + text(terms::label_price_diamonds_end)},
        {"BuyDog", "Beagle", terms::label_title_adopt_dog,
         text(terms::label_price_front) + "20" + text(terms::label_price_diamonds_end)},
        {"UnlockStage", "stage_c", terms::label_title_unlock_stage,
         text(terms::label_stage3_name) + text(terms::label_detail_separator) + text(terms::label_price_front) + "30" +
             text(terms::label_price_diamonds_end)},
        {"LevelUp", "", terms::label_level_up,
         text(terms::label_price_front) + "500" + text(terms::label_price_golds_end) +
             text(terms::label_detail_separator) + text(terms::label_max_health) + " 540" +
             text(terms::label_change_arrow) + "580"},
        {"WatchAD", "", terms::label_free_diamonds, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Qna::Instance->ONCLICK_qna1(c.kind);
        Qna::Instance->ONCLICK_qna2(c.value);
        EXPECT_EQ(game().qnaTitle->text(), text(c.title));
        // Both sides of the comparison above come from the same terms, so an empty title would
        // match an empty term without this check.
        EXPECT_FALSE(game().qnaTitle->text().empty());
        EXPECT_EQ(game().qnaDetail->text(), c.detail);
        // Closing instead of answering OK spends nothing, so the level-up case still finds the dog
        // at level 1.
        game().ONCLICK_qna_close();
    }
    // the notices: a refusal, a success and what a video says
    game().golds = 0;
    ask_and_ok("LevelUp", "");
    const std::string refused = game().confirmTitle->text();
    EXPECT_EQ(refused, text(terms::label_title_oops));
    game().confirm_ok();
    game().golds = 100000;
    ask_and_ok("LevelUp", "");
    EXPECT_EQ(game().confirmTitle->text(), text(terms::label_level_up));
    game().confirm_ok();
    // The second argument marks a refusal: with false the notice gets the neutral title, with true
    // the same one as the refused level-up.
    game().confirm_popup("anything", false);
    EXPECT_EQ(game().confirmTitle->text(), text(terms::label_title_notice)) << "a notice without a title of its own";
    game().confirm_popup("anything", true);
    EXPECT_EQ(game().confirmTitle->text(), text(terms::label_title_oops));
}

TEST_F(Purchases, AnUnknownKindKeepsTheOldTextAndOkOnlyCloses) {
    // Asks a real question first, so that there is an old text for the unknown kind to leave in
    // place.
    game().qna1(qnaList::LevelUp);
    game().qna2("");
    const std::string before = game().qnaText->text();
    game().qna_close();
    // Kinds are matched by exact case: "LevelUp" is known, "levelup" is not and sets the current
    // question to None.
    Qna::Instance->ONCLICK_qna1("levelup");
    EXPECT_TRUE(pd::log::contains("nono", pd::LogLevel::Error));
    EXPECT_EQ(game().currentQna, qnaList::None);
    Qna::Instance->ONCLICK_qna2("x");
    EXPECT_EQ(game().qnaText->text(), before);
    // The old level-up text is still on display and the starting 1000 golds would pay for a level,
    // so an OK that acted on it would show up here.
    const int level = game().user_level;
    game().ONCLICK_qna_ok();
    EXPECT_EQ(game().user_level, level);
    EXPECT_FALSE(shown(game().qnaObject));
}

TEST_F(Purchases, CloseResetsTheQuestionButOkKeepsIt) {
    game().diamonds = 0;
    game().qna1(qnaList::BuyDog);
    game().qna2("Beagle");
    // The purchase is refused for lack of diamonds, yet the kind and value stay after OK. That is
    // why the next qna2 can ask again without another qna1.
    game().qna_ok();
    EXPECT_EQ(game().currentQna, qnaList::BuyDog);
    EXPECT_EQ(game().qnaValue, "Beagle");
    game().qna2("Beagle");
    game().ONCLICK_qna_close();
    EXPECT_EQ(game().currentQna, qnaList::None);
    EXPECT_EQ(game().qnaValue, "");
    EXPECT_FALSE(shown(game().qnaObject));
}

TEST_F(Purchases, ASecondConfirmationReplacesTheTextAndOneOkHidesIt) {
    game().confirm_popup("first", false);
    game().confirm_popup("second", true);
    EXPECT_EQ(confirm_text(), "second");
    // Only the call with true plays the error sound, so two popups make one play.
    EXPECT_EQ(plays_of("error.wav"), 1);
    game().ONCLICK_confirm_ok();
    EXPECT_FALSE(shown(game().confirmObject));
}

// On a desktop Enter answers the dialog on top: the question's OK buys, then the confirmation
// above it closes with the next Enter, and a third Enter finds no dialog.
TEST_F(Purchases, EnterConfirmsTheDialogOnTop) {
    auto enter = [this] {
        // Press and release both arrive before the frame runs, and this must still count as one
        // press.
        world.input().key_down(pd::Key::Enter);
        world.input().key_up(pd::Key::Enter);
        frame();
    };
    game().diamonds = 30;
    Qna::Instance->ONCLICK_qna1("UnlockStage");
    Qna::Instance->ONCLICK_qna2("stage_c");
    frame();
    ASSERT_TRUE(shown(game().qnaObject));
    // The key goes down without coming up, so the frames that follow see it held while the
    // confirmation opens.
    world.input().key_down(pd::Key::Enter);
    frame();
    EXPECT_TRUE(game().unlock_stage_c);
    EXPECT_FALSE(shown(game().qnaObject));
    ASSERT_TRUE(shown(game().confirmObject));
    world.input().key_down(pd::Key::Enter, 0, true);  // the key held down repeats
    frame();
    EXPECT_TRUE(shown(game().confirmObject)) << "a held key answers one dialog";
    // The release gets a frame of its own, so the next Enter counts as a new press.
    world.input().key_up(pd::Key::Enter);
    frame();
    enter();
    EXPECT_FALSE(shown(game().confirmObject));
    // Taken after the purchase, so a third Enter that reached the hidden question and charged
    // again would be noticed.
    const int diamonds = game().diamonds;
    enter();
    EXPECT_EQ(game().diamonds, diamonds);
}

// With the save on disk: each purchase pays and gives in one change set of the store, so no kill, crash
// or full disk can take the price without the item or give the item without the price.
class PurchasesOnDisk : public Purchases {
public:
    void SetUp() override {
        // A failure here ends SetUp and skips the test body, so the store is never opened on an
        // empty path.
        ASSERT_FALSE(dir.path().empty());
        // Calls the base SetUp and not that of Purchases, which would start the lobby before the
        // store on disk is in place.
        GameWorld::SetUp();
        world.set_store(pd::open_sqlite_store(dir.path()));
        start_lobby();
    }
    pd::test::TempDir dir;
};

TEST_F(PurchasesOnDisk, EachPurchasePaysAndGivesInOneCommit) {
    game().goldsChargeList = {1000, 5000, 12000, 30000};
    game().goldsChargeListCost = {5, 10, 20, 45};
    // The balances are chosen to cover all four purchases: golds go 500 - 500 + 1000 = 1000, and
    // diamonds 60 - 5 - 20 - 30 = 5.
    game().golds = 500;
    game().diamonds = 60;
    game().user_level = 3;
    struct Case {
        const char* kind;
        const char* value;
        const char* told;
    } cases[] = {
        {"LevelUp", "", terms::Level_up_was_success},
        {"PurchaseGolds", "1", terms::You_bought_golds},
        {"BuyDog", "Beagle", terms::You_bought_dog},
        {"UnlockStage", "stage_c", terms::You_unlocked_stage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::uint64_t before = pd::sqlite_store_last_change(world.store());
        ask_and_ok(c.kind, c.value);
        EXPECT_EQ(confirm_text(), text(c.told));
        // Writing the price and the item separately would move the change number by 2.
        EXPECT_EQ(pd::sqlite_store_last_change(world.store()) - before, 1u)
            << "the price and the item in one change set";
    }
    ASSERT_TRUE(world.store().flush());
    auto reopened_later = [&] {
        // Destroys the world first, so that the file is read back by a new store and not from
        // anything the running game still holds. From here on the test may use only the returned
        // store, since the world is gone.
        world_.reset();
        return pd::open_sqlite_store(dir.path());
    };
    auto store = reopened_later();
    EXPECT_EQ(store->get_string("Golds", ""), "1000");
    EXPECT_EQ(store->get_int("User_level", 0), 4);
    EXPECT_EQ(store->get_int("Diamonds", 0), 60 - 5 - 20 - 30);
    EXPECT_EQ(store->get_int("Bought_beagle", 0), 1);
    EXPECT_EQ(store->get_string("Breed", ""), "Beagle");
    EXPECT_EQ(store->get_int("Unlock_stage_c", 0), 1);
}

// What the store has to say about the save reaches the player once, in the confirmation dialog.
class SaveNotices : public GameWorld {
public:
    void SetUp() override {
        GameWorld::SetUp();
        world.set_store(pd::make_unsaved_store());  // a save folder that cannot be had
        start_lobby();
        // The test body expects the notice to be on screen already, so a frame runs here.
        frame();
    }
};

TEST_F(SaveNotices, ThePlayerIsToldOnceInTheConfirmationDialog) {
    EXPECT_TRUE(shown(game().confirmObject));
    EXPECT_EQ(game().confirmText->text(), text(terms::Progress_cannot_be_saved));
    EXPECT_EQ(plays_of("error.wav"), 1);
    game().ONCLICK_confirm_ok();
    // Several more frames give the notice a chance to come back, which it must not do after the
    // OK.
    frames(3);
    EXPECT_FALSE(shown(game().confirmObject)) << "told once";
}

}  // namespace
