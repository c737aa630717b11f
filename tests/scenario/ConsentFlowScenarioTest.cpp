// The first launch's consent dialog as the hosted game brings it over the title.

#include "HostedFlowSupport.h"
#include "support/FileCallCounter.h"

#include "engine/render/GlyphCache.h"
#include "framework/ZFDirector.h"

#include <filesystem>
#include <string>

using namespace flow;

namespace {

// The splash readies the dialog's text, the title's arrival makes its one durable write, and
// the dialog comes with the next picture, before its input: that picture's updates write
// nothing and rasterise no glyph, and no touch reaches the title in between. A window that
// has fallen behind runs two updates before a picture; the second is no picture of its own.
TEST_F(HostedFlow, TheConsentDialogComesReadyWithThePictureAfterTheTitlesWrite) {
    for (const int updatesPerPicture : {1, 2}) {
        SCOPED_TRACE(updatesPerPicture);
        ASSERT_TRUE(host::DesktopHost::start(host::DesktopHostOptions{host::AdNetworkMode::Normal, false}));
        tuk_test::FileCallCounter counter;
        const auto renames = [&counter] { return counter.count("rename"); };
        launch();
        const host::ConsentService* consent = host::DesktopHost::getConsentService();
        engine::Director* director = engine::Director::getInstance();
        bool wroteBefore = false;
        for (int picture = 0; picture < framesFor(10.f) && !consent->getDialog(); ++picture) {
            const auto writes = renames();
            const std::size_t glyphs = engine::GlyphCache::getInstance()->getGlyphCount();
            const bool locked = zanfir::ZFDirector::getInstance()->isScreenTouchLocked();
            for (int i = 0; i < updatesPerPicture; ++i) {
                host::DesktopHost::getWorker()->waitUntilIdle();
                director->update(1.f / 60.f);
            }
            director->render();
            if (!consent->getDialog()) {
                wroteBefore = renames() > writes && kind() == SceneType::MAIN;
                continue;
            }
            EXPECT_TRUE(wroteBefore) << "the title's write came with the picture before";
            EXPECT_EQ(renames(), writes) << "the dialog's picture writes nothing";
            EXPECT_EQ(engine::GlyphCache::getInstance()->getGlyphCount(), glyphs) << "its text was ready";
            EXPECT_TRUE(locked) << "touches were locked until the dialog was up";
            EXPECT_FALSE(zanfir::ZFDirector::getInstance()->isScreenTouchLocked());
        }
        ASSERT_NE(consent->getDialog(), nullptr);
        EXPECT_EQ(kind(), SceneType::MAIN);
        // Quit, and forget what the launch stored: the next one is a first launch again.
        const std::string data = engine::FileUtils::getInstance()->getWritablePath();
        host::DesktopHost::stop();
        m_app.reset();
        std::filesystem::remove_all(data);
    }
}

} // namespace
