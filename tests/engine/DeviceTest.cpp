/*
 * Exercises the static Device calls against an exchangeable backend, where a recorder notes
 * vibrations and opened URLs so the tests can read back what got through. The installed backend is
 * shared state, so the fixture resets it with setBackend(nullptr) after each test.
 */
#include "engine/platform/Device.h"
#include "engine/base/Log.h"
#include "engine/platform/RecordingDeviceBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using engine::Device;
using engine::PlatformKind;
using engine::RecordingDeviceBackend;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override { Device::setBackend(nullptr); }
};

} // namespace

TEST_F(DeviceTest, TheDefaultBackendRecordsTheCalls) {
    Device::setBackend(nullptr);
    RecordingDeviceBackend* recorder = Device::getRecorder();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(Device::getPlatformKind(), PlatformKind::LinuxDesktop);

    Device::vibrate(0.1f);
    Device::vibrate(0.25f);
    EXPECT_TRUE(Device::openURL("https://play.example/store?id=tuk&ref=review"));
    EXPECT_EQ(recorder->getVibrations(), (std::vector<float>{0.1f, 0.25f}));
    EXPECT_EQ(recorder->getOpenedURLs(),
              std::vector<std::string>{"https://play.example/store?id=tuk&ref=review"});

    recorder->clear();
    EXPECT_TRUE(recorder->getVibrations().empty());
    Device::setBackend(nullptr); // a fresh recorder starts empty
    EXPECT_TRUE(Device::getRecorder()->getOpenedURLs().empty());
}

TEST_F(DeviceTest, MeaninglessRequestsDoNotReachTheBackend) {
    auto recorder = std::make_shared<RecordingDeviceBackend>();
    Device::setBackend(recorder);
    engine::LogCapture log;
    // Zero, negative, NaN and infinite durations must all be dropped. NaN fails every ordered
    // comparison, so a check for `seconds <= 0` alone would let it through.
    for (float seconds : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        Device::vibrate(seconds);
    }
    EXPECT_FALSE(Device::openURL(""));
    EXPECT_TRUE(recorder->getVibrations().empty());
    EXPECT_TRUE(recorder->getOpenedURLs().empty());
    // Four bad durations and an empty URL leave one logged problem between them, so not every
    // dropped request is reported.
    EXPECT_EQ(log.problemCount(), 1u);
}

TEST_F(DeviceTest, AnInstalledBackendAnswers) {
    auto pad = std::make_shared<RecordingDeviceBackend>(PlatformKind::IPad);
    pad->setOpenURLResult(false);
    Device::setBackend(pad);
    EXPECT_EQ(static_cast<int>(Device::getPlatformKind()), 5); // the raw code callers compare
    // The backend's refusal reaches the caller, yet the attempt is still recorded.
    EXPECT_FALSE(Device::openURL("https://nowhere.example"));
    EXPECT_EQ(pad->getOpenedURLs().size(), 1u);
    EXPECT_EQ(&Device::getBackend(), pad.get());

    struct Silent : engine::DeviceBackend {
        void vibrate(float) override {}
        bool openURL(const std::string&) override { return false; }
        PlatformKind getPlatformKind() const override { return PlatformKind::Android; }
    };
    Device::setBackend(std::make_shared<Silent>());
    // With a backend that is not a recorder installed, getRecorder returns null, so callers must
    // check it before use.
    EXPECT_EQ(Device::getRecorder(), nullptr);
    EXPECT_EQ(static_cast<int>(Device::getPlatformKind()), 3); // the raw code callers compare
}
