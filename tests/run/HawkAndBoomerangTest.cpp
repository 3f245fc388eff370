// The hawk, the boomerangs and the mice, with real contacts.
#include "run/RunWorld.h"

namespace {

// Compared with the key's colour for exact equality, so each channel must stay the same 200 / 255
// division that the key's own tint comes to.
const pd::Color kGrey{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};

// Call start() before the other helpers, as they work on the current run. Boomerang and Mice
// derive from this fixture, so a change to start() reaches their tests too.
class Hawk : public RunWorld {
public:
    /// A run on flat ground whose dog is hard to kill, so that the hawk's hurts never end it.
    void start(const BlockMap& start_block = flat("S")) {
        start_run(start_block);
        // Hurts here cost 100 to 199, tiny beside 100000. A test that wants a game over passes the
        // whole of play().health to damaged().
        play().max_health = play().health = 100000;
    }
    /// Grows the course by one block (the dog is moved up to the newest begin marker).
    void grow() {
        const int before = play().current_block;
        // A block is 53 units long: with current_made_block at 2 the dog lands at x = 53 * 2 - 20
        // = 86. The extra 0.05 sets it down just above the ground instead of inside it.
        put_dog(53.0f * static_cast<float>(play().current_made_block) - 20, ground() + 0.05f);
        EXPECT_TRUE(run_until([&] { return play().current_block == before + 1; }, 5));
    }
    /// Brings the hawk in at the next block and lets it catch up with the dog.
    Eagle& summon() {
        // Must be set before grow(), because the hawk comes in as the dog's block number reaches
        // this value.
        play().getEagleTime_block = play().current_block + 1;
        grow();
        EXPECT_TRUE(play().appearedEagle);
        run_for(1.5);
        // The reference dies with the hawk, which is removed soon after its death. A test that
        // goes on past that point should hold a pd::Ref<Eagle> instead.
        return *play().eagleObject->get_component<Eagle>();
    }
    // Usable only between the hawk's arrival and its removal, since it dereferences eagleObject.
    pd::Object& hawk() { return *play().eagleObject; }
    /// A boomerang in flight right where the hawk is; frames until it has hit or passed.
    pd::Ref<pd::Object> boomerang_into_hawk() {
        // Spawned straight from the prefab, not thrown with the key, so neither the stock nor the
        // recharge limits how often a test can hit.
        pd::Object& b = world.spawn_at(play().booMeRangPrefab, hawk().position() + pd::Vec3{0, -0.3f, 0});
        pd::Ref<pd::Object> ref = &b;
        // The wait may run out without a hit. The caller tells the two apart by the returned ref:
        // empty after a hit, still set when the boomerang passed through.
        run_until([&] { return !ref; }, 4);
        return ref;
    }
    pd::Object& action_key() { return *play().actionKeyObject; }
    pd::Color action_colour() { return action_key().get_component<pd::Image>()->color(); }
    void press_space() {
        world.input().key_down(pd::Key::Space);
        // The frame has to run while the key is down, so that the game sees the press before the
        // release.
        frame();
        world.input().key_up(pd::Key::Space);
    }
};

TEST_F(Hawk, AppearsAtItsBlockAheadOfTheDogOrNeverWhenItsBlockIsZero) {
    start();
    play().getEagleTime_block = 0;
    for (int i = 0; i < 4; ++i) grow();
    EXPECT_FALSE(play().appearedEagle);
    EXPECT_EQ(count_named("Eagle(Clone)"), 0);
    EXPECT_EQ(played("eagle"), 0);

    start();
    play().getEagleTime_block = 2;
    grow();
    EXPECT_FALSE(play().appearedEagle);
    grow();
    ASSERT_TRUE(play().appearedEagle);
    EXPECT_EQ(count_named("Eagle(Clone)"), 1);
    const pd::Vec3 at = hawk().position();
    EXPECT_FLOAT_EQ(at.x, dog().position().x + play().eagleAndDogDistance + 20);
    EXPECT_FLOAT_EQ(at.y, 1.82f);
    EXPECT_EQ(played("eagle"), 1);
    frame();
    EXPECT_EQ(hawk().get_component<Eagle>()->HP, 800);
    run_for(2);
    // It came in 20 units beyond this lead, so being within 3 of it shows that the gap has closed.
    EXPECT_NEAR(hawk().position().x, dog().position().x + play().eagleAndDogDistance, 3.0f)
        << "it catches up and keeps ahead of the dog";
    grow();
    grow();
    EXPECT_EQ(count_named("Eagle(Clone)"), 1) << "one hawk a run";
}

TEST_F(Hawk, EachHitTakesOneHundredTo299AndTheHawkDiesWithinThreeToEightHits) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        start();
        // Seeded after start() and before summon(), so whatever start() draws does not shift the
        // numbers of the fight.
        world.random().seed(seed);
        pd::Ref<Eagle> eagle(summon());
        const int kills = achievement(Achievement_ID::kill_hawk);
        const size_t from = sounds_now();
        int hits = 0;
        // The cap of 10 only ends the loop if the hawk fails to die; the bounds that matter are
        // checked below.
        while (!play().eagleDead && hits < 10) {
            const int hp = eagle->HP;
            ASSERT_FALSE(boomerang_into_hawk()) << "a hit removes the boomerang";
            ++hits;
            // the killing hit may already have faded the hawk out and removed it
            if (!eagle) {
                EXPECT_TRUE(play().eagleDead) << seed;
                break;
            }
            EXPECT_GE(hp - eagle->HP, 100) << seed;
            EXPECT_LE(hp - eagle->HP, 299) << seed;
            EXPECT_EQ(play().eagleDead, eagle->HP <= 0) << seed;
        }
        // From 800 HP, two of the hardest hits take 2 * 299 = 598 and leave it alive, so three is
        // the least. Eight of the weakest take 8 * 100 = 800, exactly enough.
        EXPECT_GE(hits, 3) << seed;
        EXPECT_LE(hits, 8) << seed;
        EXPECT_EQ(played("hit1", from), hits) << seed;
        // The killing hit plays "eagle_die" in place of "eagle_damaged", hence one fewer.
        EXPECT_EQ(played("eagle_damaged", from), hits - 1) << seed;
        EXPECT_EQ(played("eagle_die", from), 1) << seed;
        EXPECT_EQ(achievement(Achievement_ID::kill_hawk), kills + 1) << seed;
        run_for(0.65);
        EXPECT_FALSE(play().eagleObject) << "faded out and removed";
    }
}

TEST_F(Hawk, AHitThatLeavesExactlyZeroKillsIt) {
    start();
    Eagle& eagle = summon();
    play().dog_damaged_by_eagle = true;  // no hurt of the dog draws a number in between
    const size_t from = sounds_now();
    pd::Object& b = world.spawn_at(play().booMeRangPrefab, hawk().position() + pd::Vec3{0, -0.3f, 0});
    pd::Ref<pd::Object> ref = &b;
    for (int i = 0; i < 4 && ref; ++i) {
        // Drawing from a copy leaves the world's generator where it was, so the hit draws this
        // same number. The peek is repeated before each frame because other draws may come
        // between. If the number is 173, HP is set to 173 and the hit leaves 0.
        pd::Random next = world.random();
        eagle.HP = next.range(Data::min_boomerang_damage, Data::max_boomerang_damage);  // what the hit will take
        frame();
    }
    ASSERT_FALSE(ref);
    EXPECT_EQ(eagle.HP, 0);
    EXPECT_TRUE(play().eagleDead);
    EXPECT_EQ(played("eagle_die", from), 1);
    EXPECT_EQ(played("eagle_damaged", from), 0);
}

TEST_F(Hawk, HurtsTheDogOncePerSwoopAndNeverOnceDead) {
    start();
    Eagle& eagle = summon();
    auto over_the_dog = [&] {
        hawk().set_position(dog().position() + pd::Vec3{0, 0.3f, 0});
        frames(2);
    };
    // Parting the two ends the contact, so the next over_the_dog() makes a new one and the flag
    // alone has to prevent the second hurt.
    auto away = [&] {
        hawk().set_position(dog().position() + pd::Vec3{6, 5, 0});
        frames(2);
    };
    // Cleared because the hawk may already have touched the dog during summon().
    play().dog_damaged_by_eagle = false;
    int health = play().health;
    over_the_dog();
    EXPECT_GE(health - play().health, 100);
    EXPECT_LE(health - play().health, 199);
    EXPECT_TRUE(play().dog_damaged_by_eagle);
    health = play().health;
    away();
    over_the_dog();
    EXPECT_EQ(play().health, health) << "not twice in one swoop";
    away();

    // With 1 HP even the weakest hit of 100 kills; HP then ends between -298 and -99.
    eagle.HP = 1;
    ASSERT_FALSE(boomerang_into_hawk());
    ASSERT_TRUE(play().eagleDead);
    const size_t from = sounds_now();
    const int hp = eagle.HP;
    pd::Ref<pd::Object> passing = boomerang_into_hawk();
    EXPECT_TRUE(passing) << "boomerangs pass through the fading body";
    EXPECT_EQ(played("hit1", from), 0);
    EXPECT_EQ(eagle.HP, hp);
    // With the flag cleared, only the hawk's death can keep the dog unhurt. This part must finish
    // before the body has faded, as over_the_dog() still moves it.
    play().dog_damaged_by_eagle = false;
    health = play().health;
    over_the_dog();
    EXPECT_EQ(play().health, health);
    EXPECT_FALSE(play().dog_damaged_by_eagle);
}

TEST_F(Hawk, AGameOverDuringASwoopSendsTheHawkAwayToTheLeft) {
    start();
    summon();
    ASSERT_TRUE(run_until([&] { return play().eagleAttack; }, 300)) << "it swoops within 4 s";
    ASSERT_TRUE(animator(hawk())->get_bool("IsAttack"));
    play().damaged(play().health);
    ASSERT_TRUE(play().isGameOver);
    frame();
    const pd::Vec3 target = play().eagleMovePosition;
    EXPECT_FLOAT_EQ(target.x, hawk().position().x - 50);
    EXPECT_FLOAT_EQ(target.y, 2.19f);
    EXPECT_FLOAT_EQ(target.z, 0);
    EXPECT_FALSE(animator(hawk())->get_bool("IsAttack"));
    EXPECT_FALSE(animator(hawk())->get_bool("IsReturn"));

    const float gap = pd::distance(hawk().position(), target);
    run_for(1);  // 50 physics steps of 0.5 % each
    // Each step covers 0.5 % of what is left, so 0.995^50, about 0.78, of the gap remains after a
    // second.
    EXPECT_NEAR(pd::distance(hawk().position(), target) / gap, std::pow(0.995f, 50), 0.01f);
    // The target was measured from the hawk's position, so working it out again would shift it
    // left as the hawk flies.
    EXPECT_EQ(play().eagleMovePosition, target) << "set once";
    run_for(1);
    EXPECT_FALSE(animator(hawk())->get_bool("IsAttack")) << "no more swoops";
}

class Boomerang : public Hawk {};

TEST_F(Boomerang, ASecondPressWhileTheKeyRechargesThrowsNothing) {
    start();
    // A standing dog meets nothing further along the course while the frames are counted.
    play().moveSpeed = 0;
    ASSERT_TRUE(world.ui().tap(action_key()));
    frame();
    EXPECT_EQ(play().boomerang_count, 14);
    EXPECT_EQ(count_named("Boomerang(Clone)"), 1);
    EXPECT_EQ(action_colour(), kGrey);
    EXPECT_FALSE(play().actionKeyCanUse);
    frames(15);
    // The mask shrinks by 3 % a frame: after 1 + 15 = 16 frames, 1 - 0.48 = 0.52 of its height is
    // left. It is gone at the 34th frame, as 33 * 0.03 = 0.99 and 34 * 0.03 = 1.02.
    EXPECT_NEAR(play().actionMask->rect_transform()->size_delta.y, play().attackMaskHeight * (1 - 0.03f * 16), 0.5f);
    press_space();  // the 17th frame
    frames(16);
    // The key turns ready only at the end of this frame, so the tap still comes too early and
    // throws nothing.
    ASSERT_TRUE(world.ui().tap(action_key()));
    frame();  // the 34th
    EXPECT_EQ(play().boomerang_count, 14);
    EXPECT_EQ(count_named("Boomerang(Clone)"), 1);
    EXPECT_EQ(action_colour(), pd::Color::white()) << "ready at the end of the 34th frame";
    EXPECT_TRUE(play().actionKeyCanUse);
    ASSERT_TRUE(world.ui().tap(action_key()));
    frame();
    EXPECT_EQ(play().boomerang_count, 13);
    EXPECT_EQ(count_named("Boomerang(Clone)"), 2);
}

TEST_F(Boomerang, FifteenThrowsARunThenTheKeyThrowsNothing) {
    start();
    play().moveSpeed = 0;
    for (int i = 0; i < 15; ++i) {
        if (i % 2)
            press_space();
        else
            world.ui().tap(action_key());
        // Longer than the 34 frames of recharge, so every one of the 15 presses finds the key
        // ready.
        frames(36);
    }
    EXPECT_EQ(play().boomerang_count, 0);
    for (const auto& icon : {play().boomerangLeftObject, play().boomerangRightObject})
        EXPECT_EQ(text_of(pd::Ref<pd::Object>(icon->find_child("count"))), "X0");
    EXPECT_EQ(action_colour(), pd::Color::white()) << "the key still looks ready";
    frames(110);  // the last ones have gone
    ASSERT_TRUE(world.ui().tap(action_key()));
    frame();
    press_space();
    frame();
    EXPECT_EQ(play().boomerang_count, 0);
    EXPECT_EQ(count_named("Boomerang(Clone)"), 0);
    EXPECT_TRUE(play().actionKeyCanUse);
}

TEST_F(Boomerang, ABoomerangLastsAbout102FramesAlsoWhileFrozen) {
    start();
    play().moveSpeed = 0;
    ASSERT_TRUE(world.ui().tap(action_key()));
    frame();
    play().pause_game_system_only();
    // Starts at 1 because the frame that threw it counts as well.
    int frames_alive = 1;
    while (count_named("Boomerang(Clone)") == 1 && frames_alive < 200) {
        frame();
        ++frames_alive;
    }
    EXPECT_GE(frames_alive, 101);
    EXPECT_LE(frames_alive, 103);
}

class Mice : public Hawk {
public:
    // The run starts here with the mouse on its course, so the tests must not call start()
    // themselves: that would replace it with an empty one.
    void SetUp() override {
        Hawk::SetUp();
        // a mouse standing 6 units ahead, creeping toward the dog once seen
        start(flat("S").mover("mouse", 6, -1, 100));
    }
    pd::Object* mouse() { return course_object("mouse"); }
    pd::Collider* box() { return mouse()->get_component<pd::Collider>(); }
};

TEST_F(Mice, AMouseHitByABoomerangCannotHurtTheDog) {
    const int health = play().health;
    const size_t from = sounds_now();
    pd::Ref<pd::Object> the_mouse = mouse();
    ASSERT_TRUE(world.ui().tap(action_key()));
    // The hit switches the mouse's shape off at once, while the body stays to fade; that is what
    // keeps it from hurting the dog.
    ASSERT_TRUE(run_until([&] { return !box()->shape_enabled(); }, 30));
    const double hit = run_time();
    const float x = the_mouse->position().x;
    EXPECT_EQ(played("hit1", from), 1);
    EXPECT_EQ(count_named("Boomerang(Clone)"), 0);
    // the dog runs through it while it fades
    ASSERT_TRUE(run_until([&] { return dog().position().x > x; }, 60));
    EXPECT_TRUE(the_mouse);
    run_until(0.95);
    EXPECT_EQ(play().health, health);
    EXPECT_EQ(played("mouse", from), 1) << "its death";
    EXPECT_EQ(played("mouse"), 2) << "and its wake, when the run began with it in view";
    run_until(hit + 0.65);
    EXPECT_FALSE(the_mouse) << "faded out";
}

TEST_F(Mice, AMouseHurtsTheDogOnlyOnce) {
    const int health = play().health;
    ASSERT_TRUE(run_until([&] { return play().health < health; }, 60));
    EXPECT_GE(health - play().health, 100);
    EXPECT_LE(health - play().health, 199);
    EXPECT_FALSE(box()->shape_enabled());
    const size_t from = sounds_now();
    // Back behind the mouse, so that the dog runs through it a second time.
    put_dog(mouse()->position().x - 3, ground() + 0.05f);
    run_for(1);
    ASSERT_GT(dog().position().x, mouse()->position().x + 1);
    // Either of two sounds may mark a hurt, so both are summed.
    EXPECT_EQ(played("collision1", from) + played("collision2", from), 0) << "no second hurt";
    EXPECT_TRUE(mouse()) << "a mouse that bit the dog stays";
}

}  // namespace
