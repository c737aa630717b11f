#pragma once
// Shared fixture of the framework tests: a fresh data folder for the stored settings, a clock
// fixed at a known local time (UTC+9 unless a test changes it), and every singleton the
// framework touches destroyed afterwards.

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FixedClockSource.h"
#include "engine/platform/Settings.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFDirector.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace tuk_test {

class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tuk-framework-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = std::string(pattern) + "/";
        engine::FileUtils::getInstance()->setWritablePath(m_dir);
        m_clock->setLocalTime(2024, 3, 5, 14, 7, 9);
    }
    void TearDown() override {
        zanfir::ZFDirector::end();
        engine::AudioEngine::destroyInstance();
        engine::Director::destroyInstance();
        engine::Settings::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::Device::setBackend(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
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
    std::string m_dir;
    std::shared_ptr<engine::FixedClockSource> m_clock =
        std::make_shared<engine::FixedClockSource>(0, 9 * 3600);
    engine::Clock::ScopedSource m_clockScope{m_clock};
};

} // namespace tuk_test
