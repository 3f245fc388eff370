/*
 * Hands a button's question to Game, turning the kind's name into its value; without a Game
 * nothing happens.
 */
#include "core/Qna.h"

#include "core/Game.h"
#include "platform/Log.h"

void Qna::qna1(const std::string& qnaString) {
    auto kind = enum_from_name<qnaList>(qnaString);
    if (!kind) pd::log::error("nono");
    if (Game::Instance) Game::Instance->qna1(kind.value_or(qnaList::None));
}

void Qna::qna2(const std::string& qnaString2) {
    if (Game::Instance) Game::Instance->qna2(qnaString2);
}
