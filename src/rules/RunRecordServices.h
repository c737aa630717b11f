#pragma once
// Where the run records send what leaves the game: analytics events and the leaderboard score.
// The application gives the run records an implementation over the analytics and games-service
// facades; tests give one that writes down what it is told. Main thread only.

#include "framework/ZFValue.h"

#include <string>

class RunRecordServices {
public:
    virtual ~RunRecordServices() = default;

    // An analytics event; an empty map means an event without parameters.
    virtual void logEvent(const std::string& name, const zanfir::ZFValueMap& params) = 0;
    // The run's score on the games service's leaderboard (dropped there when not signed in).
    virtual void submitScore(const std::string& leaderboardId, int score) = 0;
};
