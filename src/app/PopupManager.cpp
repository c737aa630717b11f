/*
 * Keeps the registered popups and their listeners, and runs the popup sequences on top of both
 * lists. Events come in through dispatchEvent and go out to the listeners; a cross uses that same
 * path, with a temporary listener that watches its two or three popups and moves on when one
 * finishes an action. The get-character sequence is driven by dismiss listeners instead, and by a
 * queue of raw pointers that removePopup keeps free of unregistered popups. Factories must be set
 * before show or showGetCharacterPopup can open anything.
 */
#include "app/PopupManager.h"

#include "app/SceneManager.h"
#include "app/TopMenuSwitch.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/ZFAudioEngine.h"
#include "plugins/Analytics.h"
#include "popups/BasePopup.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kShineFile = "images/game/shine_effect.png";
constexpr const char* kPowderSkeleton = "anims/get_powder.json";
constexpr const char* kPowderAnimation = "run";
constexpr const char* kFanfareSound = "sounds/fanfare.mp3";
constexpr float kShineOffsetY = 25.f;
constexpr float kShineScale = 4.f;
constexpr float kShineTurnDuration = 4.f;
constexpr float kShineFadeInDuration = 0.2f;
constexpr float kBackdropFadeDuration = 0.15f;
// Shorter than the backdrop's 0.15 s, so the shine and the powder are gone before the backdrop has
// faded out.
constexpr float kEffectFadeOutDuration = 0.06f;

// A node put on the scene of a cross: when that scene leaves the stage before the cross is
// over, onLeave drops the cross.
class SceneTie : public engine::Node {
public:
    explicit SceneTie(std::function<void()> onLeave) : m_onLeave(std::move(onLeave)) {}

    // Call this before taking the tie off its scene on purpose: removal also runs onExit, which
    // would otherwise drop the cross a second time.
    void disarm() { m_onLeave = nullptr; }

    void onExit() override {
        Node::onExit();
        // The member is emptied before the call, so onLeave runs at most once, and the local copy
        // keeps its captures alive until it returns.
        if (std::function<void()> onLeave = std::exchange(m_onLeave, nullptr)) {
            onLeave();
        }
    }

private:
    std::function<void()> m_onLeave;
};

engine::Node* currentScene() {
    return SceneManager::getScene();
}

engine::Size windowSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

} // namespace

PopupManager::~PopupManager() {
    // Released after the lists are gone, so that popups whose last owner this was find
    // nothing to unregister from.
    std::vector<RefPtr<BasePopup>> popups = std::move(m_popups);
    // Locals are destroyed in reverse order: the listeners go first, then the popups, both while
    // the manager's members still exist.
    std::vector<RefPtr<PopupListener>> listeners = std::move(m_listeners);
    m_popups.clear();
    m_listeners.clear();
    m_getCharacterPopupQueue.clear();
}

// --- Registry --------------------------------------------------------------------------

void PopupManager::addPopup(BasePopup* popup) {
    // A null stops a debug build and is ignored where asserts are off. Duplicates are not checked:
    // a popup added twice needs two removals, since removePopup erases one entry per call.
    assert(popup && "addPopup: null popup");
    if (popup) {
        m_popups.emplace_back(popup);
    }
}

void PopupManager::removePopup(BasePopup* popup) {
    // Done before the registry lookup, so that even an unregistered popup leaves the queue; its
    // raw pointer would dangle once the popup is destroyed.
    std::erase(m_getCharacterPopupQueue, popup);
    auto it = std::find_if(m_popups.begin(), m_popups.end(),
                           [popup](const RefPtr<BasePopup>& p) { return p.get() == popup; });
    if (it == m_popups.end()) {
        return;
    }
    // Released after the erase: the release may destroy the popup, whose destructor asks again.
    RefPtr<BasePopup> released = std::move(*it);
    m_popups.erase(it);
}

int PopupManager::getPopupCount() {
    return static_cast<int>(getInstance()->m_popups.size());
}

int PopupManager::getPopupCount(PopupType type) {
    const auto& popups = getInstance()->m_popups;
    return static_cast<int>(std::count_if(
        popups.begin(), popups.end(), [type](const RefPtr<BasePopup>& p) { return p->getType() == type; }));
}

BasePopup* PopupManager::getPopup(PopupType type) {
    for (const RefPtr<BasePopup>& popup : getInstance()->m_popups) {
        if (popup->getType() == type) {
            return popup.get();
        }
    }
    return nullptr;
}

BasePopup* PopupManager::getFrontPopup() {
    const auto& popups = getInstance()->m_popups;
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        if ((*it)->isVisible()) {
            return it->get();
        }
    }
    return nullptr;
}

// Hidden popups count too, as visibility is not looked at.
int PopupManager::getLargePopupCount() {
    return getPopupCount(PopupType::RANKING) + getPopupCount(PopupType::NEW_RECORD) +
           getPopupCount(PopupType::GAME_OVER);
}

RefPtr<BasePopup> PopupManager::createPopup(PopupType type) {
    const auto& factories = getInstance()->m_factories;
    auto it = factories.find(type);
    // An empty function stored for a kind counts as no factory; calling it would throw.
    if (it == factories.end() || !it->second) {
        return nullptr;
    }
    return it->second();
}

void PopupManager::setPopupFactory(PopupType type, PopupFactory factory) {
    m_factories[type] = std::move(factory);
}

// --- Sequences -------------------------------------------------------------------------

bool PopupManager::show(Callback callback, PopupType type) {
    engine::Node* scene = currentScene();
    RefPtr<BasePopup> popup = createPopup(type);
    if (!popup || !scene) {
        engine::Log::warning("popup manager: no popup of kind %s to show", toString(type));
        if (popup) {
            // A popup created without a scene to go on is already registered and would never leave
            // a scene to unregister itself, so it is taken out by hand.
            removePopup(popup);
        }
        return false;
    }
    // Set before the popup is added and its enter action starts, so that events raised by either
    // step reach the callback.
    popup->setOnPopupEventListener([callback = std::move(callback)](engine::Node* node, PopupEventType e) {
        if (callback) {
            callback(static_cast<BasePopup*>(node), e);
        }
    });
    scene->addChild(popup, kPopupZOrder);
    popup->runEnterAction(nullptr);
    return true;
}

// With from = A, to = B and back = A: A exits, B enters, and the cross then waits. When B's exit
// finishes A enters again, and the end of that enter action ends the cross. Without `back`, the
// end of B's exit is the end.
void PopupManager::cross(Callback callback, BasePopup* from, BasePopup* to, BasePopup* back) {
    assert(from && to && "cross: needs both popups");
    if (!from || !to) {
        return;
    }
    std::vector<RefPtr<BasePopup>> crossSet{from, to};
    if (back) {
        crossSet.emplace_back(back);
    }
    for (const RefPtr<BasePopup>& popup : crossSet) {
        popup->setEnterTimeScale(kCrossTimeScale);
        // Both scales are set on each popup, as one may leave and enter in the same cross. The
        // listener puts a scale back to 1 when the matching action finishes.
        popup->setExitTimeScale(kCrossTimeScale);
    }

    engine::Node* scene = from->getScene();
    if (!scene) {
        scene = currentScene();
    }
    RefPtr<PopupListener> listener = PopupListener::create();
    // A raw pointer, because the listener's own function captures it: a RefPtr there would make
    // the listener own itself and never be freed. It serves only to find the entry in
    // removeListener.
    PopupListener* self = listener.get();

    // The scene's leaving ends the cross: the listener goes, and so does a popup of the cross
    // that never made it onto the scene (it would otherwise stay registered for ever).
    RefPtr<SceneTie> tie(new SceneTie([self, crossSet] {
        // Asks without creating: a scene may leave after the manager was destroyed, and must not
        // bring up a new one.
        PopupManager* manager = PopupManager::getInstanceIfExists();
        if (!manager) {
            return;
        }
        for (const RefPtr<BasePopup>& popup : crossSet) {
            if (!popup->getParent()) {
                manager->removePopup(popup);
            }
        }
        manager->removeListener(self);
    }));
    if (scene) {
        scene->addChild(tie);
    }
    auto endCross = [self, tie] {
        // The order matters: disarmed first, the tie can leave the scene without running its
        // onLeave. Removing the listener from inside its own call works because dispatchEvent's
        // snapshot still holds it.
        tie->disarm();
        tie->removeFromParent();
        PopupManager::getInstance()->removeListener(self);
    };

    RefPtr<BasePopup> backRef(back);
    RefPtr<BasePopup> toRef(to);
    listener->setOnPopupEvent([crossSet, callback, backRef, toRef, endCross](BasePopup* popup,
                                                                             PopupEventType e) {
        // The manager broadcasts the events of all popups, so those from outside this cross are
        // filtered out here.
        const bool inCross = std::any_of(crossSet.begin(), crossSet.end(),
                                         [popup](const RefPtr<BasePopup>& p) { return p.get() == popup; });
        if (!inCross) {
            return;
        }
        // Runs before the cross reacts, so the callback also hears the event that ends it, and
        // hears it while the time scale is still the cross's.
        if (callback) {
            callback(popup, e);
        }
        if (e == PopupEventType::ENTER_ACTION_FINISHED) {
            popup->setEnterTimeScale(1.f);
            if (backRef && popup == backRef.get()) {
                endCross();
            }
        } else if (e == PopupEventType::EXIT_ACTION_FINISHED) {
            popup->setExitTimeScale(1.f);
            if (popup == toRef.get()) {
                if (backRef) {
                    backRef->runEnterAction(nullptr);
                } else {
                    endCross();
                }
            }
        }
    });
    // Registered before the exit action starts; otherwise the first events of `from` would be
    // missed.
    addListener(listener);

    // The scene owns `from`, whose action this is: the scene outlives the call.
    from->runExitAction([toRef, scene] {
        if (scene) {
            scene->addChild(toRef, kPopupZOrder);
        }
        toRef->runEnterAction(nullptr);
    });
    if (TopMenuSwitch* menu = TopMenuSwitch::find(from)) {
        menu->setRightMenu(TopMenuSwitch::kBack, TopMenuSwitch::kSwapDuration);
    }
}

void PopupManager::showGetCharacterPopup(const std::vector<Character>& characters) {
    // Cleared ahead of the checks, so a call that presents nothing also ends the queue of an
    // earlier presentation.
    m_getCharacterPopupQueue.clear();
    engine::Node* scene = currentScene();
    if (characters.empty() || !scene) {
        return;
    }
    if (!m_getCharacterPopupFactory) {
        engine::Log::warning("popup manager: no get-character popup to present %zu characters",
                             characters.size());
        return;
    }
    // Logged before any popup is made, so a character whose popup then fails to be created is
    // still counted.
    for (const Character& character : characters) {
        zanfir::firebase::Analytics::logEvent("character_get",
                                              zanfir::ZFValueMap{{"char_id", character.charId}});
    }
    const engine::Size window = windowSize();
    const Vec2 centre(window.width / 2.f, window.height / 2.f);

    RefPtr<engine::ColorLayer> backdrop =
        engine::ColorLayer::create(engine::Color4B(0, 0, 0, kBackdropOpacity), window.width, window.height);
    scene->addChild(backdrop, kGetCharacterBackdropZOrder);

    // Shares z-order 1020 with the backdrop and is added after it; the popups lie above at 1021
    // and the powder on top at 1022. Shine and powder stay hidden until the first popup's enter
    // callback.
    RefPtr<engine::Sprite> shine = engine::Sprite::create(kShineFile);
    shine->setAnchorPoint(Vec2(0.5f, 0.5f));
    shine->setPosition(centre.x, centre.y + kShineOffsetY);
    shine->setScale(kShineScale);
    shine->setVisible(false);
    scene->addChild(shine, kGetCharacterBackdropZOrder);

    RefPtr<engine::SkeletonAnimation> powder = engine::SkeletonAnimation::create(kPowderSkeleton, 1.f);
    // The skeleton may be missing; the presentation then runs without powder, which is why each
    // later use checks it.
    if (powder) {
        powder->setAnchorPoint(Vec2(0.f, 0.f));
        powder->setPosition(centre);
        powder->setVisible(false);
        scene->addChild(powder, kGetCharacterPowderZOrder);
    }

    // All popups are made and added up front but hidden, and queued in the order of `characters`.
    // A null from the factory skips that character alone.
    for (const Character& character : characters) {
        RefPtr<BasePopup> popup = m_getCharacterPopupFactory(character);
        if (!popup) {
            engine::Log::error("popup manager: no get-character popup for %s", character.charId.c_str());
            continue;
        }
        popup->setVisible(false);
        // Set on every popup here and cleared again for the last one below, whose exit takes the
        // shared backdrop and effects away.
        popup->setIgnoreDismissAction(true);
        popup->setOnDismissListener([](engine::Node*) {
            // A popup can be dismissed after the manager is gone; the queue has then gone with it.
            if (PopupManager* manager = PopupManager::getInstanceIfExists()) {
                manager->advanceGetCharacterQueue();
            }
        });
        scene->addChild(popup, kGetCharacterPopupZOrder);
        m_getCharacterPopupQueue.push_back(popup.get());
    }
    // The factory gave no popup for any character: without this the backdrop would stay on the
    // scene with nothing to dismiss it.
    if (m_getCharacterPopupQueue.empty()) {
        backdrop->removeFromParent();
        shine->removeFromParent();
        if (powder) {
            powder->removeFromParent();
        }
        return;
    }

    // With a single character the first and the last popup are the same object, and it gets both
    // the enter callback and the exit listener.
    BasePopup* first = m_getCharacterPopupQueue.front();
    first->setVisible(true);
    first->runEnterAction([shine, powder] {
        shine->setVisible(true);
        shine->setOpacity(0);
        // A full turn in 4 s, or 90 degrees a second, repeated until the node is removed.
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(kShineTurnDuration, 360.f)));
        RefPtr<engine::FadeIn> fade = engine::FadeIn::create(kShineFadeInDuration);
        // The tag lets the exit listener stop just this fade and leave the rotation running.
        fade->setTag(kShineFadeTag);
        shine->runAction(fade);
        if (powder) {
            powder->setVisible(true);
            (void)powder->setAnimation(0, kPowderAnimation, true);
        }
        (void)zanfir::ZFAudioEngine::getInstance()->playEffect(kFanfareSound);
    });

    // The backdrop was created at opacity 191; it starts again from 0 and takes 0.15 s to come
    // back to 191.
    backdrop->setOpacity(0);
    backdrop->runAction(engine::FadeTo::create(kBackdropFadeDuration, kBackdropOpacity));

    BasePopup* last = m_getCharacterPopupQueue.back();
    last->setIgnoreDismissAction(false);
    // Reacts to the start of the exit, not its end, so the effects fade while the popup leaves.
    // The captured references keep the three nodes alive until this listener is released.
    last->setOnPopupEventListener([backdrop, shine, powder](engine::Node*, PopupEventType e) {
        if (e != PopupEventType::EXIT_ACTION) {
            return;
        }
        // A quick dismissal can come while the backdrop is still fading in; two fades at once
        // would both write its opacity.
        backdrop->stopAllActions();
        backdrop->runAction(engine::Sequence::create(engine::FadeOut::create(kBackdropFadeDuration),
                                                     engine::RemoveSelf::create()));
        shine->stopActionByTag(kShineFadeTag);
        shine->runAction(engine::Sequence::create(engine::FadeOut::create(kEffectFadeOutDuration),
                                                  engine::RemoveSelf::create()));
        if (powder) {
            powder->runAction(engine::Sequence::create(engine::FadeOut::create(kEffectFadeOutDuration),
                                                       engine::RemoveSelf::create()));
        }
    });
}

// Runs when the front popup is dismissed. With [A, B, C] queued, dismissing A leaves [B, C] and
// shows B; dismissing C empties the queue and nothing follows.
void PopupManager::advanceGetCharacterQueue() {
    if (m_getCharacterPopupQueue.empty()) {
        return;
    }
    m_getCharacterPopupQueue.erase(m_getCharacterPopupQueue.begin());
    if (m_getCharacterPopupQueue.empty()) {
        return;
    }
    BasePopup* next = m_getCharacterPopupQueue.front();
    next->setVisible(true);
    // Called directly, without an enter action: the next popup appears at once and goes straight
    // to its entered state.
    next->onEnterActionFinished();
}

// --- Listeners -------------------------------------------------------------------------

bool PopupManager::isListening(const PopupListener* listener) const {
    // Compares addresses and never dereferences `listener`, so the pointer may belong to an object
    // already destroyed.
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [listener](const RefPtr<PopupListener>& l) { return l.get() == listener; });
}

void PopupManager::dispatchEvent(BasePopup* popup, PopupEventType type) {
    // A listener may cause the popup to be unregistered and released; this reference keeps it
    // valid for the listeners after it.
    const RefPtr<BasePopup> keepAlive(popup);
    // The snapshot keeps every listener alive through its call, also one that removes itself.
    const std::vector<RefPtr<PopupListener>> snapshot = m_listeners;
    for (const RefPtr<PopupListener>& listener : snapshot) {
        // Asked anew for each entry, since an earlier listener in this loop may have removed this
        // one. An empty function is skipped because calling it would throw.
        if (!isListening(listener.get()) || !listener->getOnPopupEvent()) {
            continue;
        }
        listener->getOnPopupEvent()(popup, type);
    }
}

void PopupManager::addListener(PopupListener* listener) {
    if (listener && !isListening(listener)) {
        m_listeners.emplace_back(listener);
    }
}

void PopupManager::addListener(const engine::Ref* target, PopupListener* listener) {
    if (listener) {
        // Set even when the listener is already registered, so adding it again under another
        // target moves it to that owner without a second entry.
        listener->setTarget(target);
        addListener(listener);
    }
}

void PopupManager::removeListener(PopupListener* listener) {
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                           [listener](const RefPtr<PopupListener>& l) { return l.get() == listener; });
    if (it != m_listeners.end()) {
        // Held until after the erase: freeing the listener destroys its captures, which may hold
        // the last reference to a popup whose destructor calls back into the manager.
        RefPtr<PopupListener> released = std::move(*it);
        m_listeners.erase(it);
    }
}

// A null target matches every listener that was given none, the listeners of running crosses
// included.
void PopupManager::removeListener(const engine::Ref* target) {
    std::vector<RefPtr<PopupListener>> released;
    std::erase_if(m_listeners, [&](RefPtr<PopupListener>& l) {
        if (l->getTarget() != target) {
            return false;
        }
        // Moved out rather than destroyed in place, so that no captured object is released while
        // erase_if is still shifting the list. They are all freed when the function returns.
        released.push_back(std::move(l));
        return true;
    });
}

// --- Inspection ------------------------------------------------------------------------

const char* PopupManager::toString(PopupType type) {
    // There is no default case, so compilers that check enum switches can point out a kind added
    // later. GIFT and values outside the enum come out as INVALID.
    switch (type) {
    case PopupType::NONE:
        return "NONE";
    case PopupType::LOADING_BAR:
        return "LOADING_BAR";
    case PopupType::EXIT_APP:
        return "EXIT_APP";
    case PopupType::REVIEW:
        return "REVIEW";
    case PopupType::CREDIT:
        return "CREDIT";
    case PopupType::SHOP:
        return "SHOP";
    case PopupType::GET_CHARACTER:
        return "GET_CHARACTER";
    case PopupType::SETTING:
        return "SETTING";
    case PopupType::RANKING:
        return "RANKING";
    case PopupType::NEW_RECORD:
        return "NEW_RECORD";
    case PopupType::PAUSE:
        return "PAUSE";
    case PopupType::GAME_OVER:
        return "GAME_OVER";
    case PopupType::CONTINUE:
        return "CONTINUE";
    case PopupType::GIFT:
        break;
    }
    return "INVALID";
}

std::string PopupManager::getPopupInfo() {
    std::string info = "PopupInfo\n[\n";
    const auto& popups = getInstance()->m_popups;
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        // The longest line is the one for GET_CHARACTER, 28 characters and the terminator;
        // snprintf would cut a longer one off rather than overrun the buffer.
        char line[64];
        std::snprintf(line, sizeof line, "\t%s isVisible: %d\n", toString((*it)->getType()),
                      (*it)->isVisible() ? 1 : 0);
        info += line;
    }
    info += "]";
    return info;
}
