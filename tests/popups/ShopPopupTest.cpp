// The shop on small catalogues of its own: a catalogue of one package (the pager's second page
// does not exist), a package index outside the catalogue, a view-ads character without a video.

#include "support/PopupWorldTest.h"

#include "engine/base/Log.h"
#include "player/CharacterManager.h"
#include "player/PlayerTestSupport.h"
#include "popups/ShopPopup.h"

#include <gtest/gtest.h>

using engine::RefPtr;

namespace {

const char* const kOnePackage = R"({"package_order": ["dojo"], "packages": [
  {"pack_id": "dojo", "name": "SOLO", "characters": [
    {"char_id": "kenta", "name": "A", "unlock_type": 0, "unlock_amount": 0, "unlock_desc": "FREE",
     "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
    {"char_id": "goro", "name": "B", "unlock_type": 7, "unlock_amount": 2, "unlock_desc": "WATCH 2 VIDEOS",
     "fever_gage_pos_x": 0, "fever_gage_pos_y": 0}]}]})";

class ShopPopupTest : public popup_test::PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        player_test::registerTestCipher();
        startPopupScene();
        CharacterManager* characters = CharacterManager::getInstance();
        characters->setAssetKey(player_test::kAssetKey);
        ASSERT_TRUE(characters->init(kOnePackage));
    }
    ShopPopup* openShop() {
        RefPtr<ShopPopup> shop = ShopPopup::create();
        m_scene->addChild(shop, PopupManager::kPopupZOrder);
        shop->runEnterAction(nullptr);
        stepSeconds(ShopPopup::SLIDE_IN_DURATION + 0.1f);
        return shop.get();
    }
};

TEST_F(ShopPopupTest, ACatalogueOfOnePackageOpensOnItWithOneLogLine) {
    engine::LogCapture log;
    ShopPopup* shop = openShop();
    EXPECT_EQ(shop->getNavigator()->getPackageIndex(), 0);
    EXPECT_EQ(shop->getPackage().packId, "dojo");
    EXPECT_EQ(shop->getCharacterView()->getCharacter().charId, "kenta");
    EXPECT_TRUE(shop->getBottomButton(ShopPopup::SELECT)->isVisible());
    EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());

    // Without a video the greyed picture stands in for the button, and stays after the checks.
    shop->setCharacter(1);
    stepSeconds(1.5f);
    EXPECT_FALSE(shop->getBottomButton(ShopPopup::SELECT)->isVisible());
    EXPECT_FALSE(shop->getBottomButton(ShopPopup::PLAY_MOVIE)->isVisible());
    EXPECT_TRUE(shop->getBottomButton(ShopPopup::PLAY_MOVIE_DISABLED)->isVisible());
    shop->showAd(); // nothing loaded: nothing happens
    EXPECT_FALSE(PopupManager::exists(PopupType::LOADING_BAR));
}

TEST_F(ShopPopupTest, APackageIndexOutsideTheCatalogueGivesTheFirstPackage) {
    CharacterManager* characters = CharacterManager::getInstance();
    for (int index : {-1, 1, 7}) {
        engine::LogCapture log;
        EXPECT_EQ(characters->getPackage(index).packId, "dojo") << index;
        EXPECT_EQ(log.lines().size(), 1u) << index;
    }
}

} // namespace
