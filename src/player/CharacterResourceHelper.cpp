/*
 * Builds relative file paths from a character's two ids and keeps those that FileUtils finds. The
 * idle and attack lists share one probing loop and differ only in the name put into the path.
 */
#include "player/CharacterResourceHelper.h"

#include "engine/platform/FileUtils.h"

namespace {

// The frame number with at least two digits: 1 -> "01", 12 -> "12", 100 -> "100".
std::string frameNumber(int n) {
    // Padding applies only below 10, so names keep two digits up to 99 and then grow.
    std::string digits = std::to_string(n);
    return digits.size() < 2 ? "0" + digits : digits;
}

} // namespace

std::string CharacterResourceHelper::getRootDir(const Character& character) {
    return "character/" + character.packId + "/";
}

std::string CharacterResourceHelper::getPunchSoundFile(const Character& character) {
    std::string path = getRootDir(character) + character.charId + "_snd_punch.mp3";
    return engine::FileUtils::getInstance()->isFileExist(path) ? path : std::string();
}

std::vector<std::string> CharacterResourceHelper::getAnimationFiles(const Character& character,
                                                                    const std::string& animName) {
    const std::string prefix = getRootDir(character) + character.charId + "_" + animName + "_";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> frames;
    // Has no upper limit: the first gap ends the list. With 01, 02 and 04 present, only two frames
    // are returned and 04 is never probed.
    for (int n = 1;; ++n) {
        std::string path = prefix + frameNumber(n) + ".png";
        if (!files->isFileExist(path)) {
            return frames;
        }
        frames.push_back(std::move(path));
    }
}

std::vector<std::string> CharacterResourceHelper::getIdleAnimationFiles(const Character& character) {
    return getAnimationFiles(character, "idle");
}

std::vector<std::string> CharacterResourceHelper::getAttackAnimationFiles(const Character& character) {
    return getAnimationFiles(character, "attack");
}
