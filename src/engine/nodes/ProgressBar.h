#pragma once
// A gauge that shows part of a sprite's picture. A bar fills along the axes whose change rate
// is 1, growing away from the midpoint: midpoint (0, 0.5) with rate (1, 0) fills from the left
// edge, (1, 0.5) from the right, (0.5, 0.5) from the centre out. Only the filled part is drawn,
// with the texture coordinates of that part of the picture. The content size is the sprite's,
// taken when the sprite is set.
// The bar keeps its sprite alive; the sprite is not a child and its transform is not used,
// but its picture, flips, colour, opacity, blend mode and effect are.

#include "engine/nodes/Sprite.h"

namespace engine {

class ProgressBar : public Node {
public:
    enum class Type { Bar };

    ProgressBar();
    static RefPtr<ProgressBar> create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    virtual void setSprite(Sprite* sprite);
    virtual Sprite* getSprite() const { return m_sprite.get(); }
    virtual void setType(Type type) { m_type = type; }
    virtual Type getType() const { return m_type; }
    // Normalised to the content size; where the fill starts.
    virtual void setMidpoint(const Vec2& midpoint);
    virtual const Vec2& getMidpoint() const { return m_midpoint; }
    // Per axis, 1 when the fill grows along it and 0 when the picture spans it whole.
    virtual void setBarChangeRate(const Vec2& rate);
    virtual const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    // 0 to 100; values outside are clamped.
    virtual void setPercentage(float percentage);
    virtual float getPercentage() const { return m_percentage; }

    // The filled part, normalised to the content size (empty at 0 %).
    Rect getFilledArea() const;

    void draw(DrawList& list, const DrawState& state) override;

private:
    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Bar;
    Vec2 m_midpoint{0.f, 0.5f};
    Vec2 m_barChangeRate{1.f, 0.f};
    float m_percentage = 0.f;
};

} // namespace engine
