/*
 * Gives a block its sign and matching picture, and can play a draw animation in the block's place.
 * Creation and later sign changes both go through setBlock, which keeps the type and the picture
 * in step. During a draw animation the block is only hidden: it stays in its parent and is shown
 * again by the completion callback.
 */
#include "rules/TUKBlock.h"

#include "engine/platform/Random.h"
#include "framework/ZFSpineHelper.h"

#include <cctype>

using engine::RefPtr;

RefPtr<TUKBlock> TUKBlock::create(TUKType type) {
    return engine::createObject<TUKBlock>(type);
}

RefPtr<TUKBlock> TUKBlock::createRandomBlock() {
    return create(getRandomType());
}

TUKType TUKBlock::getRandomType() {
    // nextInt draws without the slight modulo bias of a 32-bit number taken modulo 3.
    return static_cast<TUKType>(engine::Random::getInstance()->nextInt(0, 2));
}

// The returned reference points to a static string, so it stays valid after the call and callers
// need not copy it.
const std::string& TUKBlock::getBlockImageFile(TUKType type, bool flag) {
    // Whole paths kept once: a block changes its picture on every hit.
    static const std::string rock = "images/game/TUK_block_rock.png";
    static const std::string scissors = "images/game/TUK_block_scissors.png";
    static const std::string paper = "images/game/TUK_block_paper.png";
    static const std::string fever = "images/game/TUK_block_fever.png";
    static const std::string fever2 = "images/game/TUK_block_fever2.png";
    static const std::string none;
    switch (type) {
    case ROCK:
        return rock;
    case SCISSORS:
        return scissors;
    case PAPER:
        return paper;
    case ROCK_N_ROLL:
        return flag ? fever : fever2;
    default:
        return none;
    }
}

bool TUKBlock::init(TUKType type) {
    if (!Sprite::init()) {
        return false;
    }
    m_type = type;
    if (type != TUK_NONE) {
        setBlock(type);
    }
    return true;
}

// The random number is drawn only for a fever block, because the && stops early for other types.
// The type changes even if the picture then fails to load.
void TUKBlock::setBlock(TUKType type) {
    m_type = type;
    const bool flag = type == ROCK_N_ROLL && engine::Random::getInstance()->next() % 2 == 0;
    const std::string& file = getBlockImageFile(type, flag);
    if (file.empty()) {
        setTexture(static_cast<engine::Texture*>(nullptr));
        return;
    }
    // A picture that does not load is logged by the texture cache; the block keeps its old one.
    (void)setTexture(file);
}

void TUKBlock::changeRandomBlock() {
    setBlock(getRandomType());
}

// The index is not copied, so the clone keeps -1. A cloned fever block draws its picture again and
// may show the other one of the two.
RefPtr<TUKBlock> TUKBlock::clone() const {
    RefPtr<TUKBlock> copy = create(m_type);
    if (copy) {
        copy->setAnchorPoint(getAnchorPoint());
        copy->setPosition(getPosition());
    }
    return copy;
}

std::string TUKBlock::toString() const {
    return std::string("TUKBlock [") + ::toString(m_type) + "]";
}

// A fighter on the left and a ROCK block give "draw_left_rock".
std::string TUKBlock::getDrawAnimationName(bool left, TUKType type) {
    const char* sign = nullptr;
    switch (type) {
    case ROCK:
        sign = "rock";
        break;
    case SCISSORS:
        sign = "scissors";
        break;
    case PAPER:
        sign = "paper";
        break;
    default:
        return {};
    }
    return std::string(left ? "draw_left_" : "draw_right_") + sign;
}

void TUKBlock::runDrawAnimation(bool left, std::function<void(int)> onStep) {
    setVisible(false);
    // The animation holds the block until it completes, so a block removed meanwhile is still
    // there to be shown again.
    RefPtr<TUKBlock> self(this);
    RefPtr<engine::SkeletonAnimation> skeleton = zanfir::ZFSpineHelper::runAnimation(
        [self]() { self->setVisible(true); }, kDrawAnimationFile, getDrawAnimationName(left, m_type), true);
    // Without an animation no completion callback will come, so the block must be shown again
    // here. onStep is then never called.
    if (!skeleton) {
        setVisible(true);
        return;
    }
    skeleton->setAnchorPoint(engine::Vec2(0.f, 0.f));
    skeleton->setPosition(getPosition());
    skeleton->setEventListener(
        [step = std::move(onStep)](engine::TrackEntry*, const engine::SkeletonEvent& event) {
            const std::string& name = event.name;
            if (!step || name.find("move") == std::string::npos) {
                return;
            }
            // Only the last character is read, so step numbers must have one digit: "move6" gives
            // 6, but "move12" would give 2. The cast is needed because isdigit is undefined for
            // negative char values. The name holds "move" at this point, so back() has a character
            // to return.
            const unsigned char last = static_cast<unsigned char>(name.back());
            if (std::isdigit(last)) {
                step(last - '0');
            }
        });
    if (engine::Node* parent = getParent()) {
        parent->addChild(skeleton, kDrawAnimationZOrder);
    }
}
