// The run's windows stand inside their frames as the lobby's panels do: the pause window, the
// leave question in its place and the results of a lost and of a cleared run (and of a clear of
// the second stage, whose Next shows the locked third stage), at a 4:3, a 16:9 and a 21:9 screen,
// read from the UI dump (pd::Ui::dump, what `dump-ui` reports).
#include <functional>
#include <string>
#include <vector>

#include "platform/PanelFrames.h"
#include "platform/Ui.h"
#include "run/RunWorld.h"

namespace {

class RunPanelFrame : public RunWorld {};

TEST_F(RunPanelFrame, ThePauseWindowTheLeaveQuestionAndTheResultsStandInsideTheirFrames) {
    const struct {
        const char* name;
        std::function<void(RunPanelFrame&)> show;
    } screens[] = {
        {"the pause window",
         [](RunPanelFrame& t) {
             t.start_run(flat("S"));
             t.frames(2);
             t.play().pause_game();
         }},
        {"the leave question",
         [](RunPanelFrame& t) {
             t.start_run(flat("S"));
             t.frames(2);
             t.play().pause_game();
             t.frame();
             t.play().ONCLICK_ask_leave_run();
         }},
        {"the results of a lost run",
         [](RunPanelFrame& t) {
             t.start_run(BlockMap("S").floor(-12, 4).floor(8, 53).basement(4, 8).begin(47));
             ASSERT_TRUE(t.run_until([&] { return t.play().is_show_game_result; }, 600));
         }},
        {"the results of a clear",
         [](RunPanelFrame& t) {
             t.start_run(flat("S").end_flag(6));
             ASSERT_TRUE(t.run_until([&] { return t.play().is_show_game_result; }, 600));
         }},
        {"the results of a clear of the second stage, the third locked",
         [](RunPanelFrame& t) {
             t.start_run(flat("S").end_flag(6), 2);
             ASSERT_TRUE(t.run_until([&] { return t.play().is_show_game_result; }, 600));
             t.frame();
             ASSERT_TRUE(t.play().nextStageLockedSet->active_in_hierarchy());
         }},
    };
    start_lobby();
    game().unlock_stage_c = false;
    for (const pd::Vec2 size : {pd::Vec2{1024, 768}, pd::Vec2{1920, 1080}, pd::Vec2{2560, 1080}}) {
        for (const auto& s : screens) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            world.set_screen_size(static_cast<int>(size.x), static_cast<int>(size.y));
            s.show(*this);
            frames(2);
            const std::vector<pd::UiDumpEntry> dump = pd::Ui::dump(world);
            ASSERT_GE(panel_frames::framed_count(dump), 1) << "no framed window shows";
            // the clear's rosette is pinned over the panel's corner on purpose
            EXPECT_EQ(panel_frames::misplaced(dump, 0.01f, {"StageClear"}), std::vector<std::string>{});
        }
    }
}

}  // namespace
