#pragma once
// Helpers over the scene graph: ready-made nodes at the origin (zero-sized or window-sized),
// world-space boxes, frame animations from image files, and switches applied to a whole subtree
// (pause and resume, cascading opacity and colour).

#include "engine/nodes/Animation.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace zanfir {

class ZFNodeUtils {
public:
    // Gives `node` anchor (0, 0), position (0, 0) and zero size, and returns it.
    template <class T> static T* createZeroSizeNode(T* node) {
        placeAtOrigin(node, engine::Size());
        return node;
    }
    template <class T> static engine::RefPtr<T> createZeroSizeNode(const engine::RefPtr<T>& node) {
        placeAtOrigin(node.get(), engine::Size());
        return node;
    }
    // A new plain node so placed.
    static engine::RefPtr<engine::Node> createZeroSizeNode();

    // Gives `node` anchor (0, 0), position (0, 0) and the window size, and returns it.
    template <class T> static T* createWinSizeNode(T* node) {
        placeAtOrigin(node, getWinSize());
        return node;
    }
    template <class T> static engine::RefPtr<T> createWinSizeNode(const engine::RefPtr<T>& node) {
        placeAtOrigin(node.get(), getWinSize());
        return node;
    }
    static engine::RefPtr<engine::Node> createWinSizeNode();
    // A window-sized touch-enabled widget at the origin: a full-screen tap catcher, which
    // swallows the touches it takes. Callers give it a click or touch-event callback.
    static engine::RefPtr<engine::Widget> createTouchNode();

    // True when `node` and every ancestor are visible (false for null).
    static bool hasVisibleParents(const engine::Node* node);
    // The content box in world space scaled about its centre by (scaleX, scaleY). Only the
    // position goes through the ancestors' transforms: the node's own scale and rotation and the
    // ancestors' scale do not change the box's size.
    static engine::Rect getBoundingBoxInWorld(const engine::Node* node, float scaleX = 1.f,
                                              float scaleY = 1.f);
    // One frame per image file, in order, `delay` seconds each.
    static engine::RefPtr<engine::Animation> createAnimation(const std::vector<std::string>& files,
                                                             float delay);

    // A press as a finger makes it, at once: a touch goes down at the centre of `node` on screen
    // and up again at the same place, through the engine's touch dispatch. Whatever would stop
    // a finger there (a popup over it, the touch lock, a disabled button) stops this press too.
    // Keys and the bot press buttons this way.
    static void pressLikeAFinger(const engine::Node* node);
    // The same press queued as input for the next dispatch, so that the director's input seam
    // (a replay's recorder) sees it as it sees a finger. Bots press this way.
    static void queuePressLikeAFinger(const engine::Node* node);

    // Timers and actions of the node, then of every descendant, depth first.
    static void recursivePause(engine::Node* node);
    static void recursiveResume(engine::Node* node);
    static void recursiveCascadeOpacityEnabled(engine::Node* node, bool enabled);
    static void recursiveCascadeColorEnabled(engine::Node* node, bool enabled);

private:
    static engine::Size getWinSize();
    static void placeAtOrigin(engine::Node* node, const engine::Size& size);
};

} // namespace zanfir
