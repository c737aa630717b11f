/*
 * Puts up a row of four buttons and a status line for trying ads, consent, leaderboards and scores
 * by hand. Each button calls one method, which talks to a plugin and reports through say(). Video
 * results arrive through listener callbacks, while consent and sign-in are polled in update(). The
 * flags m_videoWanted and m_boardsWanted carry a request from the press to its later outcome, and
 * onExit() withdraws the panel from the ads dispatcher.
 */
#include "app/dev/DevPluginPanel.h"

#include "plugins/AdsHelper.h"
#include "plugins/ConsentForm.h"
#include "plugins/ConsentManager.h"
#include "plugins/PluginPlay.h"

#include "engine/nodes/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Layout.h"

using namespace engine;
using zanfir::AdsHelper;

namespace {

constexpr const char* kFont = "fonts/Commodore.ttf";
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Where the row sits on the 720 x 1280 design area (centres, y up).
constexpr float kButtonsY = 1232.f;
constexpr float kStatusY = 980.f;
constexpr float kButtonWidth = 160.f;
constexpr float kButtonHeight = 64.f;
constexpr float kButtonGap = 14.f;
constexpr int kScoreStep = 37;

// The result can be null, so callers test it and go on without the text.
RefPtr<Label> makeLabel(const std::string& text, float size) {
    const bool haveGameFont = FileUtils::getInstance()->isFileExist(kFont);
    RefPtr<Label> label = Label::create(text, haveGameFont ? kFont : kFallbackFont, size);
    if (label) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setHorizontalAlignment(TextHAlignment::Center);
        label->enableOutline(Color4B(0, 0, 0, 255), 2);
    }
    return label;
}

} // namespace

RefPtr<DevPluginPanel> DevPluginPanel::create() {
    return createObject<DevPluginPanel>();
}

bool DevPluginPanel::init() {
    if (!Node::init()) {
        return false;
    }
    // Ties a button's look to the method it calls and the field that remembers it, so that one
    // loop builds the whole row.
    struct Entry {
        const char* title;
        Color3B fill;
        void (DevPluginPanel::*action)();
        Widget** slot;
    };
    const Entry entries[] = {
        {"VIDEO", Color3B(230, 160, 20), &DevPluginPanel::showVideo, &m_video},
        {"CONSENT", Color3B(60, 110, 200), &DevPluginPanel::showConsent, &m_consent},
        {"BOARDS", Color3B(40, 150, 90), &DevPluginPanel::showBoards, &m_boards},
        {"SCORE", Color3B(150, 70, 170), &DevPluginPanel::submitScore, &m_score},
    };
    // The row is 4 * 160 + 3 * 14 = 682 wide, which leaves 19 at either side. The first centre is
    // at 19 + 80 = 99 and the next ones follow 174 apart: 273, 447 and 621. The 4 and the 3 must
    // change along with the number of entries.
    const float rowWidth = 4 * kButtonWidth + 3 * kButtonGap;
    float x = (720.f - rowWidth) / 2 + kButtonWidth / 2;
    for (const Entry& entry : entries) {
        RefPtr<Layout> button = Layout::create();
        if (!button) {
            return false;
        }
        button->setContentSize(Size(kButtonWidth, kButtonHeight));
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(x, kButtonsY);
        button->setBackgroundColor(entry.fill);
        button->setTouchEnabled(true);
        if (auto title = makeLabel(entry.title, 26)) {
            // Measured inside the button, not the panel: (80, 32) is the button's middle.
            title->setPosition(kButtonWidth / 2, kButtonHeight / 2);
            button->addChild(title);
        }
        // Copied out because the table is local to init(), while the click callback lives on with
        // the button.
        auto action = entry.action;
        button->setClickCallback([this, action](Widget*) { (this->*action)(); });
        *entry.slot = button.get();
        addChild(button);
        x += kButtonWidth + kButtonGap;
    }
    if (auto label = makeLabel("", 24)) {
        label->setPosition(360.f, kStatusY);
        m_label = label.get();
        addChild(label);
    }
    // Read before the updates start, so that consent given in an earlier session is not reported
    // as a change on the first frame.
    m_lastConsent = zanfir::ConsentManager::isPrivacyPolicyChecked();
    say(m_lastConsent ? "consent: accepted earlier" : "consent: not yet accepted");
    scheduleUpdate();
    return true;
}

void DevPluginPanel::onExit() {
    // The listeners' callbacks use the panel through a plain pointer, so they must not stay
    // registered once it leaves the scene. An ads helper that does not exist is not created just
    // for this.
    if (AdsHelper* ads = AdsHelper::getInstanceIfExists(); ads && ads->getEventDispatcher()) {
        ads->getEventDispatcher()->removeListener(static_cast<Ref*>(this));
    }
    Node::onExit();
}

void DevPluginPanel::say(const std::string& text) {
    // The text is kept even when the label could not be made.
    m_status = text;
    if (m_label) {
        m_label->setString(text);
    }
}

void DevPluginPanel::showVideo() {
    AdsHelper* ads = AdsHelper::getInstance();
    if (!ads->isInitialized()) {
        say("video: ads are off (no plugin configuration)");
        return;
    }
    // A video that is already there is shown without a new load.
    if (AdsHelper::isRewardedVideoLoaded()) {
        playLoadedVideo();
        return;
    }
    // One listener for this load: it shows the video as soon as it is there.
    auto load = zanfir::AdListener::create(zanfir::AdType::REWARDED_VIDEO);
    // The target is what onExit() passes to removeListener().
    load->setTarget(this);
    // The listener is captured as a plain pointer: a counted reference to itself inside its own
    // callback would keep it alive for good.
    load->onAdLoaded = [this, raw = load.get()] {
        if (AdsHelper* helper = AdsHelper::getInstanceIfExists(); helper && helper->getEventDispatcher()) {
            helper->getEventDispatcher()->removeListener(raw);
        }
        // Pressing VIDEO twice during a load registers two listeners. The first to be called
        // clears the flag, so the second does not play the video again.
        if (m_videoWanted) {
            m_videoWanted = false;
            playLoadedVideo();
        }
    };
    load->onAdFailedToLoad = [this](int code) {
        if (m_videoWanted) {
            m_videoWanted = false;
            say("video: no video (error " + std::to_string(code) + ")");
        }
    };
    // The flag and the listener are in place before the load starts, so even an answer that comes
    // at once is caught.
    m_videoWanted = true;
    ads->getEventDispatcher()->addListener(load);
    ads->loadRewardedVideo();
    say("video: loading...");
}

void DevPluginPanel::playLoadedVideo() {
    auto watch = zanfir::RewardedVideoAdListener::create();
    watch->setTarget(this);
    watch->onAdOpened = [this] { say("video: playing"); };
    watch->onRewarded = [this](const std::string& type, int amount) {
        say("video: reward earned (" + type + " x" + std::to_string(amount) + ")");
    };
    watch->onAdClosed = [this, raw = watch.get()] {
        // Closing alone does not mean a reward: the listener's own record tells a video watched
        // for its reward from one closed early.
        say(raw->isRewarded() ? "video: closed - reward PAID" : "video: closed early - NO reward");
    };
    watch->onAdFailedToLoad = [this](int code) {
        say("video: could not show (error " + std::to_string(code) + ")");
    };
    AdsHelper::showRewardedVideo(watch);
}

void DevPluginPanel::showConsent() {
    auto form = zanfir::ConsentForm::create();
    form->setTitle("Privacy")
        ->setMessage(
            "TUK shows ads and counts how it is played. Please read our privacy policy, then press OK.")
        ->setPolicyUrl(kPolicyUrl);
    form->show();
    say("consent: dialog shown");
}

void DevPluginPanel::showBoards() {
    if (zanfir::PluginPlay::isSignedIn()) {
        zanfir::PluginPlay::showAllLeaderboards();
        return;
    }
    // Remembers the wish, since the sign-in may finish later; update() then opens the boards.
    m_boardsWanted = true;
    zanfir::PluginPlay::signIn(true);
    say("boards: signing in...");
}

void DevPluginPanel::submitScore() {
    // A refused press is not queued and leaves m_demoScore as it was.
    if (!zanfir::PluginPlay::isSignedIn()) {
        say("score: not signed in (press BOARDS)");
        return;
    }
    // Raised before it is sent, so each submission is 37 higher than the one before.
    m_demoScore += kScoreStep;
    zanfir::PluginPlay::submitScore(kLeaderboardId, m_demoScore);
    say("score: submitted " + std::to_string(m_demoScore));
}

// Consent and sign-in have no callback of their own: the panel watches their state.
void DevPluginPanel::update(float) {
    const bool consent = zanfir::ConsentManager::isPrivacyPolicyChecked();
    // Speaks only on a change; otherwise it would overwrite the other buttons' messages every
    // frame.
    if (consent != m_lastConsent) {
        m_lastConsent = consent;
        say(consent ? "consent: accepted (stored)" : "consent: cleared");
    }
    if (m_boardsWanted && zanfir::PluginPlay::isSignedIn()) {
        // Cleared so that the boards open once and not on every frame. Until a sign-in succeeds
        // the wish stays, so a later one still opens them.
        m_boardsWanted = false;
        say("boards: signed in as " + zanfir::PluginPlay::getPlayerId());
        zanfir::PluginPlay::showAllLeaderboards();
    }
}
