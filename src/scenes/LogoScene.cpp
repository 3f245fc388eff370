// The splash scene "Logo": the studio's name, the jingle, a loading label and a skip button.
#include "core/Game.h"
#include "core/LanguageChoice.h"
#include "core/Logo.h"
#include "core/TermKeys.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/GameData.h"
#include "scenes/Scenes.h"

namespace {

// Builds the splash screen and wires its one control. The language is settled first, because the
// labels fetch their text while they are being made. The canvas is then filled from back to front,
// and last a Logo component is given its label, clip name and audio player. A click anywhere goes
// through the full-screen button to that component.
void build_logo(pd::World& w) {
    using pd::Anchor;
    // Must stay ahead of the loc.text calls below, which would otherwise fetch their strings in
    // whatever language was current before.
    use_players_language_before_the_game(w);
    const pd::Localisation& loc = w.localisation();
    pd::Object& canvas = pd::ui::make_canvas(w, "Canvas");
    pd::ui::make_image(canvas, "Background", "", Anchor::Center, {}, {4000, 2000}, pd::Color::rgba8(250, 244, 230));
    pd::ui::make_text(canvas, "Studio", "Quillmere", Anchor::Center, {0, -80}, {1400, 200}, 120,
                      pd::Color::rgba8(60, 70, 90));
    pd::Text& loading = localise(pd::ui::make_text(canvas, "Loading", loc.text(terms::label_loading), Anchor::Bottom,
                                                   {0, -160}, {800, 80}, 48, pd::Color::rgba8(60, 70, 90)),
                                 terms::label_loading);
    // the whole screen is the skip button
    pd::Button& skip = pd::ui::make_button(canvas, "Skip", "", "", Anchor::Center, {}, {4000, 2000});
    // The button is created after the background and the labels and spans 4000 by 2000, so it
    // needs a clear image to leave them visible.
    skip.object().get_component<pd::Image>()->set_color(pd::Color::clear());
    skip.transition = pd::Selectable::Transition::None;
    localise(pd::ui::make_text(canvas, "SkipHint", loc.text(terms::label_tap_to_skip), Anchor::Bottom, {0, -70},
                               {800, 60}, 36, pd::Color::rgba8(120, 120, 120)),
             terms::label_tap_to_skip);

    // The show time falls back to 3 and the clip to logo_jingle.wav when the game data lacks them.
    // The click handler keeps a Ref and tests it, so a click after the Logo is gone does nothing.
    pd::Object& splash = w.create("Logo");
    Logo& logo = splash.add_component<Logo>();
    logo.showLogoTime_IfNoUseMusicOrSound = game_data().get_int("logo.showLogoTime_IfNoUseMusicOrSound", 3);
    logo.logoMusicClip = game_data().get_string("logo.logoMusicClip", "logo_jingle.wav");
    logo.loadingText = &loading.object();
    logo.logoMusicSource = &splash.add_component<pd::AudioPlayer>();
    pd::Ref<Logo> ref = &logo;
    skip.on_click.push_back([ref] {
        if (ref) ref->ONCLICK_skip();
    });
}

}  // namespace

// Leaves the language alone once Game::Instance exists; otherwise the choice comes from the
// world's store.
void use_players_language_before_the_game(pd::World& world) {
    // Game sets the same language when it wakes; this is only for what is built before it does
    if (!Game::Instance) world.localisation().set_current_language(language_choice::at_start(world.store()));
}

// build_logo is local to its unnamed namespace, so the name registered here is how the scene is
// reached from elsewhere.
void register_logo_scene(pd::World& world) { world.register_scene("Logo", build_logo); }
