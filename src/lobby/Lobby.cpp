#include "lobby/Lobby.h"

#include <algorithm>

#include "audio/Sound.h"
#include "core/Functions.h"
#include "core/Game.h"
#include "lobby/Achievement.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Report.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"

void Lobby::awake() {
    // the old lobby went with its scene: no test for an earlier one
    Instance = this;
    events::lobby.join(*this, *this);
    world().time().quality_level = 5;
    // The callback captures this, so its id is kept and removed in on_destroy; a report made after
    // that would otherwise reach a destroyed lobby.
    report_id_ = pd::reporters().add([this](pd::ReportNode& root) {
        pd::ReportNode& l = root["lobby"];
        const pd::Camera* cam = world().main_camera();
        l.set("camera_x", cam ? cam->object().position().x : 0.0f);
        l.set("fountainInt", fountainInt);
        const bool marker = new_achievement_reward && new_achievement_reward->active_self();
        l.set("marker_shown", marker);
        const pd::Text* t =
            new_achievement_reward ? new_achievement_reward->get_component_in_children<pd::Text>(true) : nullptr;
        l.set("marker_count", t ? t->text() : std::string("0"));
        l.set("name_popup", nameDogpopup && nameDogpopup->active_self());
    });
}

void Lobby::on_destroy() {
    events::lobby.leave(*this);
    pd::reporters().remove(report_id_);
    // The next lobby's awake may already have replaced Instance, so it is cleared only while it
    // still points to this object.
    if (Instance.get() == this) Instance.reset();
}

void Lobby::start() {
    if (Game::Instance) {
        Game::Instance->currentMunu = gameMunus::Lobby;
        Game::Instance->close_all();
    }
    if (nameDogpopup) nameDogpopup->set_active(false);
    show_new_achievement_reward_icon();
    lobby_dog_set();
    apply_dog_name();
    if (Sound::Instance) Sound::Instance->play_bgm();
}

void Lobby::update() {
    HandleMouse();
    fountain_step();
}

void Lobby::HandleMouse() {
    const pd::Input& in = world().input();
    // The release is handled before the pointer test, so letting go over a panel also ends the
    // drag.
    if (!in.mouse_button(0)) panning_ = false;
    // a drag never starts or goes on while the pointer is over a button or a panel
    if (Functions::IsPointerOverControl(world())) return;
    const pd::Vec2 p = in.mouse_position();
    if (in.mouse_button_down_this_frame(0)) {
        lastPanPosition = {p.x, p.y, 0};
        panning_ = true;
    } else if (in.mouse_button(0) && panning_) {
        // only a press that began on the town drags it: one that began on a button and slid off does not
        PanCamera({p.x, p.y, 0});
    }
    // no zoom: the wheel does nothing here
}

std::array<float, 2> Lobby::camera_bounds() const {
    // the town was laid out for a slightly narrow screen; wider screens see more of it, so the camera travels less
    const float aspect =
        static_cast<float>(world().screen_width()) / static_cast<float>(std::max(1, world().screen_height()));
    // The factor is 1 at an aspect of about 2.06. At 16:9 it is 3.0555556 - 1.7777778 = 1.2777778,
    // which gives limits of about -5.38 and 4.6.
    const float m = 3.0555556f - aspect;
    const float a = m * BoundsX[0], b = m * BoundsX[1];
    // Beyond an aspect of about 3.06 the factor turns negative and swaps the two ends. They are
    // put in order again because std::clamp in PanCamera needs a lower limit that is not above the
    // upper one.
    return {std::min(a, b), std::max(a, b)};
}

void Lobby::PanCamera(pd::Vec3 newPanPosition) {
    pd::Camera* cam = world().main_camera();
    if (!cam) return;
    // Old minus new, so the town follows the pointer: on a camera 1920 pixels wide, a drag of 192
    // pixels to the right gives a fraction of -0.1 and moves the camera 2.5 units to the left.
    const pd::Vec2 offset{lastPanPosition.x - newPanPosition.x, lastPanPosition.y - newPanPosition.y};
    // the viewport conversion of a pixel offset: only its x, as a fraction of the camera's width
    const float fraction = cam->screen_to_viewport(offset).x;
    pd::Object& o = cam->object();
    pd::Vec3 pos = o.position();
    const std::array<float, 2> bounds = camera_bounds();
    pos.x = std::clamp(pos.x + fraction * PanSpeed, bounds[0], bounds[1]);
    o.set_position(pos);
    // The reference point moves on even when the limits held the camera, so a drag back from the
    // edge acts at once instead of first making up the overshoot.
    lastPanPosition = newPanPosition;
}

void Lobby::fountain_step() {
    // The reset comes before the choice, so the picture is chosen from counts 0 to 60: fountain2
    // for the 31 frames up to 30, fountain1 for the other 30. The pace follows the frame rate, not
    // the clock.
    if (fountainInt > 60) fountainInt = 0;
    if (fountain) fountain->picture = fountainInt <= 30 ? fountain2 : fountain1;
    ++fountainInt;
}

void Lobby::show_new_achievement_reward_icon() {
    const int n = Achievement::Instance ? Achievement::Instance->check_new_achievement_reward_all() : 0;
    if (!new_achievement_reward) return;
    pd::Text* label = new_achievement_reward->get_component_in_children<pd::Text>(true);
    // The report made in awake reads marker_count from this label, so 0 is written even though the
    // marker is then hidden.
    if (label) label->set_text(n >= 1 ? std::to_string(n) : "0");
    new_achievement_reward->set_active(n >= 1);
}

void Lobby::lobby_dog_set() {
    // Both dogs are hidden before Game is tested, so without a Game the town has no dog.
    if (malteseObject) malteseObject->set_active(false);
    if (beagleObject) beagleObject->set_active(false);
    if (!Game::Instance) return;
    const breedList b = Game::Instance->breed;
    if (b == breedList::Maltese && malteseObject) malteseObject->set_active(true);
    if (b == breedList::Beagle && beagleObject) beagleObject->set_active(true);
}

void Lobby::apply_dog_name() {
    if (malteseImage) malteseImage->set_active(false);
    if (beagleImage) beagleImage->set_active(false);
    if (!Game::Instance) return;
    const Game& g = *Game::Instance;
    if (dogNameText) {
        dogNameText->rich_text = false;
        dogNameText->set_text(Functions::UpperFirst(g.dog_name));
    }
    pd::Ref<pd::Object>& picture = g.breed == breedList::Beagle ? beagleImage : malteseImage;
    if (picture) picture->set_active(true);
    if (levelText) levelText->set_text("<size=17>LV.</size> " + std::to_string(g.user_level));
}

void Lobby::set_dog_name() {
    if (Game::Instance && dogNameInputText) Game::Instance->set_dog_name(dogNameInputText->text());
    if (nameDogpopup) nameDogpopup->set_active(false);
    // The badge is filled from the name Game holds, not from the input field, so it shows what
    // Game accepted. That is why this comes after the name is handed over.
    apply_dog_name();
}

void Lobby::ONCLICK_open_nameDogPopup() {
    if (Game::Instance) Game::Instance->close_all();
    // a new name starts from an empty field, not appended to the old one
    if (dogNameInputText) dogNameInputText->set_text("", false);
    if (nameBoard) nameBoard->close();  // a pad opens its letter board from the field, when it wants it
    if (nameDogpopup) nameDogpopup->set_active(true);
    // the field takes the keys at once, its caret showing where the name goes
    if (dogNameInputText) {
        world().ui().select(world(), &dogNameInputText->object());
        dogNameInputText->activate();
    }
}

void Lobby::ONCLICK_close_nameDogPopup() {
    if (nameDogpopup) nameDogpopup->set_active(false);
}

void Lobby::ONCLICK_play_game() {
    if (Game::Instance) Game::Instance->open_play_game_popup();
}
void Lobby::ONCLICK_open_achievement() {
    if (Game::Instance) Game::Instance->open_popup("Achievement");
}
void Lobby::ONCLICK_close_achievement() {
    if (Game::Instance) Game::Instance->close_popup("Achievement");
}
void Lobby::ONCLICK_open_dogs() {
    if (Game::Instance) Game::Instance->open_popup("Dogs");
}
void Lobby::ONCLICK_open_shop() {
    if (Game::Instance) Game::Instance->open_shop_popup();
}
void Lobby::ONCLICK_upgrade() {
    if (Game::Instance) Game::Instance->open_upgarde_popup();
}

void Lobby::ONCLICK_watch_AD() {
    if (!Game::Instance) return;
    Game::Instance->qna1(qnaList::WatchAD);
    Game::Instance->qna2("");
}

void Lobby::ONCLICK_visit_give_star() {
    if (Game::Instance) Game::Instance->visit(visitList::Quillmere_giveStar);
}
void Lobby::ONCLICK_visit_quillmere_facebook() {
    if (Game::Instance) Game::Instance->visit(visitList::Quillmere_facebook);
}
void Lobby::ONCLICK_visit_quillmere_playstore() {
    if (Game::Instance) Game::Instance->visit(visitList::Quillmere_playstore);
}
void Lobby::ONCLICK_visit_quillmere_twitter() {
    if (Game::Instance) Game::Instance->visit(visitList::Quillmere_twitter);
}
