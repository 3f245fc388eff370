// What the dog meets on the course, through real contacts: obstacles, food, the pit, floors, and
// the moving objects that wake when first seen.
#include "run/RunWorld.h"

namespace {

// Runs the dog into one thing at a time on small courses and checks what the contact does to
// health, score, jumps, sounds and objects. Most tests start a run, step frames until the play
// state shows the contact, and then check the side effects, counting sounds from a mark taken
// beforehand. The pause test calls the dog's contact handlers directly instead. The floor tests
// place the dog in the air themselves, so that where it comes down is known exactly.
class Contacts : public RunWorld {};

TEST_F(Contacts, AnObstacleHurtsOnceAndCountsOnce) {
    start_run(flat("S").obstacle(4));
    pd::Object* obstacle = course_object("cone");
    ASSERT_NE(obstacle, nullptr);
    auto* shape = obstacle->get_component<pd::Collider>();
    const int health = play().health;
    const int hits = achievement(Achievement_ID::collide_with_obstacle);
    const size_t from = sounds_now();

    ASSERT_TRUE(run_until([&] { return play().health < health; }, 60));
    const int hurt = health - play().health;
    EXPECT_GE(hurt, 100);
    EXPECT_LE(hurt, 149);
    // The first hit switches the obstacle's collider off. The object stays on the course, so this
    // is what makes the second pass below harmless.
    EXPECT_FALSE(shape->shape_enabled());
    EXPECT_TRUE(play().isSlow);
    EXPECT_EQ(achievement(Achievement_ID::collide_with_obstacle), hits + 1);
    EXPECT_EQ(world.store().get_int("Achievement_current_value_collide_with_obstacle", 0), hits + 1);
    // Either of two collision sounds may play, so the sum is checked: exactly one of them, once.
    EXPECT_EQ(played("collision1", from) + played("collision2", from), 1);
    EXPECT_EQ(play().score, 0) << "obstacles score nothing";

    // back in front of it and through it again
    put_dog(2, ground() + 0.05f);
    const int after = play().health;
    run_for(0.5);
    EXPECT_EQ(play().health, after);
    EXPECT_EQ(achievement(Achievement_ID::collide_with_obstacle), hits + 1);
    EXPECT_TRUE(course_object("cone")) << "the obstacle stays on the course";
}

TEST_F(Contacts, FoodAtFullHealthStillScoresAndPulsesTheHeart) {
    start_run(flat("S").food(3));
    const int max = play().max_health;
    const size_t from = sounds_now();
    ASSERT_TRUE(course_object("food_bone"));

    ASSERT_TRUE(run_until([&] { return play().score > 0; }, 60));
    EXPECT_EQ(play().score, 5);
    EXPECT_EQ(text_of(play().scoreText), "<color=\"#4BB584\">5</color> Points");
    EXPECT_EQ(play().health, max);
    EXPECT_EQ(played("eat_food", from), 1);
    EXPECT_FLOAT_EQ(play().heartImage->local_scale().x, 1.2f);
    // Gives the removal a frame to take effect before the course is searched for the food again.
    frame();
    EXPECT_FALSE(course_object("food_bone")) << "eaten food is removed";
    run_for(0.15);
    EXPECT_FLOAT_EQ(play().heartImage->local_scale().x, 1.0f);
}

TEST_F(Contacts, FoodHealsTwentyToTwentyFour) {
    start_run(flat("S").food(3));
    // 300 is far enough below the starting health, 500 at level 0, that the cap at max_health
    // cannot cut the heal short.
    play().health = 300;
    ASSERT_TRUE(run_until([&] { return play().score > 0; }, 60));
    EXPECT_GE(play().health, 320);
    EXPECT_LE(play().health, 324);
}

TEST_F(Contacts, FallingIntoAPitEndsTheRunAndRemovesTheDogAtOnce) {
    start_run(BlockMap("S").floor(-12, 6).floor(10, 53).basement(6, 10).begin(47));
    // A Ref turns false once its object is gone. Holding one of its own lets the test tell a
    // removed dog from a Play that merely cleared its theDog field.
    pd::Ref<pd::Object> the_dog = play().theDog;
    ASSERT_TRUE(run_until([&] { return play().isGameOver; }, 180));
    EXPECT_TRUE(shown(play().gameOverObject));
    EXPECT_EQ(pd::log::count("GAME OVER"), 1);
    EXPECT_FALSE(the_dog) << "removed by the end of the frame of the fall";
    EXPECT_FALSE(play().theDog);
    run_for(1);  // the run goes on without its dog
    EXPECT_TRUE(play().isGameOver);
}

TEST_F(Contacts, PastTheFlagAnObstacleStillHurtsAndTheSensorBehindTakesTheDogAway) {
    start_run(flat("S").end_flag(4).obstacle(8).end_destroy(12));
    pd::Ref<pd::Object> the_dog = play().theDog;
    ASSERT_TRUE(run_until([&] { return play().isFinish; }, 60));
    const int health = play().health;
    ASSERT_TRUE(run_until([&] { return !the_dog; }, 120));
    // The flag does not protect the dog: being below health - 99 means at least 100 was lost, the
    // smallest obstacle hit. Losing the dog to the sensor afterwards must not count as a game
    // over.
    EXPECT_LT(play().health, health - 99);
    EXPECT_FALSE(play().isGameOver);
    EXPECT_FALSE(shown(play().gameOverObject));
    run_for(3);
    EXPECT_TRUE(shown(play().gameResultObject)) << "the results come all the same";
}

TEST_F(Contacts, ContactsWhilePausedAreIgnored) {
    start_run(flat("S").food(3).obstacle(5).coin(7));
    play().pause_game();
    const int health = play().health;
    // The handlers are called by hand with the contacts the dog would have got, so the test does
    // not depend on the dog moving while the game is paused.
    Dog* d = dog().get_component<Dog>();
    pd::Collider* dog_shape = dog().get_component<pd::Collider>();
    for (const char* name : {"food_bone", "cone", "coin"}) {
        pd::Object* other = course_object(name);
        ASSERT_NE(other, nullptr) << name;
        pd::Collider* shape = other->get_component<pd::Collider>();
        d->on_trigger_enter({other, shape, dog_shape, true, other->name(), other->tag()});
    }
    // The pit contact is passed without an object or a collider, so the name "basement" is all
    // that identifies it.
    d->on_trigger_enter({nullptr, nullptr, dog_shape, true, "basement", "Untagged"});
    pd::Object& floor = *course_object("floor");
    // With both jumps used, a floor contact that got through the pause would show as a count back
    // at 0.
    play().jump_count = 2;
    d->on_collision_enter({&floor, floor.get_component<pd::Collider>(), dog_shape, false, "floor", "Floor"});
    frame();

    EXPECT_EQ(play().health, health);
    EXPECT_EQ(play().score, 0);
    EXPECT_EQ(play().jump_count, 2);
    EXPECT_FALSE(play().isGameOver);
    EXPECT_TRUE(course_object("food_bone"));
    EXPECT_TRUE(course_object("coin"));
    EXPECT_TRUE(course_object("cone")->get_component<pd::Collider>()->shape_enabled());
    EXPECT_EQ(count_named("Coin(Clone)"), 0);
}

class FloorContacts : public RunWorld {
public:
    /// A dog with both jumps used, dropped from above at x over ground that ends at `edge`.
    void drop_at(float x) {
        // Without forward speed the dog falls straight down, so x alone decides which foot meets
        // the ground.
        play().moveSpeed = 0;
        play().jump_count = 2;
        put_dog(x, ground() + 1.5f);
    }
};

TEST_F(FloorContacts, LandingWithOneFootOverTheEdgeStillGivesTheJumpsBack) {
    // ground up to x = 10, a pit after it; a platform from 20 on
    const BlockMap start = BlockMap("S").floor(-12, 10).floor(20, 53).basement(10, 20).begin(47);
    struct Case {
        const char* what;
        float x;
    };
    // In the first two cases the dog's centre is over the floor by just 0.2, at 9.8 and 20.2, so
    // one foot hangs over the pit between 10 and 20.
    const Case cases[] = {
        {"front foot past the ground's end", 10 - 0.2f},
        {"back foot before the platform's start", 20 + 0.2f},
        {"both feet on the ground", 5},
    };
    for (const Case& c : cases) {
        start_run(start);
        frame();
        drop_at(c.x);
        // A game over also ends the wait, so a dog that slips into the pit is reported by the
        // checks below and not as a timeout.
        ASSERT_TRUE(run_until([&] { return play().jump_count == 0 || play().isGameOver; }, 90)) << c.what;
        EXPECT_EQ(play().jump_count, 0) << c.what;
        EXPECT_FALSE(play().isGameOver) << c.what;
        EXPECT_TRUE(animator(dog())->get_bool("IsRun")) << c.what;
        EXPECT_FALSE(animator(dog())->get_bool("IsJump")) << c.what;
    }
}

TEST_F(FloorContacts, TouchingTheSideOfAFloorInTheAirGivesNoJumpsBack) {
    // a wall 6 units high from x = 20; the dog meets its side in mid-air
    start_run(flat("S").platform(20, 22, BlockMap::kTop, BlockMap::kTop + 6));
    frame();
    play().jump_count = 2;
    put_dog(18.5f, 0);
    // Long enough to reach the wall, short enough to be still in the air. The dog stops at 19.5
    // because its front is half a unit ahead of its position and the wall starts at 20.
    run_for(0.25);
    EXPECT_NEAR(dog().position().x, 19.5f, 0.05f);
    EXPECT_GT(dog().position().y, ground() + 1);
    EXPECT_EQ(play().jump_count, 2);
    ASSERT_TRUE(run_until([&] { return play().jump_count == 0; }, 90)) << "and lands at its foot";
    EXPECT_LT(dog().position().y, ground() + 0.1f);
}

TEST_F(Contacts, AMovingObjectWakesWhenFirstSeenWithItsSound) {
    struct Case {
        const char* kind;
        const char* object;
        const char* sound;
        float half_width;  // of its picture
    };
    const Case cases[] = {
        {"truck", "truck", "truck_horn", 1.8f}, {"train", "train", "train1", 2.0f}, {"mouse", "mouse", "mouse", 0.45f}};
    for (const Case& c : cases) {
        start_run(flat("S").mover(c.kind, 34, -20, 10), 2);
        pd::Object* mover = course_object(c.object);
        ASSERT_NE(mover, nullptr) << c.kind;
        auto* stage = play().blocks->children().front()->get_component<block_stage>();
        ASSERT_NE(stage, nullptr) << c.kind;
        // Kept to show both that the mover stands still before it is seen and that it moves left
        // afterwards.
        const float x0 = mover->position().x;
        const size_t from = sounds_now();

        run_for(1);
        EXPECT_FALSE(stage->is_started) << c.kind << ": not in view yet";
        EXPECT_EQ(animator(*mover)->speed, 0) << c.kind;
        EXPECT_EQ(played(c.sound, from), 0) << c.kind;
        EXPECT_FLOAT_EQ(mover->position().x, x0) << c.kind;

        // Stepping one frame at a time stops on the very frame of waking, which the position check
        // below needs.
        ASSERT_TRUE(run_until([&] { return stage->is_started; }, 120)) << c.kind;
        // on the first frame any part of it is inside the view
        const float right_edge = camera().object().position().x + camera().ortho_size * 16.0f / 9.0f;
        // ortho_size is half the view's height, so times 16/9 it is half the width. A truck
        // centred at 34 has its near side at 34 - 1.8 = 32.2 and wakes as the view's right edge
        // gets there; the 0.3 allows for the movement within a frame.
        EXPECT_NEAR(right_edge, mover->position().x - c.half_width, 0.3f) << c.kind;
        EXPECT_EQ(animator(*mover)->speed, 1) << c.kind;
        EXPECT_EQ(played(c.sound, from), 1) << c.kind;
        run_for(0.5);
        EXPECT_LT(mover->position().x, x0) << c.kind << ": it drives toward the dog";
        EXPECT_EQ(played(c.sound, from), 1) << c.kind << ": once";
    }
}

}  // namespace
