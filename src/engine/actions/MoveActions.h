#pragma once
// Straight moves of a node's position over a duration: by an offset from where the node stands
// when the move starts, or to a fixed point. Both land exactly on their end point.

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& offset);
    bool init(float duration, const Vec2& offset);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Where the move ends for a node that starts at `start`.
    virtual Vec2 endFor(const Vec2& start) const { return start + m_offset; }

    Vec2 m_offset;
    Vec2 m_start;
    Vec2 m_end;
};

class MoveTo : public MoveBy {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    RefPtr<Action> clone() const override;
    // Where the next run goes (set while the action is not running).
    void setPosition(const Vec2& position) { m_position = position; }

protected:
    Vec2 endFor(const Vec2&) const override { return m_position; }

private:
    Vec2 m_position;
};

} // namespace engine
