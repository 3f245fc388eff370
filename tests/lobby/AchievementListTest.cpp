// The achievement list through the lobby: its rows, collecting a reward with the flying coin or
// diamond that pays on arrival, the lobby's marker, and the arrival distance.
#include "core/GameWorld.h"
#include "lobby/Achievement_display.h"
#include "lobby/Lobby.h"
#include "platform/Ui.h"
#include "run/Coin.h"

namespace {

// Drives the achievement list as a player would: counts go into the store, the lobby starts and
// reads them, a tap opens the list, and the tests then read rows, slider and icons. Collecting
// taps a row's button, which records the tier at once and sends a token towards a counter; the
// money is added only when the token arrives, so tests step frames before they look at the
// balance. The helpers reach the lobby through its Instance pointers, so the lobby has to be
// running before they are called.
class AchievementList : public GameWorld {
public:
    /// Counts written to the store before the lobby starts, as a player who has played would have them.
    void start_with(std::initializer_list<std::pair<Achievement_ID, int>> counts,
                    std::initializer_list<std::pair<Achievement_ID, int>> collected = {}) {
        // The counts must be in the store before start_lobby(), because the rows show what was
        // loaded then. In `collected` the number is the threshold of the last tier taken, not how
        // many tiers: 100 means the tier at 100 is already collected.
        for (const auto& [id, n] : counts) world.store().set_int(Achievement::get_current_value_key_ID(id), n);
        for (const auto& [id, n] : collected)
            world.store().set_int(Achievement::get_already_got_reward_value_key_ID(id), n);
        start_lobby();
        // ASSERT macros need a function returning void, and a failure here leaves only start_with,
        // not the test that called it.
        ASSERT_TRUE(world.ui().tap(*world.find("Lobby/AchievementButton")));
        frame();
        ASSERT_TRUE(shown(game().achievementObject));
    }
    // Looks the row up anew by its enum name on each call, so a test that asks again after a
    // collection reads the rebuilt list and not a row kept from before.
    pd::Object& row(Achievement_ID id) {
        pd::Object* r = Achievement_display::Instance->listParent->find_child(enum_string(id));
        EXPECT_NE(r, nullptr) << enum_string(id);
        return *r;
    }
    // `path` is relative to the row, for example "count" or "Button/value".
    std::string text_of(Achievement_ID id, const char* path) {
        return row(id).find_path(path)->get_component<pd::Text>()->text();
    }
    pd::Button& button_of(Achievement_ID id) { return *row(id).find_child("Button")->get_component<pd::Button>(); }
    pd::Slider& slider_of(Achievement_ID id) { return *row(id).find_child("Slider")->get_component<pd::Slider>(); }
    bool gold_icon(Achievement_ID id) { return row(id).find_path("Button/gold")->active_self(); }
    bool diamond_icon(Achievement_ID id) { return row(id).find_path("Button/diamond")->active_self(); }
    // Keeps the tap's result and then steps one frame, so the row and marker can be checked
    // straight after. The result says whether the tap reached the button.
    bool collect(Achievement_ID id) {
        const bool reached = world.ui().tap(*row(id).find_child("Button"));
        frame();
        return reached;
    }
    pd::Object& marker() { return *Lobby::Instance->new_achievement_reward; }
    // Passing true includes inactive children, so the count can still be read while the marker is
    // hidden.
    std::string marker_count() { return marker().get_component_in_children<pd::Text>(true)->text(); }
    // Counts only active children, so a token that has been switched off on arrival no longer
    // counts as flying.
    int flying_tokens() {
        int n = 0;
        for (pd::Object* o : Achievement_display::Instance->coinParent->children())
            if (o->active_self()) ++n;
        return n;
    }
};

// What a row should show: `min` and `max` are the slider's ends, and `gold` picks the icon, false
// meaning the diamond.
struct RowCase {
    Achievement_ID id;
    const char* value;
    const char* count;
    float min, max;
    bool gold;
};

TEST_F(AchievementList, AFreshInstallationListsEveryAchievementInOrderWithItsFirstTier) {
    start_with({});
    const RowCase rows[] = {
        {Achievement_ID::collide_with_obstacle, "+500", "(0/5)", 0, 5, true},
        {Achievement_ID::stage_a_clear, "+20", "(0/5)", 0, 5, false},
        {Achievement_ID::stage_b_clear, "+20", "(0/5)", 0, 5, false},
        {Achievement_ID::stage_c_clear, "+20", "(0/5)", 0, 5, false},
        {Achievement_ID::kill_hawk, "+750", "(0/5)", 0, 5, true},
    };
    const auto& children = Achievement_display::Instance->listParent->children();
    // Fatal on a mismatch, because the loop below indexes `children` with positions taken from
    // `rows`.
    ASSERT_EQ(children.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const RowCase& c = rows[i];
        SCOPED_TRACE(enum_string(c.id));
        EXPECT_EQ(children[i]->name(), enum_string(c.id)) << "rows follow the achievements' order";
        // Compared with the achievement's own entry instead of a literal, so the check does not
        // depend on the wording.
        EXPECT_EQ(text_of(c.id, "name"), Achievement::Instance->return_achievement_list(c.id).name);
        EXPECT_EQ(text_of(c.id, "Button/value"), c.value);
        EXPECT_EQ(text_of(c.id, "count"), c.count);
        EXPECT_FLOAT_EQ(slider_of(c.id).min_value(), c.min);
        EXPECT_FLOAT_EQ(slider_of(c.id).max_value(), c.max);
        EXPECT_FLOAT_EQ(slider_of(c.id).normalized_value(), 0);
        EXPECT_FALSE(button_of(c.id).interactable());
        EXPECT_EQ(gold_icon(c.id), c.gold);
        EXPECT_EQ(diamond_icon(c.id), !c.gold);
    }
    EXPECT_FALSE(marker().active_self());
    EXPECT_EQ(marker_count(), "0");
}

TEST_F(AchievementList, CollectingSevenHitsSendsACoinThatPaysFiveHundredOnArrival) {
    // Seven passes the threshold of 5 but not the next one at 10, so exactly one reward waits.
    start_with({{Achievement_ID::collide_with_obstacle, 7}});
    const auto id = Achievement_ID::collide_with_obstacle;
    EXPECT_EQ(text_of(id, "count"), "(7/5)");
    EXPECT_FLOAT_EQ(slider_of(id).normalized_value(), 1) << "a count past the threshold shows the slider full";
    EXPECT_TRUE(button_of(id).interactable());
    EXPECT_TRUE(marker().active_self());
    EXPECT_EQ(marker_count(), "1");

    // Remembers how many sounds were already played, so that only those after the tap are counted.
    const size_t sounds = audio->history().size();
    ASSERT_TRUE(collect(id));
    EXPECT_EQ(plays_of("coin.wav", sounds), 1);
    // The store receives the threshold of the collected tier, 5, and not the count of 7.
    EXPECT_EQ(world.store().get_int(Achievement::get_already_got_reward_value_key_ID(id), 0), 5)
        << "recorded at the click";
    EXPECT_EQ(game().golds, 1000) << "nothing is paid before the coin arrives";
    EXPECT_EQ(flying_tokens(), 1);
    // the row now offers the next tier, not yet reached
    EXPECT_EQ(text_of(id, "Button/value"), "+500");
    EXPECT_EQ(text_of(id, "count"), "(7/10)");
    // The slider now runs from the collected threshold to the next one, so a count of 7 between 5
    // and 10 stands at two fifths.
    EXPECT_FLOAT_EQ(slider_of(id).min_value(), 5);
    EXPECT_FLOAT_EQ(slider_of(id).max_value(), 10);
    EXPECT_FLOAT_EQ(slider_of(id).value(), 7);
    EXPECT_FALSE(button_of(id).interactable());
    EXPECT_FALSE(marker().active_self());

    // Stops as soon as the token is gone; the limit of 120 frames keeps a token that never arrives
    // from hanging the test.
    for (int i = 0; i < 120 && flying_tokens() > 0; ++i) frame();
    EXPECT_EQ(flying_tokens(), 0) << "the coin reaches the gold counter";
    EXPECT_EQ(game().golds, 1500);
    EXPECT_EQ(world.store().get_string("Golds", ""), "1500");
    // A few more frames would show a second payment if the arrival were handled again.
    frames(5);
    EXPECT_EQ(game().golds, 1500) << "paid once";
}

TEST_F(AchievementList, TwelveClearsCollectTwiceInARowThenWaitForFifteen) {
    // Twelve passes the thresholds 5 and 10 but not 15, so two rewards wait in the same row.
    start_with({{Achievement_ID::stage_a_clear, 12}});
    const auto id = Achievement_ID::stage_a_clear;
    EXPECT_EQ(text_of(id, "count"), "(12/5)");
    EXPECT_EQ(marker_count(), "2");
    ASSERT_TRUE(collect(id));
    EXPECT_EQ(text_of(id, "count"), "(12/10)");
    EXPECT_TRUE(button_of(id).interactable()) << "the 10-clear tier is due at once";
    EXPECT_EQ(marker_count(), "1");
    ASSERT_TRUE(collect(id));
    EXPECT_EQ(text_of(id, "count"), "(12/15)");
    EXPECT_FALSE(button_of(id).interactable());
    EXPECT_FALSE(marker().active_self());
    // Both diamonds are still on their way, since collect() steps just one frame after a tap.
    EXPECT_EQ(flying_tokens(), 2);
    for (int i = 0; i < 120 && flying_tokens() > 0; ++i) frame();
    EXPECT_EQ(game().diamonds, 5 + 40) << "two diamonds of 20 arrive at the diamond counter";
}

TEST_F(AchievementList, EveryTierCollectedShowsTheLastOneAsMax) {
    // The first list sets the count, the second the last collected threshold; both are 100, the
    // final tier.
    start_with({{Achievement_ID::collide_with_obstacle, 100}}, {{Achievement_ID::collide_with_obstacle, 100}});
    const auto id = Achievement_ID::collide_with_obstacle;
    EXPECT_EQ(text_of(id, "Button/value"), "+5000");
    EXPECT_EQ(text_of(id, "count"), "(100/100) - MAX");
    EXPECT_FLOAT_EQ(slider_of(id).min_value(), 50);
    EXPECT_FLOAT_EQ(slider_of(id).max_value(), 100);
    EXPECT_FLOAT_EQ(slider_of(id).normalized_value(), 1);
    EXPECT_FALSE(button_of(id).interactable());
    // The result is left unchecked on purpose: what matters is that no token starts and the record
    // stays at 100.
    collect(id);
    EXPECT_EQ(flying_tokens(), 0) << "a disabled button takes no click";
    EXPECT_EQ(Achievement::Instance->collider_with_obstacle.already_got_reward_value, 100);
}

TEST_F(AchievementList, TheMarkerDropsWithEachCollectionAndHidesAtNone) {
    // Counts of 7, 5 and 6 each pass only the first threshold, so every collection lowers the
    // marker by one.
    start_with({{Achievement_ID::collide_with_obstacle, 7},
                {Achievement_ID::stage_b_clear, 5},
                {Achievement_ID::kill_hawk, 6}});
    EXPECT_EQ(marker_count(), "3");
    EXPECT_EQ(Lobby::Instance->new_achievement_reward->find_child("Count")->get_component<pd::Text>()->text(), "3");
    const Achievement_ID order[] = {Achievement_ID::stage_b_clear, Achievement_ID::collide_with_obstacle,
                                    Achievement_ID::kill_hawk};
    const char* left[] = {"2", "1", "0"};
    for (int i = 0; i < 3; ++i) {
        if (order[i] == Achievement_ID::kill_hawk) {
            // the last row is below the fold: the list scrolls to it first
            Achievement_display::Instance->listScrollRect->set_vertical_normalized_position(0);
            frame();
        }
        ASSERT_TRUE(collect(order[i]));
        EXPECT_EQ(marker_count(), left[i]);
        // Still visible at 2 and 1, hidden once the count reaches 0.
        EXPECT_EQ(marker().active_self(), i < 2);
    }
}

TEST_F(AchievementList, ARowCannotBeCollectedTwiceByTwoQuickTaps) {
    start_with({{Achievement_ID::kill_hawk, 5}});
    pd::Button& b = button_of(Achievement_ID::kill_hawk);
    // click() is called on the button directly, with no frame between the two calls, so the second
    // one meets the same state of the list as a very quick double tap would.
    b.click();
    b.click();  // the same button again, before the list is rebuilt
    frame();
    EXPECT_EQ(flying_tokens(), 1);
    EXPECT_EQ(Achievement::Instance->kill_hawk.already_got_reward_value, 5);
}

TEST_F(AchievementList, TheListOpensScrolledToTheTop) {
    world.set_screen_size(1024, 768);
    start_with({});
    auto& scroll = *Achievement_display::Instance->listScrollRect;
    // Moves the list to the bottom first, so that a position of 1 after reopening can only come
    // from the opening itself.
    scroll.set_vertical_normalized_position(0);
    game().close_popup("Achievement");
    frame();
    game().ONCLICK_open_achievement();
    frame();
    EXPECT_FLOAT_EQ(scroll.vertical_normalized_position(), 1);
}

TEST_F(AchievementList, TheArrivalDistanceFollowsTheScreenArea) {
    const struct {
        int w, h;
        float distance;
    } cases[] = {{1920, 1080, 30.0f}, {1280, 720, 13.333f}};
    for (const auto& c : cases) {
        // Each size gets a world of its own, with the size set before the scene loads and one step
        // run before the distance is read.
        auto w = std::make_unique<pd::World>();
        use_services(*w);
        w->set_screen_size(c.w, c.h);
        w->load_scene_now("Game");
        w->step(1.0f / 60);
        ASSERT_TRUE(Achievement_display::Instance);
        EXPECT_NEAR(Achievement_display::Instance->coinDestroyDistance, c.distance, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(lobby_arrival_distance(*w), c.distance, 0.01f);
    }
}

}  // namespace
