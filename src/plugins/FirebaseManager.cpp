/*
 * Creates the analytics start-up object on first use and deletes it on request.
 */
#include "plugins/FirebaseManager.h"

namespace zanfir {
namespace {
FirebaseManager* g_instance = nullptr;
} // namespace

FirebaseManager* FirebaseManager::getInstance() {
    if (!g_instance) {
        g_instance = new FirebaseManager();
    }
    return g_instance;
}

void FirebaseManager::destroyInstance() {
    delete g_instance;
    // Cleared so that a later getInstance() creates a fresh object.
    g_instance = nullptr;
}

} // namespace zanfir
