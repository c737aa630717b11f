#pragma once
// What the end-of-run popups share beyond PopupAssets.h: the game picture folder and the one
// way they place a picture, the window they lay themselves out in, the music they switch to.

#include "engine/core/Director.h"
#include "engine/math/Vec2.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace popup_pictures {

inline constexpr const char* kGameImageDir = "images/game/";
inline constexpr const char* kCalmMusic = "sounds/bgm_take_your_time.mp3";
inline constexpr const char* kMainMusic = "sounds/bgm_main.mp3";

// The window (the visible design area), which the popups lay themselves out in.
inline engine::Size winSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

// A picture of the game folder by file name.
inline std::string gameImage(const std::string& name) {
    return kGameImageDir + name;
}

// A game picture centred (anchor (0.5, 0.5)) at `position` in `parent`; owned by the parent.
inline engine::Sprite* addPicture(engine::Node* parent, const std::string& name, const engine::Vec2& position,
                                  int z = 0) {
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create(gameImage(name));
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite.get();
}

} // namespace popup_pictures
