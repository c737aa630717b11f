#pragma once
// Where a character's files are, by naming rule: everything lives in "character/<packId>/";
// frames are "<charId>_<anim>_01.png", "_02.png", ... up to the first missing number, and the
// punch sound is "<charId>_snd_punch.mp3" when it exists. Existence is asked of FileUtils (its
// search paths); the returned paths stay relative, as built. Only packId and charId are read.
//
// Probing costs one existence check per frame plus one per list end, so it is done once, when
// the catalogue is read, and the results live in the Character records.

#include "player/Character.h"

#include <string>
#include <vector>

class CharacterResourceHelper {
public:
    static std::string getRootDir(const Character& character);
    // Empty when the character has no punch sound of its own.
    static std::string getPunchSoundFile(const Character& character);
    // Frames 1, 2, ... while they exist; empty when there is no frame 01.
    static std::vector<std::string> getAnimationFiles(const Character& character,
                                                      const std::string& animName);
    static std::vector<std::string> getIdleAnimationFiles(const Character& character);
    static std::vector<std::string> getAttackAnimationFiles(const Character& character);
};
