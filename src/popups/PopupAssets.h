#pragma once
// Files shared by several popups.

inline constexpr const char* kClickSound = "sounds/btn_click.mp3";
inline constexpr const char* kPopupFont = "fonts/Commodore.ttf";
