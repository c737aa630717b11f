#include "engine/input/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace engine {

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && !listener->m_registered);
    if (!listener || !node || listener->m_registered) {
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    listener->m_registered = true;
    listener->m_order = m_nextOrder++;
    m_listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && priority != 0 && !listener->m_registered);
    if (!listener || priority == 0 || listener->m_registered) {
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_registered = true;
    listener->m_order = m_nextOrder++;
    m_listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->m_registered) {
        return;
    }
    RefPtr<EventListener> keep(listener);
    listener->m_registered = false;
    std::erase_if(m_listeners, [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::vector<RefPtr<EventListener>> removed;
    std::erase_if(m_listeners, [&](const RefPtr<EventListener>& l) {
        if (l->m_node == node) {
            removed.push_back(l);
            return true;
        }
        return false;
    });
    for (auto& l : removed) {
        l->m_registered = false;
        l->m_node = nullptr;
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<RefPtr<EventListener>> removed;
    std::erase_if(m_listeners, [&](const RefPtr<EventListener>& l) {
        if (l->getType() == EventListener::Type::Custom &&
            static_cast<const CustomListener*>(l.get())->getEventName() == eventName) {
            removed.push_back(l);
            return true;
        }
        return false;
    });
    for (auto& l : removed) {
        l->m_registered = false;
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> removed;
    removed.swap(m_listeners);
    for (auto& l : removed) {
        l->m_registered = false;
        l->m_node = nullptr;
    }
    m_touches.clear();
}

bool EventDispatcher::isListenerActive(const EventListener* listener) const {
    if (!listener->m_registered || !listener->m_enabled) {
        return false;
    }
    const Node* node = listener->m_node;
    return !node || (node->isRunning() && !node->isPaused());
}

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Type type) const {
    std::vector<RefPtr<EventListener>> fixed;
    std::vector<RefPtr<EventListener>> bound;
    for (const auto& l : m_listeners) {
        if (l->getType() != type || !isListenerActive(l.get())) {
            continue;
        }
        (l->m_node ? bound : fixed).push_back(l);
    }
    std::stable_sort(fixed.begin(), fixed.end(), [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->m_fixedPriority < b->m_fixedPriority;
    });
    if (!bound.empty()) {
        // Draw order of the bound nodes: higher = drawn later = on top = hears first.
        std::unordered_map<const Node*, std::size_t> drawIndex;
        if (m_scene) {
            std::size_t next = 1;
            m_scene->walkInDrawOrder([&](Node* n) { drawIndex[n] = next++; });
        }
        auto indexOf = [&](const Node* n) {
            auto it = drawIndex.find(n);
            return it == drawIndex.end() ? std::size_t{0} : it->second;
        };
        std::stable_sort(bound.begin(), bound.end(), [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
            return indexOf(a->m_node) > indexOf(b->m_node);
        });
    }
    std::vector<RefPtr<EventListener>> result;
    result.reserve(fixed.size() + bound.size());
    auto firstPositive = std::find_if(fixed.begin(), fixed.end(),
                                      [](const RefPtr<EventListener>& l) { return l->m_fixedPriority > 0; });
    result.insert(result.end(), fixed.begin(), firstPositive);
    result.insert(result.end(), bound.begin(), bound.end());
    result.insert(result.end(), firstPositive, fixed.end());
    return result;
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    if (!m_inputEnabled) {
        return;
    }
    if (m_touches.count(id)) {
        endTouch(id, location, true);
    }
    ActiveTouch& active = m_touches[id];
    active.touch = RefPtr<Touch>(new Touch(id, location));
    RefPtr<Touch> touch = active.touch;
    std::vector<RefPtr<TouchListener>> claimers;
    for (const auto& l : ordered(EventListener::Type::TouchOneByOne)) {
        auto* tl = static_cast<TouchListener*>(l.get());
        if (!isListenerActive(tl) || !tl->onTouchBegan) {
            continue;
        }
        auto began = tl->onTouchBegan; // the listener may be removed while it runs
        if (began(touch.get())) {
            claimers.emplace_back(tl);
            if (tl->m_swallow) {
                break;
            }
        }
    }
    auto it = m_touches.find(id);
    if (it != m_touches.end() && it->second.touch == touch) {
        if (claimers.empty()) {
            m_touches.erase(it);
        } else {
            it->second.claimers = std::move(claimers);
        }
    }
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) {
        return;
    }
    RefPtr<Touch> touch = it->second.touch;
    touch->moveTo(location);
    const auto claimers = it->second.claimers;
    for (const auto& l : claimers) {
        if (l->m_registered && l->onTouchMoved) {
            auto moved = l->onTouchMoved;
            moved(touch.get());
        }
    }
}

void EventDispatcher::endTouch(int id, Vec2 location, bool cancelled) {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) {
        return;
    }
    ActiveTouch active = std::move(it->second);
    m_touches.erase(it);
    active.touch->moveTo(location);
    for (const auto& l : active.claimers) {
        if (!l->m_registered) {
            continue;
        }
        auto fn = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (fn) {
            fn(active.touch.get());
        }
    }
}

void EventDispatcher::touchEnded(int id, Vec2 location) { endTouch(id, location, false); }
void EventDispatcher::touchCancelled(int id, Vec2 location) { endTouch(id, location, true); }

void EventDispatcher::keyPressed(KeyCode key) {
    if (!m_inputEnabled) {
        return;
    }
    for (const auto& l : ordered(EventListener::Type::Keyboard)) {
        auto* kl = static_cast<KeyboardListener*>(l.get());
        if (isListenerActive(kl) && kl->onKeyPressed) {
            auto fn = kl->onKeyPressed;
            fn(key);
        }
    }
}

void EventDispatcher::keyReleased(KeyCode key) {
    if (!m_inputEnabled) {
        return;
    }
    for (const auto& l : ordered(EventListener::Type::Keyboard)) {
        auto* kl = static_cast<KeyboardListener*>(l.get());
        if (isListenerActive(kl) && kl->onKeyReleased) {
            auto fn = kl->onKeyReleased;
            fn(key);
        }
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    for (const auto& l : ordered(EventListener::Type::Custom)) {
        auto* cl = static_cast<CustomListener*>(l.get());
        if (isListenerActive(cl) && cl->getEventName() == eventName) {
            cl->invoke(userData);
        }
    }
}

} // namespace engine
