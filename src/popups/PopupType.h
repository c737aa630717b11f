#pragma once
// The kinds of popup; each popup reports its own through BasePopup::getType().

enum class PopupType : int {
    NONE = 0,
    LOADING_BAR = 1,
    EXIT_APP = 2,
    REVIEW = 3,
    CREDIT = 4,
    SHOP = 5,
    GET_CHARACTER = 6,
    SETTING = 7,
    RANKING = 8,
    NEW_RECORD = 9,
    PAUSE = 10,
    GAME_OVER = 11,
    CONTINUE = 12,
    GIFT = 13,
};
