#pragma once
// The layout of one screen element as a value (tag, z-order, anchor, position, image file,
// visibility), so that screens can keep their layout in tables and apply it to the nodes they
// create.

#include "engine/math/Vec2.h"

#include <string>
#include <utility>

namespace engine {
class Node;
}

namespace zanfir {

struct ZFUIInfo {
    static constexpr int kNoTag = -1;
    static constexpr int kKeepZOrder = 0;

    int tag = kNoTag;
    int zOrder = kKeepZOrder;
    engine::Vec2 anchorPoint;
    engine::Vec2 position;
    // Read by the code that creates the node; apply() does not use it.
    std::string file;
    bool visible = true;

    ZFUIInfo() = default;
    ZFUIInfo(int tagValue, int z, engine::Vec2 anchor, engine::Vec2 at, std::string image)
        : tag(tagValue), zOrder(z), anchorPoint(anchor), position(at), file(std::move(image)) {}
    ZFUIInfo(int tagValue, int z) : tag(tagValue), zOrder(z) {}
    ZFUIInfo(int tagValue, std::string image) : tag(tagValue), file(std::move(image)) {}
    ZFUIInfo(int tagValue, engine::Vec2 anchor, engine::Vec2 at, std::string image, bool shown)
        : tag(tagValue), anchorPoint(anchor), position(at), file(std::move(image)), visible(shown) {}
    ZFUIInfo(int tagValue, engine::Vec2 anchor, engine::Vec2 at, std::string image)
        : tag(tagValue), anchorPoint(anchor), position(at), file(std::move(image)) {}
    ZFUIInfo(engine::Vec2 anchor, engine::Vec2 at, std::string image)
        : anchorPoint(anchor), position(at), file(std::move(image)) {}
    ZFUIInfo(std::string image) : file(std::move(image)) {}
    ZFUIInfo(const char* image) : file(image ? image : "") {}

    // Sets, in order: the tag (unless kNoTag), the z-order (unless kKeepZOrder), the anchor
    // point, the position and the visibility.
    void apply(engine::Node* node) const;
};

} // namespace zanfir
