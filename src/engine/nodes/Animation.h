#pragma once
// A frame animation: pictures shown one after another, each for the same delay, played a number
// of times. It holds data only; the Animate action plays it on a sprite. An animation may be
// shared by several running actions; clone() gives a private copy to change independently.

#include "engine/base/Ref.h"
#include "engine/render/TextureRegion.h"

#include <string>
#include <vector>

namespace engine {

class Animation : public Ref {
public:
    static RefPtr<Animation> create();
    static RefPtr<Animation> create(std::vector<TextureRegion> frames, float delayPerUnit,
                                    unsigned loops = 1);
    // One frame per file that loads, in order; files that do not load are left out (each logs).
    static RefPtr<Animation> createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                             unsigned loops = 1);
    static RefPtr<Animation> createWithTextures(const std::vector<Texture*>& textures, float delayPerUnit,
                                                unsigned loops = 1);

    bool init() { return true; }
    bool init(std::vector<TextureRegion> frames, float delayPerUnit, unsigned loops);

    void addFrame(const TextureRegion& frame);
    void addFrameWithTexture(Texture* texture);
    // False when the file does not load (the animation is unchanged).
    [[nodiscard]] bool addFrameWithFile(const std::string& file);
    const std::vector<TextureRegion>& getFrames() const { return m_frames; }
    std::size_t getFrameCount() const { return m_frames.size(); }

    // Seconds each frame shows (not negative).
    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return m_delayPerUnit; }
    // How many passes one play makes; at least 1.
    void setLoops(unsigned loops);
    unsigned getLoops() const { return m_loops; }
    // Whether the sprite shows its picture from before the play again when the play ends.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

    // One pass: frames x delay.
    float getDuration() const { return static_cast<float>(m_frames.size()) * m_delayPerUnit; }
    RefPtr<Animation> clone() const;

private:
    std::vector<TextureRegion> m_frames;
    float m_delayPerUnit = 0.f;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

} // namespace engine
