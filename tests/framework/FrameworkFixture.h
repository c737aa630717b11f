#pragma once
// Shared fixture of the framework tests: a fresh data folder for the stored settings, a clock
// fixed at a known local time (UTC+9 unless a test changes it), and every singleton ended
// afterwards (support/).

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FixedClockSource.h"
#include "engine/platform/Settings.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFDirector.h"

#include "support/SingletonTeardown.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tuk_test {

class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_data = std::make_unique<TempDataDir>("tuk-framework");
        m_dir = m_data->path() + "/";
        engine::FileUtils::getInstance()->setWritablePath(m_dir);
        m_clock->setLocalTime(2024, 3, 5, 14, 7, 9);
    }
    void TearDown() override {
        endFrameworkSingletons();
        m_data.reset();
    }

    // The process starting again: singletons gone, the stored settings read back from disk.
    static void restartProcess() {
        zanfir::ZFDirector::end();
        engine::AudioEngine::destroyInstance();
        engine::Director::destroyInstance();
        engine::Settings::destroyInstance();
    }

    static void stepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->stepFrame();
        }
    }

    const std::string& dataDir() const { return m_dir; }
    engine::FixedClockSource& clock() { return *m_clock; }

private:
    std::unique_ptr<TempDataDir> m_data;
    std::string m_dir;
    std::shared_ptr<engine::FixedClockSource> m_clock =
        std::make_shared<engine::FixedClockSource>(0, 9 * 3600);
    engine::Clock::ScopedSource m_clockScope{m_clock};
};

} // namespace tuk_test
