#pragma once
// What a popup reports of its life to the popup manager's listeners and its own event listener.

enum class PopupEventType : int {
    ENTER = 0,                 // the popup entered the scene
    EXIT = 1,                  // the popup is leaving the scene
    ENTER_ACTION = 2,          // its enter animation started
    EXIT_ACTION = 3,           // its exit animation started
    ENTER_ACTION_FINISHED = 4, // its enter animation ended
    EXIT_ACTION_FINISHED = 5,  // its exit animation ended
};
