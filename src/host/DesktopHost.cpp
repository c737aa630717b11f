/*
 * Owns the single set of desktop services and controls its lifetime. start() builds the set,
 * registers every service and only then publishes it through services(); stop() takes it out
 * again, halts the worker and destroys the services. The getters read that same pointer, so the
 * pointers they return must not be kept past stop() or another start().
 */
#include "host/DesktopHost.h"

#include "host/AnalyticsSink.h"
#include "host/ConsentDialog.h"
#include "host/ConsentService.h"
#include "host/GamesService.h"
#include "host/Security.h"

#include "engine/base/Log.h"
#include "framework/ZFNodeUtils.h"

namespace host {

struct DesktopHost::Services {
    // Declared first, destroyed last: the services post to it until they are gone.
    HostWorker worker;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<ConsentService> consent;
    std::unique_ptr<AnalyticsSink> analytics;
    std::unique_ptr<GamesService> games;
};

// A function-local static, created on first use. It lets the header leave Services incomplete.
std::unique_ptr<DesktopHost::Services>& DesktopHost::services() {
    static std::unique_ptr<Services> running;
    return running;
}

bool DesktopHost::start(const DesktopHostOptions& options) {
    // A running set must go before a new one registers: the old destructors unregister by class,
    // name and signature, and would otherwise remove the new handlers.
    stop();
    auto s = std::make_unique<Services>();
    s->ads = std::make_unique<AdNetwork>(s->worker, options.ads);
    s->consent = std::make_unique<ConsentService>(s->worker);
    s->analytics = std::make_unique<AnalyticsSink>();
    s->games = std::make_unique<GamesService>();
    s->games->setSignInFails(options.signInFails);

    bool ok = true;
    // Records a failure and carries on, so one refused service does not keep the later ones from
    // registering.
    auto check = [&ok](bool registered, const char* what) {
        if (!registered) {
            engine::Log::error("desktop host: %s is not available", what);
            ok = false;
        }
    };
    check(registerSecurity(), "protected text");
    check(s->ads->registerMethods(), "the ad network");
    check(s->consent->registerMethods(), "the consent dialog");
    check(s->analytics->registerMethods(), "analytics");
    check(s->games->registerMethods(), "the games service");
    // Published even when a check failed, so the getters work after a false result and stop() is
    // still needed.
    services() = std::move(s);
    return ok;
}

void DesktopHost::stop() {
    // Taking the set out first makes the getters return null throughout the shutdown, and a second
    // stop() do nothing.
    std::unique_ptr<Services> s = std::move(services());
    if (!s) {
        return;
    }
    s->worker.stop(); // no callback runs from here on
    // Services go in the reverse of their creation order. The worker object itself outlives them,
    // until s leaves scope.
    s->games.reset();
    s->analytics.reset();
    s->consent.reset();
    s->ads.reset();
}

AdNetwork* DesktopHost::getAdNetwork() {
    return services() ? services()->ads.get() : nullptr;
}
ConsentService* DesktopHost::getConsentService() {
    return services() ? services()->consent.get() : nullptr;
}
AnalyticsSink* DesktopHost::getAnalyticsSink() {
    return services() ? services()->analytics.get() : nullptr;
}
GamesService* DesktopHost::getGamesService() {
    return services() ? services()->games.get() : nullptr;
}
bool DesktopHost::pressConsentOk() {
    ConsentService* consent = getConsentService();
    ConsentDialog* dialog = consent ? consent->getDialog() : nullptr;
    // The button is tested too, because a dialog can exist without one.
    if (!dialog || !dialog->getOkButton()) {
        return false;
    }
    // The press is only queued, so the dialog is still open when this returns true.
    zanfir::ZFNodeUtils::queuePressLikeAFinger(dialog->getOkButton());
    return true;
}

HostWorker* DesktopHost::getWorker() {
    return services() ? &services()->worker : nullptr;
}

} // namespace host
