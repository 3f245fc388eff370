#include "lobby/Lobby.h"

#include "audio/Sound.h"
#include "core/Functions.h"
#include "core/Game.h"
#include "platform/Ui.h"

void Lobby::start() {
    if (Game::Instance) {
        Game::Instance->currentMunu = gameMunus::Lobby;
        Game::Instance->close_all();
    }
    if (nameDogpopup) nameDogpopup->set_active(false);
    if (Sound::Instance) Sound::Instance->play_bgm();
    lobby_dog_set();
    apply_dog_name();
}

void Lobby::apply_dog_name() {
    if (!Game::Instance) return;
    const Game& g = *Game::Instance;
    if (nameText) {
        nameText->rich_text = false;
        nameText->set_text(Functions::UpperFirst(g.dog_name));
    }
    if (levelText) levelText->set_text("<size=17>LV.</size> " + std::to_string(g.user_level));
    if (badgeImage) badgeImage->set_sprite(g.breed == breedList::Beagle ? beagle_sprite : maltese_sprite);
}

void Lobby::lobby_dog_set() {
    if (!Game::Instance || !lobbyDog) return;
    lobbyDog->set_sprite(Game::Instance->breed == breedList::Beagle ? beagle_sprite : maltese_sprite);
}

void Lobby::ONCLICK_open_name_dialog() {
    if (Game::Instance) Game::Instance->close_all();
    // a new name starts from an empty field, not appended to the old one
    if (nameInput) nameInput->set_text("", false);
    if (nameDogpopup) nameDogpopup->set_active(true);
}

void Lobby::ONCLICK_rename() {
    if (Game::Instance && nameInput) Game::Instance->set_dog_name(nameInput->text());
    apply_dog_name();
    if (nameDogpopup) nameDogpopup->set_active(false);
}

void Lobby::ONCLICK_close_name_dialog() {
    if (nameDogpopup) nameDogpopup->set_active(false);
}

void Lobby::ONCLICK_watch_ad() {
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
