#pragma once
// The registry of every popup that exists, the broadcaster of their events, and the runner of
// the sequences that span several popups: opening a popup on the current scene, crossing from
// one popup to another (and back), and presenting newly unlocked characters one after another
// over one backdrop.
//
// Every BasePopup registers itself when it is initialised and unregisters when it leaves its
// scene (or is destroyed without having entered one); the manager retains the popups and the
// listeners it holds. The front popup is the last registered popup that is visible: hidden
// popups stay registered.
//
// Dispatch goes over a snapshot of the listeners taken when it starts: a listener may remove
// itself or others while it is called; a listener removed during a broadcast is not called
// afterwards in it, and one added during it first hears the next event.
//
// A cross listener is tied to the scene of its popups: when that scene leaves the stage (a scene
// switch in the middle of a cross), the listener is dropped with everything it holds.
//
// A lazily created singleton (a plain object); destroyInstance() releases what it holds.
// Main thread only.

#include "app/PopupListener.h"
#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "player/Character.h"
#include "popups/BasePopup.h"
#include "popups/PopupEventType.h"
#include "popups/PopupType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
}
class PopupManager : public engine::Singleton<PopupManager> {
    friend class engine::Singleton<PopupManager>;

public:
    using Callback = std::function<void(BasePopup*, PopupEventType)>;
    using PopupFactory = std::function<engine::RefPtr<BasePopup>()>;
    using GetCharacterPopupFactory = std::function<engine::RefPtr<BasePopup>(const Character&)>;

    // Local z-orders on the current scene.
    static constexpr int kPopupZOrder = 1000;
    static constexpr int kGetCharacterBackdropZOrder = 1020;
    static constexpr int kGetCharacterPopupZOrder = 1021;
    static constexpr int kGetCharacterPowderZOrder = 1022;
    static constexpr float kCrossTimeScale = 0.7f;
    static constexpr std::uint8_t kBackdropOpacity = 191;
    static constexpr int kShineFadeTag = 100;

    // --- Registry (BasePopup calls these) ------------------------------------------------
    void addPopup(BasePopup* popup);
    // Nothing when the popup is not registered.
    void removePopup(BasePopup* popup);

    static int getPopupCount();
    static int getPopupCount(PopupType type);
    std::vector<engine::RefPtr<BasePopup>> getPopups() const { return m_popups; }
    // The first registered popup of that kind, or null.
    static BasePopup* getPopup(PopupType type);
    static bool exists(PopupType type) { return getPopup(type) != nullptr; }
    // The last registered popup that is visible, or null.
    static BasePopup* getFrontPopup();
    // Popups of the kinds RANKING, NEW_RECORD and GAME_OVER.
    static int getLargePopupCount();

    // The kinds `show` can open are those with a factory (the shop and the ranking popup
    // register theirs); any other kind yields null.
    static engine::RefPtr<BasePopup> createPopup(PopupType type);
    void setPopupFactory(PopupType type, PopupFactory factory);
    // The popup of one newly unlocked character, for showGetCharacterPopup.
    void setGetCharacterPopupFactory(GetCharacterPopupFactory factory) {
        m_getCharacterPopupFactory = std::move(factory);
    }

    // --- Sequences -----------------------------------------------------------------------
    // Creates a popup of the kind, forwards its events to `callback` (may be empty), adds it
    // to the current scene at kPopupZOrder and starts its enter animation. False when there is
    // no popup of that kind or no scene.
    bool show(Callback callback, PopupType type);
    bool show(PopupType type) { return show({}, type); }
    // `from` leaves, then `to` comes in on the same scene; with a `back` popup, `to` leaving
    // brings `back` in again. Every event of the three goes to `callback` while the cross runs.
    void cross(Callback callback, BasePopup* from, BasePopup* to, BasePopup* back);
    void cross(BasePopup* from, BasePopup* to, BasePopup* back) { cross({}, from, to, back); }
    // Presents `characters` one after another over one backdrop; needs the get-character
    // popup factory.
    void showGetCharacterPopup(const std::vector<Character>& characters);
    const std::vector<BasePopup*>& getGetCharacterPopupQueue() const { return m_getCharacterPopupQueue; }

    // --- Listeners -----------------------------------------------------------------------
    // Every listener with a function hears (popup, event), in registration order.
    void dispatchEvent(BasePopup* popup, PopupEventType type);
    // A listener is registered once.
    void addListener(PopupListener* listener);
    void addListener(const engine::Ref* target, PopupListener* listener);
    void removeListener(PopupListener* listener);
    // Every listener whose target is `target`.
    void removeListener(const engine::Ref* target);
    std::size_t getListenerCount() const { return m_listeners.size(); }

    // "PopupInfo\n[\n" + one "\t<KIND> isVisible: <0|1>\n" per popup, last registered first,
    // + "]". For inspection only.
    static std::string getPopupInfo();
    static const char* toString(PopupType type);

    PopupManager(const PopupManager&) = delete;
    PopupManager& operator=(const PopupManager&) = delete;

private:
    PopupManager() = default;
    ~PopupManager();

    bool isListening(const PopupListener* listener) const;
    void advanceGetCharacterQueue();

    std::vector<engine::RefPtr<BasePopup>> m_popups;
    std::vector<engine::RefPtr<PopupListener>> m_listeners;
    // Not retained: the popups live on the scene; one that leaves is taken out.
    std::vector<BasePopup*> m_getCharacterPopupQueue;
    std::map<PopupType, PopupFactory> m_factories;
    GetCharacterPopupFactory m_getCharacterPopupFactory;
};
