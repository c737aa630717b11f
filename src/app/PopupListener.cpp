/*
 * Wraps a function in a ref-counted listener, whose target stays null until set.
 */
#include "app/PopupListener.h"

engine::RefPtr<PopupListener> PopupListener::create(OnPopupEvent onPopupEvent) {
    engine::RefPtr<PopupListener> listener(new PopupListener());
    listener->m_onPopupEvent = std::move(onPopupEvent);
    return listener;
}
