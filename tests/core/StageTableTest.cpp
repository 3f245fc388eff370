// The stage table as the game reads it: the three stages as shipped, what a row may leave out,
// and what the reader refuses.
#include <gtest/gtest.h>

#include "core/Stages.h"
#include "platform/DataFile.h"
#include "platform/Log.h"

namespace {

// Checks the stage table through lookups on the shipped data and by parsing small tables written
// in the test. Stages are numbered from 1, and the number supplies the course, art, score key and
// object names a row leaves out. Bad values are replaced by defaults, with a logged error for a
// refused lock or a missing table, so the reader still returns something playable.
TEST(StageTable, TheShippedTableHoldsTheThreeStagesUnderTheirOwnKeys) {
    // Stops the test on a wrong count, because the loop below dereferences what find returns.
    ASSERT_EQ(stages::count(), 3);
    const char* clears[] = {"stage_a_clear", "stage_b_clear", "stage_c_clear"};
    for (int n = 1; n <= 3; ++n) {
        const stages::Stage& s = *stages::find(n);
        EXPECT_EQ(s.course, "courses/stage" + std::to_string(n));
        EXPECT_EQ(s.best_score_key, "Best_score_stage" + std::to_string(n));
        EXPECT_EQ(s.name_term, "label_stage" + std::to_string(n) + "_name");
        EXPECT_EQ(s.clear_achievement, clears[n - 1]);
        EXPECT_EQ(s.music, "play_bgm.wav");
    }
    EXPECT_TRUE(stages::find(1)->lock.empty() && stages::find(2)->lock.empty());
    EXPECT_EQ(stages::find(3)->lock, "Unlock_stage_c");
    // The lookup also works backwards, from the lock's key to the very same stage object.
    EXPECT_EQ(stages::locked_by("Unlock_stage_c"), stages::find(3));
    EXPECT_EQ(stages::find(3)->price, 30);
    EXPECT_EQ(stages::find(0), nullptr);
    EXPECT_EQ(stages::find(4), nullptr);
    // Where find gives null for an unknown number, find_or_first falls back to stage 1.
    EXPECT_EQ(&stages::find_or_first(4), stages::find(1));
}

TEST(StageTable, ARowMayLeaveOutWhatFollowsFromItsNumberAndTheReaderRefusesWhatItMustNot) {
    pd::log::set_echo(false);
    pd::log::clear();
    const std::vector<stages::Stage> table = stages::read_table(pd::DataFile::parse(R"({"stages": [
        {},
        {"lock": "Golds", "price": 5},
        {"lock": "Unlock_stage_3", "price": 12, "layers": [{"picture": "far.svg", "repeat": "yes"}]}
    ]})"));
    // A refused lock costs the row only its lock; the row itself stays, so later stages keep their
    // numbers.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].course, "courses/stage1");
    EXPECT_EQ(table[0].art, "stage1");
    EXPECT_EQ(table[0].sky.object, "sky_stage1");
    EXPECT_EQ(table[0].best_score_key, "Best_score_stage1");
    EXPECT_EQ(table[1].lock, "") << "a lock must be a flag of its own, never the golds";
    EXPECT_TRUE(pd::log::contains("stages: stage 2's lock \"Golds\"", pd::LogLevel::Error));
    EXPECT_EQ(table[2].lock, "Unlock_stage_3");
    EXPECT_EQ(table[2].price, 12);
    ASSERT_EQ(table[2].layers.size(), 1u);
    // The name joins the stage's number and the layer's, both counted from 1.
    EXPECT_EQ(table[2].layers[0].object, "stage3_layer1");
    EXPECT_FALSE(table[2].layers[0].repeat) << "not true or false: the default";

    pd::log::clear();
    const std::vector<stages::Stage> none = stages::read_table(pd::DataFile::parse("{}"));
    ASSERT_EQ(none.size(), 1u) << "no table still plays one stage";
    EXPECT_EQ(none[0].course, "courses/stage1");
    EXPECT_TRUE(pd::log::contains("stages: no stages in the table", pd::LogLevel::Error));
}

}  // namespace
