/*
 * Checks what closes the review popup: the go button, through its listener, and the back key, but
 * not a tap outside. Two popups are opened one after the other, because the first is gone once its
 * button has been used.
 */
#include "support/PopupWorldTest.h"

#include "popups/ReviewPopup.h"

#include <gtest/gtest.h>

using engine::RefPtr;
using engine::Vec2;

namespace {

using ReviewPopupTest = popup_test::PopupWorldTest;

TEST_F(ReviewPopupTest, OnlyTheGoButtonOrTheBackKeyCloseIt) {
    startPopupScene();
    RefPtr<ReviewPopup> review = ReviewPopup::create();
    int goes = 0;
    // The button only calls the listener, so the closing has to be done here.
    review->setOnGoListener([&] {
        ++goes;
        review->dismissWithAction(nullptr);
    });
    m_scene->addChild(review, ReviewPopup::kZOrder);
    EXPECT_EQ(review->getPanel()->getPosition(), Vec2(360.f, 672.f));
    stepSeconds(0.25f);

    tap(Vec2(20.f, 20.f)); // outside the panel: nothing
    stepSeconds(0.3f);
    EXPECT_EQ(PopupManager::getPopupCount(), 1);
    EXPECT_FALSE(review->isRunningExitAction());

    tap(review->getGoButton()->convertToWorldSpaceAR(Vec2()));
    EXPECT_EQ(goes, 1);
    stepSeconds(0.25f);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);

    RefPtr<ReviewPopup> second = ReviewPopup::create();
    // Has no listener, so the back key must close it by itself.
    m_scene->addChild(second, ReviewPopup::kZOrder);
    stepSeconds(0.25f);
    pressBackKey();
    stepSeconds(0.25f);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    // The listener refers to goes and review by reference, so it is cleared while both still
    // exist.
    review->setOnGoListener(nullptr);
}

} // namespace
