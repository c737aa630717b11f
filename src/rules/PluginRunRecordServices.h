#pragma once
// The run records' services over the real facades: analytics events through
// zanfir::firebase::Analytics, the leaderboard score through zanfir::PluginPlay (dropped there
// while the player is not signed in). Holds nothing; one shared instance serves the game.

#include "rules/RunRecordServices.h"

class PluginRunRecordServices final : public RunRecordServices {
public:
    static PluginRunRecordServices* shared();

    void logEvent(const std::string& name, const zanfir::ZFValueMap& params) override;
    void submitScore(const std::string& leaderboardId, int score) override;
};
