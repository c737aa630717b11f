// The first launch's consent dialog as the hosted game brings it over the title.

#include "HostedFlowSupport.h"

#include "engine/platform/FaultyFileSystem.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/GlyphCache.h"
#include "framework/ZFDirector.h"

#include <algorithm>
#include <string>

using namespace flow;

namespace {

// The splash readies the dialog's text, the title's arrival makes its one durable write, and
// the dialog comes on the frame after, before that frame's input: its frame writes nothing and
// rasterises no glyph, and no touch reaches the title in between.
TEST_F(HostedFlow, TheConsentDialogComesReadyOnTheFrameAfterTheTitlesWrite) {
    ASSERT_TRUE(host::DesktopHost::start(host::DesktopHostOptions{host::AdNetworkMode::Normal, false}));
    struct Counter : engine::FaultyFileSystem { // counts, fails nothing
        Counter() { engine::FileSystem::install(this); }
        ~Counter() override { engine::FileSystem::install(nullptr); }
    } counter;
    const auto renames = [&counter] {
        const auto& calls = counter.getCalls();
        return std::count(calls.begin(), calls.end(), std::string("rename"));
    };
    launch();
    const host::ConsentService* consent = host::DesktopHost::getConsentService();
    bool wroteBefore = false;
    for (int frame = 0; frame < framesFor(10.f) && !consent->getDialog(); ++frame) {
        const auto writes = renames();
        const std::size_t glyphs = engine::GlyphCache::getInstance()->getGlyphCount();
        const bool locked = zanfir::ZFDirector::getInstance()->isScreenTouchLocked();
        play(1.f / 60.f);
        if (!consent->getDialog()) {
            wroteBefore = renames() > writes && kind() == SceneType::MAIN;
            continue;
        }
        EXPECT_TRUE(wroteBefore) << "the title's write came on the frame before";
        EXPECT_EQ(renames(), writes) << "the dialog's frame writes nothing";
        EXPECT_EQ(engine::GlyphCache::getInstance()->getGlyphCount(), glyphs) << "its text was ready";
        EXPECT_TRUE(locked) << "touches were locked until the dialog was up";
        EXPECT_FALSE(zanfir::ZFDirector::getInstance()->isScreenTouchLocked());
    }
    ASSERT_NE(consent->getDialog(), nullptr);
    EXPECT_EQ(kind(), SceneType::MAIN);
}

} // namespace
