#include "core/Logo.h"

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Outside.h"
#include "platform/Store.h"
#include "platform/World.h"

void Logo::start() {
    if (loadingText) loadingText->set_active(false);
    // the splash reads the two settings itself: neither Game nor Sound exists yet
    is_play_music = world().store().get_int("Play_music", 1) == 1;
    is_play_sound = world().store().get_int("Play_sound", 1) == 1;
    if (is_play_music && is_play_sound) {
        if (!logoMusicSource) logoMusicSource = object().get_component<pd::AudioPlayer>();
        if (!logoMusicSource) logoMusicSource = &object().add_component<pd::AudioPlayer>();
        logoMusicSource->play_on_awake = false;
        logoMusicSource->loop = false;
        logoMusicSource->clip = logoMusicClip;
        logoMusicSource->play();
        // the sound device may open only once the first frame shows: the jingle starts then, from
        // its beginning, and the wait, the jingle's length, is known and begins then too
        if (world().audio().ready()) logoMusicTime = jingle_time();
    } else {
        logoMusicTime = static_cast<float>(showLogoTime_IfNoUseMusicOrSound);
    }
    start_routine(wait_then_show_lobby(!world().audio().ready() && is_play_music && is_play_sound));
}

float Logo::jingle_time() {
    // a browser holds the sound until the first touch (which skips the splash): a jingle no one
    // hears needs no time, and the splash stays only until the lobby is ready
    return world().audio().audible() ? world().audio().clip_length(logoMusicClip) : 0.0f;
}

pd::Routine Logo::wait_then_show_lobby(bool until_sound_ready) {
    if (until_sound_ready) {
        while (!world().audio().ready()) co_await pd::next_frame();
        logoMusicTime = jingle_time();
    }
    co_await pd::seconds(logoMusicTime);
    // the lobby's pictures are made while the splash shows: the jingle or the pictures, whichever
    // takes longer (the pictures a few seconds at most: a slow device then makes the rest as it draws)
    for (float waited = 0; !world().next_scene_ready() && waited < kMostWaitForLobby;
         waited += world().time().unscaled_delta) {
        co_await pd::next_frame();
    }
    show_lobby();
}

void Logo::update() {
    const pd::Input& in = world().input();
    // a pad's Back is the escape key; its A or Start skips, as a tap does
    if (in.key_down_this_frame(pd::Key::Escape) || in.pad_down_this_frame(pd::PadButton::Back)) {
        pd::log::info("Application.Quit()");
        world().outside().quit();
    } else if (in.pad_down_this_frame(pd::PadButton::A) || in.pad_down_this_frame(pd::PadButton::Start)) {
        ONCLICK_skip();
    }
}

void Logo::show_lobby() {
    // After a skip the routine still runs out and calls again; the flag prevents a second load.
    if (was_show_lobby) return;
    if (loadingText) loadingText->set_active(true);
    pd::log::info("show lobby");
    world().load_scene("Game");
    was_show_lobby = true;
}
