/*
 * Checks that the scene type kept behind SceneManager's static calls starts at NONE, follows each
 * set, and makes isGameScene true for GAME alone. The fixture destroys the instance after each
 * test, so a type set in one can't leak into the next.
 */
#include "app/SceneManager.h"

#include <gtest/gtest.h>

namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    void TearDown() override { SceneManager::destroyInstance(); }
};

TEST_F(SceneManagerTest, OnlyTheGameSceneIsTheGameScene) {
    EXPECT_EQ(SceneManager::getSceneType(), SceneType::NONE);
    EXPECT_FALSE(SceneManager::isGameScene());
    EXPECT_EQ(SceneManager::getGameView(), nullptr);

    const std::pair<SceneType, int> cases[] = {
        {SceneType::SPLASH, 1}, {SceneType::MAIN, 2}, {SceneType::GAME, 3}, {SceneType::NONE, 0}};
    for (const auto& [type, value] : cases) {
        SceneManager::setSceneType(type);
        EXPECT_EQ(SceneManager::getSceneType(), type);
        // The numeric values are pinned too, so reordering the enumerators fails here.
        EXPECT_EQ(static_cast<int>(SceneManager::getSceneType()), value);
        EXPECT_EQ(SceneManager::isGameScene(), type == SceneType::GAME) << value;
    }
}

TEST_F(SceneManagerTest, ANewInstanceStartsWithNoScene) {
    SceneManager::setSceneType(SceneType::GAME);
    SceneManager::destroyInstance();
    EXPECT_EQ(SceneManager::getSceneType(), SceneType::NONE);
    EXPECT_FALSE(SceneManager::isGameScene());
}

} // namespace
