#pragma once
// Everything the app's Java side does on a phone, started for the desktop in one call: protected
// text, the ad network, the consent dialog, analytics and the games service, each registered on
// the Java-call bridge under the names the facades call, with one worker thread they all call
// back on. start() at launch, before the application delegate; stop() after the loop ends and
// before the director is destroyed (it joins the worker, then takes the services down).

#include "host/AdNetwork.h"

#include <cstdint>
#include <memory>

namespace host {

class AnalyticsSink;
class ConsentService;
class GamesService;

struct DesktopHostOptions {
    AdNetworkMode ads = AdNetworkMode::Normal;
    bool signInFails = false;
};

class DesktopHost {
public:
    // False (logged) when a service could not register; the others still run.
    [[nodiscard]] static bool start(const DesktopHostOptions& options = {});
    static void stop();

    // The running services (null before start() and after stop()).
    static AdNetwork* getAdNetwork();
    static ConsentService* getConsentService();
    static AnalyticsSink* getAnalyticsSink();
    static GamesService* getGamesService();
    static HostWorker* getWorker();

    // A bot's answer to the consent dialog of a first launch: presses its OK through the input
    // queue as a finger would. False while no dialog is open. Main thread only.
    static bool pressConsentOk();

private:
    struct Services;
    static std::unique_ptr<Services>& services();
};

} // namespace host
