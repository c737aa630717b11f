// The shop played from the title with the shipped catalogue (dojo, street, legends and the id
// "galaxy" without a package) and the desktop host's ad network: it opens on the second
// package, the characters wrap around, Left/Right turn the pages up to the COMING SOON page,
// a selection is logged only when it changes and becomes the title's fighter, and a watched
// video counts towards a view-ads character, which is then presented. Pictures of each page
// and of a get-character popup go to the screenshot folder.

#include "HostedFlowSupport.h"
#include "ScreenshotSupport.h"

#include "player/CharacterManager.h"
#include "plugins/AdsHelper.h"
#include "popups/GetCharacterPopup.h"
#include "popups/ShopPopup.h"
#include "rules/Man.h"

using namespace flow;

namespace {

class ShopFlow : public HostedFlow {
protected:
    static ShopPopup* shop() { return dynamic_cast<ShopPopup*>(PopupManager::getPopup(PopupType::SHOP)); }
    static ShopPopup* openShop() {
        press(menu()->getBottomMenu()->getButton(BottomMenu::SHOP));
        play(0.6f);
        return shop();
    }
    static void key(engine::KeyCode code) {
        engine::Director::getInstance()->queueInput([code](engine::EventDispatcher& d) {
            d.keyPressed(code);
            d.keyReleased(code);
        });
        play(0.5f);
    }
    static void pressButton(ShopPopup::ButtonTag tag) {
        press(shop()->getBottomButton(tag));
        play(0.1f);
    }
    static std::string shownId() { return shop()->getCharacterView()->getCharacter().charId; }
    static std::string packId() { return shop()->getPackage().packId; }
    static GetCharacterPopup* frontGetCharacter() {
        const auto& queue = PopupManager::getInstance()->getGetCharacterPopupQueue();
        return queue.empty() ? nullptr : dynamic_cast<GetCharacterPopup*>(queue.front());
    }
    std::string shotDir() const { return shots::outputDir(m_dir + "/shots"); }
};

TEST_F(ShopFlow, PagesTurnWrapAndEndOnComingSoon) {
    launchHosted();
    ASSERT_NE(openShop(), nullptr);
    EXPECT_EQ(packId(), "street");
    EXPECT_EQ(shownId(), "jin");
    EXPECT_EQ(shop()->getCharacterView()->getProgressLabels()[2]->getString(), "150");
    shots::shoot(shotDir(), "shop_street");

    pressButton(ShopPopup::LEFT); // left of the first is the last
    EXPECT_EQ(shownId(), "rosa");
    pressButton(ShopPopup::RIGHT); // right of the last is the first
    EXPECT_EQ(shownId(), "jin");

    key(engine::KeyCode::Left);
    EXPECT_EQ(packId(), "dojo");
    shots::shoot(shotDir(), "shop_dojo");
    key(engine::KeyCode::Right);
    key(engine::KeyCode::Right);
    EXPECT_EQ(packId(), "legends");
    shots::shoot(shotDir(), "shop_legends");
    key(engine::KeyCode::Right);
    EXPECT_EQ(packId(), "");
    EXPECT_EQ(shop()->getNavigator()->getItem(3)->getTitleText(), "COMING SOON");
    EXPECT_TRUE(shop()->getCharacterView()->getChildByTag(CharacterView::COMING_SOON)->isVisible());
    EXPECT_FALSE(shop()->getBottomMenu()->isVisible());
    shots::shoot(shotDir(), "shop_coming_soon");
    key(engine::KeyCode::Right); // the last page stays
    EXPECT_EQ(shop()->getNavigator()->getPageView()->getCurrentPageIndex(), 3);

    // Escape is the back key: BACK closes the shop.
    key(engine::KeyCode::Back);
    play(0.5f);
    EXPECT_EQ(shop(), nullptr);
}

TEST_F(ShopFlow, ASelectionIsLoggedOnlyWhenItChangesAndBecomesTheFighter) {
    launchHosted();
    CharacterManager* characters = CharacterManager::getInstance();
    ASSERT_EQ(characters->getSelectedCharacter().charId, "kenta");
    ASSERT_NE(openShop(), nullptr);
    key(engine::KeyCode::Left);
    ASSERT_EQ(shownId(), "kenta");
    key(engine::KeyCode::Enter); // the selected one again: nothing logged, the shop closes
    play(0.5f);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(eventCount("character_select"), 0);

    ASSERT_NE(openShop(), nullptr);
    key(engine::KeyCode::Left);
    pressButton(ShopPopup::RIGHT);
    ASSERT_EQ(shownId(), "mei");
    pressButton(ShopPopup::SELECT);
    play(0.5f);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(eventCount("character_select"), 1);
    EXPECT_EQ(characters->getSelectedCharacter().charId, "mei");
    EXPECT_EQ(view()->getMan()->getCharacter().charId, "mei");
}

TEST_F(ShopFlow, AWatchedVideoCountsTowardsAViewAdsCharacterAndPresentsIt) {
    launchHosted();
    CharacterManager* characters = CharacterManager::getInstance();
    const Character oni = characters->getCharacter("oni");
    ASSERT_EQ(oni.unlockType, PackageDB::VIEW_ADS);
    characters->submit(PackageDB::VIEW_ADS, oni.unlockAmount - 1, "oni"); // one video to go

    ASSERT_NE(openShop(), nullptr);
    key(engine::KeyCode::Right);
    pressButton(ShopPopup::LEFT);
    ASSERT_EQ(shownId(), "oni");
    // Until a video is loaded the greyed picture stands in for the button.
    EXPECT_FALSE(shop()->getBottomButton(ShopPopup::SELECT)->isVisible());
    EXPECT_TRUE(shop()->getBottomButton(ShopPopup::PLAY_MOVIE_DISABLED)->isVisible() ||
                zanfir::AdsHelper::isRewardedVideoLoaded());
    ASSERT_TRUE(playUntil([] { return shop()->getBottomButton(ShopPopup::PLAY_MOVIE)->isVisible(); }, 13.f));
    EXPECT_FALSE(shop()->getBottomButton(ShopPopup::PLAY_MOVIE_DISABLED)->isVisible());

    pressButton(ShopPopup::PLAY_MOVIE);
    EXPECT_EQ(eventCount("character_view_ads_click"), 1);
    ASSERT_TRUE(playUntil([] { return card() != nullptr; }, 2.f));
    ASSERT_TRUE(playUntil([] { return card()->isCountdownOver(); }, host::AdCard::kVideoSeconds + 1.f));
    card()->close();
    ASSERT_TRUE(playUntil([] { return PopupManager::exists(PopupType::GET_CHARACTER); }, 2.f));
    EXPECT_TRUE(characters->isCharacterUnlocked("oni"));
    EXPECT_TRUE(shop()->getBottomButton(ShopPopup::SELECT)->isVisible());
    play(1.f);
    auto* get = frontGetCharacter();
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->getCharacter().charId, "oni");
    shots::shoot(shotDir(), "get_character");
    press(get->getOkButton());
    play(1.f);
    EXPECT_FALSE(PopupManager::exists(PopupType::GET_CHARACTER));
    EXPECT_NE(shop(), nullptr);
}

TEST_F(ShopFlow, TwoCharactersUnlockedAtOnceArePresentedOneAfterTheOther) {
    launchHosted();
    ASSERT_NE(openShop(), nullptr);
    CharacterManager* characters = CharacterManager::getInstance();
    characters->onCharacterUnlocked({characters->getCharacter("jin"), characters->getCharacter("rosa")});
    play(1.f);
    std::vector<std::string> shown;
    for (int i = 0; i < 3 && PopupManager::exists(PopupType::GET_CHARACTER); ++i) {
        auto* front = frontGetCharacter();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(PopupManager::getPopupCount(PopupType::GET_CHARACTER), 2 - i);
        shown.push_back(front->getCharacter().charId);
        press(front->getOkButton());
        play(0.5f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"jin", "rosa"}));
}

} // namespace
