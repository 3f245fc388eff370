#pragma once
// Game's own enumerations: the scene running, the breeds, the stages, the panels, the questions,
// the purchases and the links.
#include "core/EnumNames.h"

/// Which scene is running.
#define PD_GAME_MUNUS(X) X(None) X(Lobby) X(Play)
PD_ENUM(gameMunus, PD_GAME_MUNUS);
#define PD_BREED_LIST(X) X(Maltese) X(Beagle)
PD_ENUM(breedList, PD_BREED_LIST);
#define PD_STAGE_LIST(X) X(stage_a) X(stage_b) X(stage_c)
PD_ENUM(stageList, PD_STAGE_LIST);
/// Menu panels and dialogs, in the order they are tested and closed.
#define PD_POPUP_LIST(X) \
    X(None)              \
    X(Settings)          \
    X(GoldsShop)         \
    X(Qna)               \
    X(Confirm)           \
    X(Achievement)       \
    X(Playgame)          \
    X(Dogs)              \
    X(Upgrade)           \
    X(Shop)
PD_ENUM(popupList, PD_POPUP_LIST);
#define PD_QNA_LIST(X) X(None) X(PurchaseGolds) X(BuyDog) X(UnlockStage) X(LevelUp) X(WatchAD)
PD_ENUM(qnaList, PD_QNA_LIST);
#define PD_PURCHASE_LIST(X) X(None) X(Golds) X(LevelUp)
PD_ENUM(purchaseList, PD_PURCHASE_LIST);
/// The external links opened in the browser.
#define PD_VISIT_LIST(X)   \
    X(Quillmere_website)   \
    X(Quillmere_facebook)  \
    X(Quillmere_playstore) \
    X(Quillmere_giveStar)  \
    X(Quillmere_twitter)   \
    X(Privacy)
PD_ENUM(visitList, PD_VISIT_LIST);
