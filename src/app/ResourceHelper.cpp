#include "app/ResourceHelper.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "player/CharacterManager.h"

namespace {

constexpr const char* kJson = ".json";
constexpr const char* kPng = ".png";
constexpr const char* kSecondPagePng = "2.png";

std::string replaceSuffix(const std::string& path, const std::string& from, const std::string& to) {
    if (path.size() >= from.size() && path.compare(path.size() - from.size(), from.size(), from) == 0) {
        return path.substr(0, path.size() - from.size()) + to;
    }
    return path + to;
}

void loadInBackground(const std::string& path) {
    engine::TextureCache::getInstance()->addImageAsync(path, [](engine::Texture*) {});
}

void loadIdleImages(const Character& character) {
    for (const std::string& image : character.idleAnims) {
        loadInBackground(image);
    }
}

} // namespace

const std::vector<std::string>& ResourceHelper::getBackgroundSkeletons() {
    static const std::vector<std::string> skeletons = {
        "anims/cloud_dark.json",     "anims/fevermode_bg.json", "anims/fevermode_fire.json",
        "anims/character_draw.json", "anims/die.json",          "anims/continue.json",
    };
    return skeletons;
}

const std::vector<std::string>& ResourceHelper::getTwoPageSkeletons() {
    static const std::vector<std::string> skeletons = {"anims/cloud_dark.json", "anims/die.json",
                                                       "anims/continue.json"};
    return skeletons;
}

const std::vector<std::string>& ResourceHelper::getSounds() {
    static const std::vector<std::string> sounds = {
        "sounds/bgm_main.mp3",
        "sounds/bgm_game_endless_pain_of_nightmares.mp3",
        "sounds/bgm_game_fever_metal_opening.mp3",
        "sounds/bgm_take_your_time.mp3",
        "sounds/bgm_take_your_time.mp3",
        "sounds/btn_click.mp3",
        "sounds/game_over.mp3",
        "sounds/thunder.mp3",
        "sounds/score_rolling.mp3",
        "sounds/life_up.mp3",
        "sounds/punch_1.mp3",
        "sounds/kung_fu_voice_1.mp3",
        "sounds/kung_fu_voice_2.mp3",
        "sounds/kung_fu_voice_3.mp3",
        "sounds/kung_fu_voice_4.mp3",
    };
    return sounds;
}

std::string ResourceHelper::getTexturePath(const std::string& skeleton) {
    return replaceSuffix(skeleton, kJson, kPng);
}

std::string ResourceHelper::getSecondPagePath(const std::string& skeleton) {
    return replaceSuffix(getTexturePath(skeleton), kPng, kSecondPagePng);
}

void ResourceHelper::preload() {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    (void)textures->addImage(getTexturePath(kCloudSkeleton));
    for (const std::string& skeleton : getBackgroundSkeletons()) {
        loadInBackground(getTexturePath(skeleton));
    }
    for (const std::string& skeleton : getTwoPageSkeletons()) {
        loadInBackground(getSecondPagePath(skeleton));
    }
    const CharacterManager* characters = CharacterManager::getInstance();
    loadIdleImages(characters->getSelectedCharacter());
    for (const Package& package : characters->getPackages()) {
        if (!package.characters.empty()) {
            loadIdleImages(package.characters.front());
        }
    }
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const std::string& sound : getSounds()) {
        audio->preload(sound);
    }
}
