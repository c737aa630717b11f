#pragma once
// The game played from launch with the desktop host running, as `tuk` runs it: the ad network
// (whose rewarded video is the full-screen card), the consent dialog and analytics appended to
// analytics.jsonl. Frames wait for the host's worker, so its answers arrive as in a window.

#include "GameFlowScenarioSupport.h"

#include "engine/platform/FileUtils.h"
#include "framework/ZFNodeUtils.h"
#include "host/AdCard.h"
#include "host/ConsentDialog.h"
#include "host/ConsentService.h"
#include "host/DesktopHost.h"
#include "host/HostWorker.h"
#include "player/GiftManager.h"
#include "player/RankingManager.h"
#include "popups/CommonLoadingBar.h"
#include "popups/GiftBox.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace flow {

class HostedFlow : public GameFlow {
protected:
    void TearDown() override {
        host::DesktopHost::stop(); // before the director, as the program does
        GameFlow::TearDown();
    }

    // Launch with the host, past the first launch's consent dialog, on the title screen.
    void launchHosted(host::AdNetworkMode mode = host::AdNetworkMode::Normal) {
        ASSERT_TRUE(host::DesktopHost::start(host::DesktopHostOptions{mode, false}));
        launch();
        for (int i = 0; i < framesFor(10.f); ++i) {
            host::ConsentDialog* dialog = host::DesktopHost::getConsentService()->getDialog();
            if (dialog && dialog->getOkButton()) {
                zanfir::ZFNodeUtils::pressLikeAFinger(dialog->getOkButton());
                break;
            }
            play(1.f / 60.f);
        }
        play(0.5f);
        ASSERT_TRUE(waitFor(SceneType::MAIN));
    }

    // Game time, each frame after the host's worker has run what it was given.
    static void play(float seconds) {
        host::HostWorker* worker = host::DesktopHost::getWorker();
        for (int i = 0; i < std::max(1, framesFor(seconds)); ++i) {
            if (worker) {
                worker->waitUntilIdle();
            }
            stepFrames(1);
        }
    }
    // Steps until `done` holds; false after `seconds`.
    template <class Done> static bool playUntil(Done done, float seconds) {
        for (int i = 0; i < framesFor(seconds); ++i) {
            if (done()) {
                return true;
            }
            play(1.f / 60.f);
        }
        return done();
    }

    static GiftBox* box() { return GiftManager::getInstance()->getGift(GiftType::BOOST)->box; }
    // The flying boxes on the current scene.
    static int boxCount() {
        int count = 0;
        for (const auto& child : SceneManager::getScene()->getChildren()) {
            count += dynamic_cast<GiftBox*>(child.get()) != nullptr && child->getParent() ? 1 : 0;
        }
        return count;
    }
    // Waits for the box to be well inside the screen, then taps it.
    static void tapBox() {
        ASSERT_TRUE(box());
        ASSERT_TRUE(playUntil(
            [] {
                const float x = box()->getPosition().x;
                return x > 150.f && x < 570.f;
            },
            20.f));
        press(box());
    }
    static host::AdCard* card() { return host::DesktopHost::getAdNetwork()->getCard(); }
    static CommonLoadingBar* loadingBar() {
        return dynamic_cast<CommonLoadingBar*>(PopupManager::getPopup(PopupType::LOADING_BAR));
    }

    // Every analytics event name logged so far, in order.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        host::DesktopHost::getWorker()->waitUntilIdle();
        std::ifstream in(std::filesystem::path(engine::FileUtils::getInstance()->getWritablePath()) /
                         "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t at = line.find("\"name\":\"");
            if (at != std::string::npos) {
                const std::size_t from = at + 8;
                names.push_back(line.substr(from, line.find('"', from) - from));
            }
        }
        return names;
    }
    int eventCount(const std::string& name) const {
        const std::vector<std::string> all = events();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
};

} // namespace flow
