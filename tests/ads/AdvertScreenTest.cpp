// The video advert on screen, through the lobby's buttons and dialogs as a player meets it: the
// cover over the whole game, what stands still beneath it, and the dialog every video ends in.
#include <vector>

#include "ads/AdNetworks.h"
#include "ads/AdvertScreen.h"
#include "core/GameWorld.h"
#include "core/TermKeys.h"
#include "platform/Ui.h"
#include "platform/headless/VirtualPad.h"

namespace {

class AdvertScreenTest : public GameWorld {
public:
    pd::SimulatedRewardedAdNetwork* rewarded = nullptr;
    pd::SimulatedPlacementAdNetwork* placement = nullptr;

    void start(float rewarded_fill, float placement_fill, float placement_failure = 0) {
        const Networks n = use_networks(rewarded_fill, placement_fill, 1.0f, placement_failure);
        rewarded = n.rewarded;
        placement = n.placement;
        start_lobby();
        frames(10);  // both networks have had time to fill
    }
    AdvertScreen& screen() { return *AdvertScreen::Instance; }
    /// The lobby's button, then OK in the question, as a player asks for a video.
    void ask_for_a_video() {
        ASSERT_TRUE(world.ui().tap(*world.find("Lobby/WatchAdButton")));
        frame();
        ASSERT_TRUE(world.ui().tap(*world.find("Canvas_common/Qna/Body/Ok")));
        frame();
        frame();
    }
    void until_the_video_ends() {
        for (int i = 0; i < 120 && screen().playing(); ++i) frame();
        frames(2);  // its outcome reaches the game through the main thread's queue
    }
    bool music_playing() const {
        for (const auto& p : audio->history())
            if (p.clip.find("bgm") != std::string::npos && !p.stopped) return true;
        return false;
    }
    std::string dialog() {
        return shown(game().confirmObject) ? game().confirmText->text() : std::string("(no dialog)");
    }
};

TEST_F(AdvertScreenTest, AVideoCoversTheGameWhichStandsStillBeneathIt) {
    start(1, 1);
    screen().rewarded_name = "Brightreel";
    ask_for_a_video();
    ASSERT_TRUE(screen().playing());
    EXPECT_EQ(screen().network(), "rewarded");
    EXPECT_TRUE(shown(screen().cover));
    EXPECT_EQ(screen().networkText->text(), text(terms::label_advert_from) + "Brightreel");
    EXPECT_EQ(screen().secondsText->text(), "1" + text(terms::label_advert_left));
    EXPECT_FLOAT_EQ(world.time().time_scale, 0);
    EXPECT_FALSE(music_playing());
    // nothing beneath takes a pointer or a key
    EXPECT_FALSE(world.ui().tap(*world.find("Lobby/PlayButton")));
    press_escape();
    EXPECT_FALSE(shown(game().preExit));
    frames(30);
    EXPECT_GT(screen().progress->fill_amount, 0.4f);
    EXPECT_LT(screen().progress->fill_amount, 0.7f);
    EXPECT_EQ(game().diamonds, 5);

    until_the_video_ends();
    EXPECT_FALSE(shown(screen().cover));
    EXPECT_FLOAT_EQ(world.time().time_scale, 1);
    EXPECT_TRUE(music_playing());
    const int paid = game().diamonds - 5;
    EXPECT_GE(paid, 5);
    EXPECT_LE(paid, 9);
    EXPECT_EQ(dialog(), text(terms::You_got_diamonds_first) + std::to_string(paid) + text(terms::You_got_diamonds_end));
    frames(30);
    EXPECT_EQ(game().diamonds, 5 + paid) << "paid once";
}

TEST_F(AdvertScreenTest, APadClosesTheVideoAsAFingerDoes) {
    struct Way {
        const char* name;
        std::vector<pd::PadButton> presses;
    };
    const Way ways[] = {
        {"B", {pd::PadButton::B}},
        {"Back", {pd::PadButton::Back}},
        // the first press of a pad that was not in use shows the ring on the close button, the next presses it
        {"A on the ringed close button", {pd::PadButton::A, pd::PadButton::A}},
    };
    start(1, 1);
    pd::VirtualPad pad(world.input());
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        frames(10);  // the next video has loaded
        const int diamonds = game().diamonds;
        ask_for_a_video();
        ASSERT_TRUE(screen().playing());
        for (size_t i = 0; i < w.presses.size(); ++i) {
            EXPECT_TRUE(screen().playing()) << "press " << i;
            pad.press(w.presses[i]);
            frame();
            pad.release(w.presses[i]);
            frame();
            if (w.presses.size() > 1 && i == 0) {
                // the ring stands on the close button, drawn over the cover
                EXPECT_EQ(world.ui().focused(), screen().closeButton.get());
                int cover = -1, ring = -1, at = 0;
                for (const pd::UiDrawItem& d : world.ui().draw_list()) {
                    const std::string path = d.graphic->object().path();
                    if (path == "Advert/Cover") cover = at;
                    if (path == "Focus/Ring") ring = at;
                    ++at;
                }
                EXPECT_GE(cover, 0);
                EXPECT_GT(ring, cover);
            }
        }
        EXPECT_FALSE(screen().playing()) << "the pad closed it well before its end";
        until_the_video_ends();
        EXPECT_EQ(game().diamonds, diamonds) << "closed early, it pays nothing";
        EXPECT_EQ(dialog(), "Video was skipped");
        EXPECT_FALSE(shown(game().preExit)) << "the press never reached the lobby beneath";
        game().confirm_ok();
    }
}

struct VideoPath {
    const char* name;
    float rewarded_fill, placement_fill, placement_failure;
    bool close_early;
    const char* network;  // the one that shows, or "" when none does
    bool paid;
    const char* dialog;  // nullptr: the reward's own message
};

class EveryVideoPath : public AdvertScreenTest, public ::testing::WithParamInterface<VideoPath> {};

TEST_P(EveryVideoPath, EndsInADialogAndPaysOnlyAWatchedVideo) {
    const VideoPath& c = GetParam();
    start(c.rewarded_fill, c.placement_fill, c.placement_failure);
    ask_for_a_video();
    EXPECT_EQ(screen().network(), c.network);
    if (c.close_early) {
        ASSERT_TRUE(world.ui().tap(*world.find("Advert/Cover/Close")));
        frame();
    }
    until_the_video_ends();
    EXPECT_EQ(game().diamonds > 5, c.paid);
    if (c.dialog)
        EXPECT_EQ(dialog(), c.dialog);
    else
        EXPECT_EQ(dialog().rfind(text(terms::You_got_diamonds_first), 0), 0u) << dialog();
    EXPECT_FALSE(shown(screen().cover));
}

const VideoPath kPaths[] = {
    {"FirstNetworkWatched", 1, 1, 0, false, "rewarded", true, nullptr},
    {"FirstNetworkClosedEarly", 1, 1, 0, true, "rewarded", false, "Video was skipped"},
    {"SecondNetworkWatched", 0, 1, 0, false, "placement", true, nullptr},
    {"SecondNetworkClosedEarly", 0, 1, 0, true, "placement", false, "Video was skipped"},
    {"SecondNetworkFailsToShow", 0, 1, 1, false, "", false, "Video failed to show"},
    {"NeitherHasAVideo", 0, 0, 0, false, "", false, "Ad is not ready"},
};
INSTANTIATE_TEST_SUITE_P(Adverts, EveryVideoPath, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<VideoPath>& i) { return std::string(i.param.name); });

}  // namespace
