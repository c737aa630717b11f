#include "rules/PluginRunRecordServices.h"

#include "plugins/Analytics.h"
#include "plugins/PluginPlay.h"

PluginRunRecordServices* PluginRunRecordServices::shared() {
    // Stateless, so a process-long instance outlives every game manager that points at it.
    static PluginRunRecordServices services;
    return &services;
}

void PluginRunRecordServices::logEvent(const std::string& name, const zanfir::ZFValueMap& params) {
    zanfir::firebase::Analytics::logEvent(name, params);
}

void PluginRunRecordServices::submitScore(const std::string& leaderboardId, int score) {
    zanfir::PluginPlay::submitScore(leaderboardId, score);
}
