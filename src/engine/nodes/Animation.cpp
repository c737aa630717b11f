/*
 * Builds frame animations from regions, files or textures, and guards what they hold. Files and
 * textures are first turned into whole-texture regions, then handed to the same create() as
 * ready-made regions. Both ways of storing frames, init() and addFrame(), drop invalid regions,
 * and the setters keep the delay at 0 or more and the loops at 1 or more.
 */
#include "engine/nodes/Animation.h"

#include "engine/render/TextureCache.h"

#include <algorithm>

namespace engine {

RefPtr<Animation> Animation::create() {
    return createObject<Animation>();
}

RefPtr<Animation> Animation::create(std::vector<TextureRegion> frames, float delayPerUnit, unsigned loops) {
    return createObject<Animation>(std::move(frames), delayPerUnit, loops);
}

RefPtr<Animation> Animation::createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                             unsigned loops) {
    std::vector<TextureRegion> frames;
    frames.reserve(files.size());
    for (const std::string& file : files) {
        // A skipped file shortens the animation instead of leaving a gap: three files with one
        // failing, at 0.1 s each, play for 0.2 s a pass.
        if (Texture* texture = TextureCache::getInstance()->addImage(file)) {
            frames.push_back(TextureRegion::whole(texture));
        }
    }
    return create(std::move(frames), delayPerUnit, loops);
}

RefPtr<Animation> Animation::createWithTextures(const std::vector<Texture*>& textures, float delayPerUnit,
                                                unsigned loops) {
    std::vector<TextureRegion> frames;
    frames.reserve(textures.size());
    for (Texture* texture : textures) {
        if (texture) {
            frames.push_back(TextureRegion::whole(texture));
        }
    }
    return create(std::move(frames), delayPerUnit, loops);
}

bool Animation::init(std::vector<TextureRegion> frames, float delayPerUnit, unsigned loops) {
    m_frames = std::move(frames);
    std::erase_if(m_frames, [](const TextureRegion& f) { return !f.isValid(); });
    // Goes through the setters so that values given at creation get the same limits as later
    // changes.
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    return true;
}

void Animation::addFrame(const TextureRegion& frame) {
    // An invalid region is ignored without notice; getFrameCount() shows whether the frame was
    // added.
    if (frame.isValid()) {
        m_frames.push_back(frame);
    }
}

void Animation::addFrameWithTexture(Texture* texture) {
    addFrame(TextureRegion::whole(texture));
}

bool Animation::addFrameWithFile(const std::string& file) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        return false;
    }
    addFrameWithTexture(texture);
    return true;
}

void Animation::setDelayPerUnit(float seconds) {
    // A negative delay becomes 0, which also makes getDuration() 0, so code dividing by the
    // duration must allow for that.
    m_delayPerUnit = std::max(0.f, seconds);
}
void Animation::setLoops(unsigned loops) {
    m_loops = std::max(1u, loops);
}

RefPtr<Animation> Animation::clone() const {
    // The frame list is passed by value, so adding frames to the copy leaves this one alone. The
    // restore flag is no parameter of create() and is carried over separately; a new field would
    // need the same.
    RefPtr<Animation> copy = create(m_frames, m_delayPerUnit, m_loops);
    copy->m_restoreOriginalFrame = m_restoreOriginalFrame;
    return copy;
}

} // namespace engine
