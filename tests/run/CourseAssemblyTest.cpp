// How a run sets itself up and strings its course together, block by block, as the dog runs.
#include "run/RunWorld.h"

namespace {

// Checks which blocks a run lays down, in what order and where, and what else it sets up for the
// chosen stage, level and breed. The assembly tests swap in tiny templates marked by name, set the
// course length before the run begins, and then use grow_to to move the dog ahead and read the
// markers back in order. The set-up tests go through the lobby's game object, which has to hold
// the level, breed or stage before the run starts.
class CourseAssembly : public RunWorld {
public:
    /// Which template a block was made from (its "tpl_" marker).
    static std::string template_of(const pd::Object& block) {
        // The marker is a child of the block: "tpl_A" reads as "A", and a block without a marker
        // reads as "?".
        for (const pd::Object* c : block.children())
            if (c->name().rfind("tpl_", 0) == 0) return c->name().substr(4);
        return "?";
    }
    std::vector<pd::Object*> live_blocks() {
        std::vector<pd::Object*> out;
        // Blocks already being destroyed may still be listed as children, so they are left out.
        // The pointers are plain ones and should not be kept across frames that drop blocks.
        for (pd::Object* c : play().blocks->children())
            if (c->name() == "child_block" && !c->destroying()) out.push_back(c);
        return out;
    }
    /// Lets the dog fly far ahead so that the course grows by one block per frame; returns the
    /// templates of the blocks in the order they were made, set-up blocks included.
    std::vector<std::string> grow_to(int made) {
        std::vector<std::string> order;
        for (pd::Object* b : live_blocks()) order.push_back(template_of(*b));
        // The dog is about to be placed in the air far ahead, and without gravity it cannot fall
        // into a pit and end the run.
        dog_body().set_gravity_scale(0);
        most_blocks = static_cast<int>(live_blocks().size());
        while (play().current_made_block < made) {
            const int before = play().current_made_block;
            // Blocks are 53 wide. With 2 made, the dog goes to 106, where the third block belongs;
            // that block then appears at 53 * 2 and current_block becomes 1.
            put_dog(53.0f * static_cast<float>(play().current_made_block), 0);
            // the camera catches up in the next physics step, which a frame may lack
            for (int i = 0; i < 3 && play().current_made_block == before; ++i) frame();
            if (play().current_made_block == before) {
                ADD_FAILURE() << "the course did not grow";
                break;
            }
            EXPECT_EQ(play().current_made_block, before + 1) << "one block per frame at most";
            EXPECT_EQ(play().current_made_block, play().current_block + 2);
            // block_begin belongs to the newest block, so its parent is the one just made.
            const pd::Object* newest = play().block_begin->parent();
            order.push_back(template_of(*newest));
            EXPECT_FLOAT_EQ(newest->position().x, 53.0f * static_cast<float>(before)) << before;
            EXPECT_FLOAT_EQ(newest->position().y, -0.38f) << before;
            most_blocks = std::max(most_blocks, static_cast<int>(live_blocks().size()));
        }
        return order;
    }
    // The highest number of live blocks seen, restarted by each grow_to and sampled after every
    // block made.
    int most_blocks = 0;
};

TEST_F(CourseAssembly, StartThenCourseBlocksNeverTwiceInARowThenEndBlocksAndAtMostFourAtATime) {
    load_run(1);
    use_course(flat("S"), {flat("A"), flat("B"), flat("C")}, flat("E"));
    play().total_block = 10;
    play().getEagleTime_block = 0;
    begin();
    EXPECT_EQ(live_blocks().size(), 2u);
    EXPECT_EQ(play().current_made_block, 2);
    EXPECT_EQ(play().current_block, 0);

    const std::vector<std::string> order = grow_to(14);
    ASSERT_EQ(order.size(), 14u);
    EXPECT_EQ(order[0], "S");
    // total_block counts the start block too: with 10, index 0 is the start, 1 to 9 come from the
    // course list, and everything from 10 on is an end block.
    for (int n = 1; n < 10; ++n) {
        EXPECT_NE(order[n], "S") << n;
        EXPECT_NE(order[n], "E") << n;
        // The first course block follows the start block, so it has no course block before it to
        // repeat.
        if (n > 1) {
            EXPECT_NE(order[n], order[n - 1]) << n;
        }
    }
    for (int n = 10; n < 14; ++n) EXPECT_EQ(order[n], "E") << n;
    EXPECT_EQ(most_blocks, 4);
    frame();
    const auto blocks = live_blocks();
    ASSERT_EQ(blocks.size(), 4u);
    // 14 blocks made and 4 kept leaves indexes 10 to 13, so the front one stands at 530.
    EXPECT_FLOAT_EQ(blocks.front()->position().x, 53.0f * 10) << "the oldest are dropped first";
}

TEST_F(CourseAssembly, CourseListsOfOneAndTwoTemplates) {
    struct Case {
        std::vector<BlockMap> list;
        std::vector<std::string> either, or_else;
    };
    // With two templates, never repeating means strict alternation, and only the first pick is
    // free, hence two accepted orders. A list of one has to repeat itself; its empty second order
    // can never match six blocks.
    const Case cases[] = {
        {{flat("A"), flat("B")}, {"A", "B", "A", "B", "A", "B"}, {"B", "A", "B", "A", "B", "A"}},
        {{flat("A")}, {"A", "A", "A", "A", "A", "A"}, {}},
    };
    for (const Case& c : cases) {
        load_run(1);
        use_course(flat("S"), c.list, flat("E"));
        play().total_block = 7;
        play().getEagleTime_block = 0;
        begin();
        std::vector<std::string> order = grow_to(7);
        ASSERT_EQ(order.size(), 7u);
        EXPECT_EQ(order.front(), "S");
        order.erase(order.begin());
        EXPECT_TRUE(order == c.either || order == c.or_else) << testing::PrintToString(order);
    }
}

TEST_F(CourseAssembly, ACourseOfOneBlockIsTheStartThenEndBlocks) {
    load_run(1);
    use_course(flat("S"), {flat("A")}, flat("E"));
    // The start block uses up the whole length, so template A never appears and even the second
    // block laid at set-up is an end block.
    play().total_block = 1;
    play().getEagleTime_block = 0;
    begin();
    const std::vector<std::string> order = grow_to(4);
    EXPECT_EQ(order, (std::vector<std::string>{"S", "E", "E", "E"}));
    EXPECT_EQ(play().mapSlider->max_value(), 1);
}

TEST_F(CourseAssembly, NoStageChosenRunsStageOne) {
    load_run(0);
    use_course(flat("S"), {flat("A")}, flat("E"));
    begin();
    EXPECT_EQ(game().current_stage, 1);
    EXPECT_EQ(template_of(*live_blocks().front()), "S") << "stage 1's templates";
    // The numbers in these names do not follow the stage: stage 1 shows sky2 and
    // background1_stage2, while stage 2 shows sky1 and background1.
    EXPECT_TRUE(shown(play().sky2));
    EXPECT_FALSE(shown(play().sky1));
    EXPECT_FALSE(shown(play().sky3));
    EXPECT_TRUE(shown(play().background1_stage2));
    EXPECT_FALSE(shown(play().background1));
    EXPECT_FALSE(shown(play().background1_stage3));
}

TEST_F(CourseAssembly, StartingHealthGrowsWithTheLevel) {
    start_lobby();
    // Health is 500 plus 40 per level, so level 5 gives 500 + 200 = 700.
    for (const auto& [level, hp] : {std::pair{0, 500}, {1, 540}, {5, 700}}) {
        game().user_level = level;
        start_run(flat("S"));
        EXPECT_EQ(play().health, hp) << level;
        EXPECT_EQ(play().max_health, hp) << level;
        EXPECT_EQ(HealthUI::Instance->healthSlider->max_value(), static_cast<float>(hp)) << level;
        EXPECT_EQ(HealthUI::Instance->HP_text->text(), std::to_string(hp)) << level;
    }
}

TEST_F(CourseAssembly, TheChosenBreedRunsAndTheOtherDogIsRemoved) {
    start_lobby();
    for (breedList breed : {breedList::Maltese, breedList::Beagle}) {
        game().breed = breed;
        start_run(flat("S"));
        const bool beagle = breed == breedList::Beagle;
        EXPECT_EQ(dog().name(), beagle ? "beagle" : "maltese");
        // The dog that was not chosen is gone only after a frame has passed.
        frame();
        EXPECT_FALSE(beagle ? play().maltese : play().beagle);
        EXPECT_EQ(play().map_handle->sprite,
                  beagle ? play().map_handle_beagle_sprite : play().map_handle_maltese_sprite);
    }
}

// The real courses of each stage, as the lobby starts them.
TEST_F(CourseAssembly, EachStageStartsOnItsOwnCourseWithTheFullSetUp) {
    start_lobby();
    for (int stage : {1, 2, 3}) {
        game().play_game(stage);
        // The scene named below is checked after a frame, which lets the change asked for by
        // play_game happen. The same goes for back_to_lobby at the end of the loop.
        frame();
        ASSERT_EQ(world.scene_name(), "Play");
        ASSERT_TRUE(Play::Instance);
        EXPECT_EQ(game().currentMunu, gameMunus::Play);
        EXPECT_EQ(live_blocks().size(), 2u) << stage;
        EXPECT_EQ(play().score, 0);
        EXPECT_EQ(text_of(play().scoreText), "<color=\"#4BB584\">0</color> Points");
        EXPECT_EQ(play().boomerang_count, 15);
        EXPECT_EQ(text_of(pd::Ref<pd::Object>(play().boomerangRightObject->find_child("count"))), "X15");
        EXPECT_FALSE(shown(play().resumeWindow));
        EXPECT_FALSE(shown(play().gameResultObject));
        EXPECT_FALSE(shown(play().countTextObject));
        EXPECT_EQ(world.time().time_scale, 1);
        EXPECT_EQ(world.time().target_frame_rate, 60);
        EXPECT_EQ(shown(play().sky1), stage == 2);
        EXPECT_EQ(shown(play().sky2), stage == 1);
        EXPECT_EQ(shown(play().sky3), stage == 3);
        EXPECT_EQ(shown(play().background1), stage == 2);
        EXPECT_EQ(shown(play().background1_stage3), stage == 3);
        // the dog can run on it for a few seconds
        run_for(3);
        EXPECT_GT(dog().position().x, 20) << stage;
        game().back_to_lobby();
        frame();
    }
}

}  // namespace
