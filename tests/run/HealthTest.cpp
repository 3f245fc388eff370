// Health in a run: the steady drain, hurts, healing, the slow after a hurt, and food.
#include "run/RunWorld.h"

namespace {

// Runs the dog on flat ground and follows its health through the drain, hurts, healing and the
// finish, together with the health display, the red flash and the slow that go with it. Tests call
// damaged() and heal() directly and then step frames or run to a set time on the run's clock.
// Health stays between zero and the maximum, and reaching zero ends the run whether the drain or a
// hurt took the last of it.
class Health : public RunWorld {};

TEST_F(Health, DrainTakes15ASecondAndEndsTheRunAtExactlyZero) {
    start_lobby();
    // The level is set before the run starts, because the run takes its maximum health from it:
    // 540 at level 1.
    game().user_level = 1;
    start_run(flat("S"));
    ASSERT_EQ(play().max_health, 540);
    ASSERT_EQ(play().health, 540);

    run_until(0.95);
    EXPECT_EQ(play().health, 540);
    run_until(1.05);
    EXPECT_EQ(play().health, 525);
    EXPECT_EQ(HealthUI::Instance->HP_text->text(), "525");

    // 540 at 15 a second lasts 36 drains. At 35.9 s, 35 of them have taken 525 and left 15; the
    // one at 36 s ends the run.
    run_until(35.9);
    EXPECT_EQ(play().health, 15);
    EXPECT_FALSE(play().isGameOver);
    EXPECT_EQ(pd::log::count("GAME OVER"), 0);
    run_until(36.05);
    EXPECT_EQ(play().health, 0);
    EXPECT_TRUE(play().isGameOver);
    EXPECT_TRUE(shown(play().gameOverObject));
    EXPECT_EQ(HealthUI::Instance->HP_text->text(), "0");
    EXPECT_EQ(pd::log::count("GAME OVER"), 1);
    EXPECT_TRUE(animator(dog())->get_bool("IsDie"));

    run_for(2);  // the drain goes on running but does nothing more
    EXPECT_EQ(play().health, 0);
    EXPECT_EQ(pd::log::count("GAME OVER"), 1);
}

TEST_F(Health, AHurtAsLargeAsTheHealthEndsTheRun) {
    struct Case {
        int below;  // hurt = health - below
        int health_after;
        bool over;
    };
    // From a health of 540 these are hurts of 539, 540 and 640: one point left, exactly zero, and
    // an overshoot that must stop at zero and not go negative.
    const Case cases[] = {{1, 1, false}, {0, 0, true}, {-100, 0, true}};
    for (const Case& c : cases) {
        start_run(flat("S"));
        const int hurt = play().health - c.below;
        const size_t from = sounds_now();
        play().damaged(hurt);
        EXPECT_EQ(play().health, c.health_after) << hurt;
        EXPECT_EQ(play().isGameOver, c.over) << hurt;
        EXPECT_EQ(shown(play().gameOverObject), c.over) << hurt;
        // A hurt plays one of two sounds, so their sum is what must be 1.
        EXPECT_EQ(played("collision1", from) + played("collision2", from), 1) << hurt;
        frame();
        EXPECT_EQ(HealthUI::Instance->HP_text->text(), std::to_string(c.health_after)) << hurt;
        EXPECT_EQ(HealthUI::Instance->healthSlider->value(), static_cast<float>(c.health_after)) << hurt;
    }
}

TEST_F(Health, HealingStopsAtTheMaximum) {
    start_run(flat("S"));
    const int max = play().max_health;
    play().heal(20);
    EXPECT_EQ(play().health, max);
    // 100 lost and 30 regained leave the maximum less 70, and the 1000 that follows is cut off at
    // the maximum.
    play().damaged(100);
    play().heal(30);
    EXPECT_EQ(play().health, max - 70);
    play().heal(1000);
    EXPECT_EQ(play().health, max);
    EXPECT_EQ(HealthUI::Instance->HP_text->text(), std::to_string(max));
}

TEST_F(Health, TwoHurtsCloseTogetherSlowTheDogOnlyHalfASecondAfterTheFirst) {
    start_run(flat("S"));
    run_for(0.2);
    const float speed = play().moveSpeed;
    ASSERT_FLOAT_EQ(dog_body().velocity().x, speed);

    const double first = run_time();
    play().damaged(10);
    EXPECT_TRUE(play().isSlow);
    EXPECT_FLOAT_EQ(dog_body().velocity().x, speed * 0.5f) << "slowed at once";
    // Had the second hurt restarted the half second, the slow would last until 0.8 s after the
    // first. The checks at 0.45 and 0.55 s rule that out, and the one at 0.9 s shows that the
    // second hurt's own end changes nothing.
    run_until(first + 0.3);
    play().damaged(10);
    run_until(first + 0.45);
    EXPECT_TRUE(play().isSlow);
    EXPECT_FLOAT_EQ(dog_body().velocity().x, speed * 0.5f);
    run_until(first + 0.55);
    EXPECT_FALSE(play().isSlow) << "the first hurt's slow ends it, though the second began 0.25 s ago";
    EXPECT_FLOAT_EQ(dog_body().velocity().x, speed);
    run_until(first + 0.9);
    EXPECT_FALSE(play().isSlow);
    EXPECT_FLOAT_EQ(dog_body().velocity().x, speed);
}

TEST_F(Health, AfterTheFinishTheDrainStopsButHurtsStillCount) {
    start_run(flat("S").end_flag(6));
    ASSERT_TRUE(run_until([&] { return play().isFinish; }, 120));
    const int health = play().health;
    // Long enough for at least two drains, 30 health, had the drain gone on.
    run_for(2.5);
    EXPECT_EQ(play().health, health) << "no drain after the finish";

    play().damaged(100);
    EXPECT_EQ(play().health, health - 100);
    frame();
    EXPECT_EQ(HealthUI::Instance->damageImage->color(), HealthUI::Instance->flashColour) << "the overlay flashes";
    frame();
    EXPECT_LT(HealthUI::Instance->damageImage->color().a, HealthUI::Instance->flashColour.a) << "and fades";

    play().damaged(play().health);
    EXPECT_TRUE(play().isGameOver) << "a finished run can still end in a game over";
    EXPECT_TRUE(play().isFinish);
}

TEST_F(Health, TheRedFlashShowsForAFrameThenFadesAndStaysOnceTheDogIsGone) {
    start_run(flat("S"));
    HealthUI& ui = *HealthUI::Instance;
    play().damaged(10);
    frame();
    EXPECT_EQ(ui.damageImage->color(), ui.flashColour);
    run_for(ui.flashSpeed + 0.1);
    EXPECT_LT(ui.damageImage->color().a, 0.001f) << "faded within about flashSpeed";

    play().damaged(10);
    frame();
    // Lets the flash fade part of the way, so there is still some colour to freeze when the dog
    // goes.
    frames(3);
    play().disappear_dog();
    frame();  // removed at the end of this frame
    ASSERT_FALSE(play().theDog);
    const pd::Color now = ui.damageImage->color();
    // An overlay already clear would stay unchanged anyway and prove nothing.
    ASSERT_GT(now.a, 0);
    run_for(1);
    EXPECT_EQ(ui.damageImage->color(), now);
}

TEST_F(Health, FoodThatTheDogBumpsIntoIsRemovedWithoutHealing) {
    start_run(flat("S"));
    // a food item with a solid body in the dog's way, as a scene may give one
    pd::Object& food = world.create("food_solid");
    food.set_tag("Food");
    food.set_position({3, ground(), 0});
    // The box is centred 0.4 up and 0.8 high, so its lower edge rests on the ground in the dog's
    // path.
    pd::Collider::box(food, {0.8f, 0.8f}, {0, 0.4f});
    food.add_component<Food>();
    // Lowered so that any healing would show. Setting the field directly avoids the slow and the
    // sound of a hurt.
    play().health = play().max_health - 100;
    const size_t from = sounds_now();

    pd::Ref<pd::Object> ref = &food;
    ASSERT_TRUE(run_until([&] { return !ref; }, 60)) << "the food is gone once the dog touches it";
    EXPECT_EQ(pd::log::count("Got Food"), 1);
    EXPECT_EQ(play().health, play().max_health - 100) << "no healing (and no drain yet)";
    EXPECT_EQ(play().score, 0);
    EXPECT_EQ(played("eat_food", from), 0);
}

}  // namespace
