#pragma once
// The desktop's local games service behind "com/zanfir/plugins/gps/GameHelper". Sign-in succeeds
// kSignInDelay seconds (game time) after it is asked for, unless the service is set to fail it.
// The player's record lives in the user data directory as one JSON file, replaced atomically
// on every change like the stored settings:
//
//     {"player_id":"local-1a2b3c4d","leaderboards":{"board":120},"achievements":{"runs":3}}
//
// Only the best score per leaderboard is kept; achievements count their steps (an unlock is
// one step). "showAllLeaderboards" and "showLeaderboard" open a LeaderboardOverlay listing the
// best scores, "showAchievements" one listing the achievements; a tap or the back key closes it.
// A file that cannot be read is moved aside (never overwritten) and the record starts empty.
//
// Main thread only. Unregisters, cancels its timer and takes its board away when destroyed.

#include "engine/base/Ref.h"

#include <map>
#include <string>

namespace host {

class LeaderboardOverlay;

class GamesService {
public:
    static constexpr const char* kFileName = "games_service.json";
    static constexpr float kSignInDelay = 0.3f;
    static constexpr const char* kSignInTimerKey = "HOST_GAMES_SIGN_IN";

    GamesService();
    ~GamesService();
    GamesService(const GamesService&) = delete;
    GamesService& operator=(const GamesService&) = delete;

    [[nodiscard]] bool registerMethods();

    // Every later sign-in fails (the player is offline, or refuses).
    void setSignInFails(bool fails) { m_signInFails = fails; }
    bool isSignedIn() const { return m_signedIn; }
    const std::map<std::string, int>& getBestScores() const { return m_scores; }
    const std::map<std::string, int>& getAchievements() const { return m_achievements; }
    const std::string& getPlayerId() const { return m_playerId; }
    // The board on screen, or null.
    LeaderboardOverlay* getBoard() const { return m_board.get(); }

    static std::string filePath();

private:
    void load();
    bool save();
    void signIn();
    void submitScore(const std::string& id, int score);
    void addSteps(const std::string& id, int steps);
    void showBoard(const std::string& title, const std::map<std::string, int>& values,
                   const std::string& only);
    void closeBoard();

    bool m_signInFails = false;
    bool m_signedIn = false;
    bool m_writable = true;
    std::string m_playerId;
    std::map<std::string, int> m_scores;
    std::map<std::string, int> m_achievements;
    engine::RefPtr<LeaderboardOverlay> m_board;
};

} // namespace host
