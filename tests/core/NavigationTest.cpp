// Panels, the escape key, the exit panel with its banners, links and the splash.
#include "core/GameWorld.h"
#include "core/Logo.h"
#include "core/TermKeys.h"
#include "lobby/Lobby.h"
#include "platform/Ui.h"

namespace {

// Drives the lobby's panels, dialogs and banners through the Game singleton and the escape key,
// then runs the splash scene up to the moment it gives way to the lobby. Navigation loads the
// lobby in SetUp and Banners builds on that, while Splash leaves loading to each test, because
// switches, clip lengths and picture readiness have to be in place before the Logo scene starts.
// Panel changes show at once, but scene changes need frames to run. Links and quit requests end up
// in the recording outside, where the tests read them.
class Navigation : public GameWorld {
public:
    void SetUp() override {
        GameWorld::SetUp();
        start_lobby();
    }
};

TEST_F(Navigation, OnePanelAtATimeAndOpeningAnOpenPanelClosesIt) {
    game().open_popup("GoldsShop");
    EXPECT_TRUE(game().check_activeself("GoldsShop"));
    game().open_popup("Settings");
    EXPECT_FALSE(game().check_activeself("GoldsShop"));
    EXPECT_TRUE(game().check_activeself("Settings"));
    // Asking for the panel that is already open closes it, which leaves no panel active at all.
    game().open_popup("Settings");
    EXPECT_FALSE(game().check_activeself("Settings"));
    EXPECT_FALSE(game().check_activeself_all());
    EXPECT_FALSE(game().check_activeself("None"));
}

// Each press undoes one layer: the question, then the shop, and only with nothing left open does
// the exit panel appear. Further presses never quit from there; that takes
// ONCLICK_application_quit.
TEST_F(Navigation, EscapeClosesTheQuestionThenTheShopThenOffersToQuit) {
    game().open_popup("GoldsShop");
    game().qna1(qnaList::PurchaseGolds);
    game().qna2("1");
    ASSERT_TRUE(shown(game().qnaObject));
    press_escape();
    EXPECT_FALSE(shown(game().qnaObject));
    EXPECT_TRUE(game().check_activeself("GoldsShop"));
    // Escape also drops the pending question, whereas close_all hides the dialog and leaves
    // currentQna set.
    EXPECT_EQ(game().currentQna, qnaList::None);
    press_escape();
    EXPECT_FALSE(game().check_activeself("GoldsShop"));
    EXPECT_FALSE(shown(game().preExit));
    press_escape();
    EXPECT_TRUE(shown(game().preExit));
    press_escape();  // a new banner; the panel stays
    EXPECT_TRUE(shown(game().preExit));
    EXPECT_FALSE(outside->quit_requested());
}

// The confirmation lies over the question, so one press must take away only the confirmation and
// leave the question waiting for its answer.
TEST_F(Navigation, EscapeWithBothDialogsHidesOnlyTheConfirmation) {
    game().qna1(qnaList::LevelUp);
    game().qna2("");
    game().confirm_popup("x", false);
    press_escape();
    EXPECT_FALSE(shown(game().confirmObject));
    EXPECT_TRUE(shown(game().qnaObject));
}

TEST_F(Navigation, EscapeClosesTheNameDialogFirst) {
    Lobby::Instance->ONCLICK_open_nameDogPopup();
    ASSERT_TRUE(shown(Lobby::Instance->nameDogpopup));
    press_escape();
    EXPECT_FALSE(shown(Lobby::Instance->nameDogpopup));
    // The press is used up by the name dialog and must not go on to open the exit panel as well.
    EXPECT_FALSE(shown(game().preExit));
}

TEST_F(Navigation, CloseAllHidesPanelsAndTheExitPanelButKeepsThePendingQuestion) {
    game().qna1(qnaList::LevelUp);
    game().qna2("");
    game().pre_exit();
    game().close_all();
    EXPECT_FALSE(shown(game().qnaObject));
    EXPECT_FALSE(shown(game().preExit));
    EXPECT_EQ(game().currentQna, qnaList::LevelUp);
}

TEST_F(Navigation, QuittingAndLinks) {
    game().visit(visitList::Privacy);
    ASSERT_EQ(outside->opened().size(), 1u);
    EXPECT_EQ(outside->opened()[0], game().links.link("Privacy"));
    game().ONCLICK_application_quit();
    // The recording outside only notes the request, so the test process goes on running.
    EXPECT_TRUE(outside->quit_requested());
    EXPECT_TRUE(pd::log::contains("application.quit()"));
}

// play_game closes the panels and stores the stage immediately, but the scene stays "Game" until
// the next frame, so code that runs right after the call still sees the lobby.
TEST_F(Navigation, PlayingAStageRemembersItAndLoadsTheRunAfterTheFrame) {
    game().open_popup("Playgame");
    game().play_game(3);
    EXPECT_EQ(game().current_stage, 3);
    EXPECT_FALSE(game().check_activeself_all());
    EXPECT_EQ(world.scene_name(), "Game");
    frame();
    EXPECT_EQ(world.scene_name(), "Play");
}

class Banners : public Navigation {
public:
    // Each picture list is paired by index with its address list. Using the same strings for both
    // lets a test tell from either the picture or the opened link which banner was current.
    void set(std::vector<std::string> en, std::vector<std::string> ko) {
        game().ad_en_sprite = en;
        game().ad_en_url = en;
        game().ad_sprite = ko;
        game().ad_url = ko;
    }
    std::string shown_picture() const { return Game::Instance->ad_image->sprite; }
};

// Every pre_exit moves on to another banner, but with a single one the index comes back to 0 each
// time.
TEST_F(Banners, OneBannerAlwaysShowsWithoutArrows) {
    set({"https://a.example/"}, {"https://k.example/"});
    for (int i = 0; i < 3; ++i) {
        game().pre_exit();
        EXPECT_EQ(game().ad_display, 0);
        EXPECT_EQ(shown_picture(), "https://a.example/");
        EXPECT_FALSE(shown(game().left_ad_btn));
        EXPECT_FALSE(shown(game().right_ad_btn));
    }
}

TEST_F(Banners, TwoBannersAlternateAndTheArrowsWrap) {
    set({"https://a.example/", "https://b.example/"}, {"https://k.example/"});
    // Fixes the starting point, so the steps below do not depend on where the index stood:
    // change_ad goes 0, 1, 0, then prev_ad wraps from 0 to 1 and next_ad from 1 back to 0.
    game().ad_display = 0;
    game().change_ad();
    EXPECT_EQ(game().ad_display, 1);
    EXPECT_TRUE(shown(game().left_ad_btn));
    game().change_ad();
    EXPECT_EQ(game().ad_display, 0);
    game().prev_ad();
    EXPECT_EQ(game().ad_display, 1);
    game().next_ad();
    EXPECT_EQ(game().ad_display, 0);
    game().ONCLICK_open_ad();
    ASSERT_FALSE(outside->opened().empty());
    EXPECT_EQ(outside->opened().back(), "https://a.example/");
}

TEST_F(Banners, TheKoreanSetFollowsTheCurrentLanguage) {
    set({"https://a.example/"}, {"https://k.example/"});
    world.localisation().set_current_language("Korean");
    game().change_ad();
    EXPECT_EQ(shown_picture(), "https://k.example/");
    world.localisation().set_current_language("English");
}

// ---- the splash ----------------------------------------------------------------------

class Splash : public GameWorld {
public:
    // Looks the component up on each call and does not check the result, so call it only while the
    // Logo scene is loaded.
    Logo& logo() { return *world.find("Logo")->get_component<Logo>(); }
    bool loading_shown() { return logo().loadingText->active_self(); }
};

TEST_F(Splash, WithMusicOnAndSoundOffItWaitsTheFixedTimeWithoutAJingle) {
    // Must be stored before the scene loads. Music alone does not bring the jingle, so the splash
    // falls back to its fixed time.
    world.store().set_int("Play_sound", 0);
    world.load_scene_now("Logo");
    frame();
    EXPECT_FLOAT_EQ(logo().logoMusicTime, static_cast<float>(logo().showLogoTime_IfNoUseMusicOrSound));
    EXPECT_EQ(plays_of("logo_jingle.wav"), 0);
    EXPECT_FALSE(loading_shown());
    const int wait_frames = logo().showLogoTime_IfNoUseMusicOrSound * 60;
    // One frame has already run. If the fixed time were 2 seconds, wait_frames would be 120: the
    // splash must still be there after 116 frames and be gone after 126.
    frames(wait_frames - 5);
    EXPECT_EQ(world.scene_name(), "Logo");
    frames(10);
    EXPECT_EQ(world.scene_name(), "Game");
}

TEST_F(Splash, WithBothOnTheJinglePlaysAndSetsTheWait) {
    audio->set_clip_length("logo_jingle.wav", 1.5f);
    world.load_scene_now("Logo");
    frame();
    EXPECT_EQ(plays_of("logo_jingle.wav"), 1);
    EXPECT_FLOAT_EQ(logo().logoMusicTime, 1.5f);
}

// The lobby's pictures are made while the splash shows; it goes when both the jingle (where it is
// heard) and they are done, and waits for the pictures only so long.
TEST_F(Splash, ItLastsAsLongAsTheJingleHeardOrTheLobbysPicturesWhicheverIsLater) {
    const struct {
        const char* what;
        bool heard;
        int pictures_ready_at;  // frame; -1: never
        // Both bounds are inclusive and count the frames until the splash is left. A heard jingle
        // of 1.5 s is 90 frames at 60 per second, hence 89 to 92, and the three-second limit is
        // 180 frames, hence 179 to 183.
        int lobby_from, lobby_by;
    } cases[] = {
        {"the jingle heard, the pictures ready first", true, 10, 89, 92},
        {"the jingle heard, the pictures ready later", true, 150, 150, 153},
        {"the sound held by the browser, the pictures at once", false, 0, 1, 3},
        {"the sound held by the browser, the pictures later", false, 40, 40, 43},
        {"the pictures never ready: three seconds at most", false, -1, 179, 183},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        audio->set_clip_length("logo_jingle.wav", 1.5f);
        audio->set_audible(c.heard);
        int frame_no = 0;
        // Captures frame_no by reference, so the answer turns to true while the splash is running,
        // once the loop has counted far enough.
        world.set_next_scene_ready([&] { return c.pictures_ready_at >= 0 && frame_no >= c.pictures_ready_at; });
        world.load_scene_now("Logo");
        // The cap of 400 lies well above the largest bound, so a splash that never ends fails the
        // check below instead of hanging the test.
        while (world.scene_name() == "Logo" && frame_no < 400) {
            frame();
            ++frame_no;
        }
        EXPECT_GE(frame_no, c.lobby_from);
        EXPECT_LE(frame_no, c.lobby_by);
        EXPECT_EQ(plays_of("logo_jingle.wav") > 0, true);
    }
    // The callback refers to loop variables that no longer exist here, so it must be removed
    // before the world runs again.
    world.set_next_scene_ready(nullptr);
}

// In a window the sound device opens once the first frame shows: the jingle then starts, and the
// splash lasts its length from then, not from its own start.
TEST_F(Splash, WithTheSoundDeviceOpeningLateItLastsTheJingleFromWhenItStarts) {
    audio->set_clip_length("logo_jingle.wav", 1.5f);
    audio->set_ready(false);
    world.set_next_scene_ready([] { return true; });
    world.load_scene_now("Logo");
    frame();
    EXPECT_EQ(plays_of("logo_jingle.wav"), 1);  // asked for: it starts when the device opens
    frames(30);                                 // half a second without sound (a slow device)
    EXPECT_EQ(world.scene_name(), "Logo");
    audio->set_ready(true);
    frame();
    EXPECT_FLOAT_EQ(logo().logoMusicTime, 1.5f);
    // Starts at 1 because the frame in which the device opened already counts. By then 31 silent
    // frames had passed; a wait measured from the scene's start would end about 59 frames after
    // the opening, below the lower bound of 90.
    int frame_no = 1;
    while (world.scene_name() == "Logo" && frame_no < 400) {
        frame();
        ++frame_no;
    }
    EXPECT_GE(frame_no, 90);
    EXPECT_LE(frame_no, 93);
    world.set_next_scene_ready(nullptr);
}

TEST_F(Splash, SkipThenTheEndOfTheWaitLoadsTheLobbyOnce) {
    // A frame lasts about 0.0167 s, so 0.02 s is not over after one frame but is after two, which
    // puts the end of the wait in the same frame as the tap.
    audio->set_clip_length("logo_jingle.wav", 0.02f);  // the wait runs out in the second frame
    int loads = 0;
    world.on_scene_loaded([&loads](const std::string& name) { loads += name == "Game"; });
    world.load_scene_now("Logo");
    frame();
    ASSERT_TRUE(world.ui().tap(*world.find("Canvas/Skip")));
    frame();  // the tap, then the end of the wait, in the same frame
    EXPECT_TRUE(loading_shown());
    EXPECT_EQ(pd::log::count("show lobby"), 1);
    // Extra frames give a second, unwanted load time to show up in the count.
    frames(3);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(world.scene_name(), "Game");
}

TEST_F(Splash, EscapeQuitsAtOnce) {
    world.load_scene_now("Logo");
    frame();
    // On the splash a single press quits directly, with no exit panel in between as in the lobby.
    press_escape();
    EXPECT_TRUE(outside->quit_requested());
    EXPECT_TRUE(pd::log::contains("Application.Quit()"));
}

}  // namespace
