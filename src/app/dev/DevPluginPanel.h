#pragma once
// The developer test scene's row of platform buttons: VIDEO shows a rewarded video (loading one
// first when none is ready), CONSENT the consent dialog, BOARDS the leaderboards (signing in
// first when needed) and SCORE submits a growing score to the demo leaderboard. A line below
// says what came back: the video's events and whether it paid, the stored consent flag, the
// sign-in. It goes through the plugin facades only, as the game's screens will.
//
// Its ad listeners are bound to it and removed when it leaves the scene.

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Label;
class Widget;
} // namespace engine

class DevPluginPanel : public engine::Node {
public:
    static constexpr const char* kLeaderboardId = "tuk_dev_board";
    static constexpr const char* kPolicyUrl = "https://example.org/tuk/privacy";

    static engine::RefPtr<DevPluginPanel> create();
    bool init() override;
    void update(float dt) override;
    void onExit() override;

    const std::string& getStatus() const { return m_status; }
    engine::Widget* getVideoButton() const { return m_video; }
    engine::Widget* getConsentButton() const { return m_consent; }
    engine::Widget* getBoardsButton() const { return m_boards; }
    engine::Widget* getScoreButton() const { return m_score; }

private:
    void showVideo();
    void playLoadedVideo();
    void showConsent();
    void showBoards();
    void submitScore();
    void say(const std::string& text);

    engine::Label* m_label = nullptr;
    engine::Widget* m_video = nullptr;
    engine::Widget* m_consent = nullptr;
    engine::Widget* m_boards = nullptr;
    engine::Widget* m_score = nullptr;
    std::string m_status;
    bool m_videoWanted = false;
    bool m_boardsWanted = false;
    bool m_lastConsent = false;
    int m_demoScore = 0;
};
