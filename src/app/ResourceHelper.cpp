#include "app/ResourceHelper.h"

#include "app/BottomMenu.h"
#include "app/MainScene.h"
#include "app/TopMenu.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonCache.h"
#include "player/CharacterManager.h"
#include "player/CharacterResourceHelper.h"
#include "plugins/ConsentForm.h"
#include "plugins/ConsentManager.h"
#include "popups/BigPanel.h"
#include "popups/NewRecordBoard.h"
#include "popups/PopupPictures.h"
#include "rules/Man.h"
#include "rules/TUKBlock.h"
#include "rules/TUKType.h"
#include "rules/TimeBar.h"
#include "screen/GameView.h"
#include "screen/TUKButton.h"
#include "screen/TUKButtonLayer.h"

#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Skeletons whose first use would otherwise read and pose them in the middle of play.
// The boost's plays as a gift run starts.
constexpr const char* kSkeletons[] = {
    "anims/cloud_dark.json",     "anims/fevermode_bg.json", "anims/fevermode_fire.json",
    "anims/character_draw.json", "anims/die.json",          "anims/continue.json",
    "anims/boost_on.json"};
// Skeletons whose atlas has a second page.
constexpr const char* kTwoPageSkeletons[] = {"anims/cloud_dark.json", "anims/die.json",
                                             "anims/continue.json"};
constexpr const char* kSounds[] = {
    "sounds/bgm_main.mp3",
    "sounds/bgm_game_endless_pain_of_nightmares.mp3",
    "sounds/bgm_game_fever_metal_opening.mp3",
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

std::string replaceSuffix(const std::string& path, const std::string& from, const std::string& to) {
    if (path.size() >= from.size() && path.compare(path.size() - from.size(), from.size(), from) == 0) {
        return path.substr(0, path.size() - from.size()) + to;
    }
    return path;
}

} // namespace

void ResourceHelper::preload() {
    for (const Step& step : getSteps()) {
        step();
    }
}

std::vector<ResourceHelper::Step> ResourceHelper::getSteps() {
    std::vector<Step> steps;
    // The first launch's consent form: its texts go to the platform now, which readies the
    // dialog's fonts and glyphs before the title shows it.
    if (!zanfir::ConsentManager::isPrivacyPolicyChecked()) {
        steps.emplace_back([] { MainScene::makeConsentForm()->prepare(); });
    }
    // Read now: a skeleton is read on the main thread when its node is made, and the fever's
    // two are made in the middle of a run.
    for (const char* skeleton : kSkeletons) {
        steps.emplace_back([skeleton] { (void)engine::SkeletonCache::getInstance()->preload(skeleton); });
    }
    // The large pictures of the title, the play field and the game over: decoded on the main
    // thread where they are first drawn, each would stop that frame for milliseconds (the
    // 960 x 1280 background for tens of them).
    std::vector<std::string> pictures = {
        GameView::kBackgroundFile,
        GameView::kBottomFile,
        replaceSuffix(GameView::kCloudSkeleton, ".json", ".png"),
        MainScene::kTitlePicture,
        popup_pictures::gameImage(big_panel::kPanelPicture),
        popup_pictures::gameImage(NewRecordBoard::kBackgroundPicture),
    };
    for (const char* skeleton : kSkeletons) {
        pictures.push_back(replaceSuffix(skeleton, ".json", ".png"));
    }
    for (const char* skeleton : kTwoPageSkeletons) {
        pictures.push_back(replaceSuffix(skeleton, ".json", "2.png"));
    }
    // The small pictures the title's first frame, a run's first frame and the fever's first
    // frame draw together: each decoded there costs that frame a fraction of a millisecond.
    for (const std::vector<std::string>& menu : {BottomMenu::getPictureFiles(), TopMenu::getPictureFiles()}) {
        pictures.insert(pictures.end(), menu.begin(), menu.end());
    }
    for (TUKType type : {ROCK, SCISSORS, PAPER, ROCK_N_ROLL}) {
        // The fever blocks appear all at once when the fever starts.
        for (bool flag : {false, true}) {
            pictures.push_back(TUKBlock::getBlockImageFile(type, flag));
        }
        pictures.push_back(TUKButton::getButtonImageFile(type));
    }
    for (const char* gauge : {TimeBar::kBackgroundPicture, TimeBar::kFillPicture, Man::kFeverGageBgFile,
                              Man::kFeverGageFillFile}) {
        pictures.emplace_back(gauge);
    }
    pictures.push_back(replaceSuffix(TUKButtonLayer::kTapHintFile, ".json", ".png"));
    CharacterManager* characters = CharacterManager::getInstance();
    std::vector<Character> idle{characters->getSelectedCharacter()};
    for (const Package& package : characters->getPackages()) {
        if (!package.characters.empty()) {
            idle.push_back(package.characters.front());
        }
    }
    for (const Character& character : idle) {
        for (const std::string& file : CharacterResourceHelper::getIdleAnimationFiles(character)) {
            pictures.push_back(file);
        }
    }
    for (const std::string& file :
         CharacterResourceHelper::getAttackAnimationFiles(characters->getSelectedCharacter())) {
        pictures.push_back(file);
    }
    // Once each (a block's two faces may be one picture).
    std::set<std::string> listed;
    std::erase_if(pictures, [&listed](const std::string& file) { return file.empty() || !listed.insert(file).second; });
    for (std::string& picture : pictures) {
        steps.emplace_back([picture = std::move(picture)] {
            engine::TextureCache::getInstance()->addImageAsync(picture, {});
        });
    }
    // Decoding a music track takes far longer than a frame; the fever's is needed mid-run.
    std::vector<std::string> sounds(std::begin(kSounds), std::end(kSounds));
    // The selected fighter's own punch, heard from the first tap on.
    const std::string punch = CharacterResourceHelper::getPunchSoundFile(characters->getSelectedCharacter());
    if (!punch.empty()) {
        sounds.push_back(punch);
    }
    for (std::string& sound : sounds) {
        steps.emplace_back(
            [sound = std::move(sound)] { engine::AudioEngine::getInstance()->preload(sound); });
    }
    return steps;
}
