#include "host/HostUi.h"

#include "HostTestSupport.h"

#include "engine/backends/sdl/SdlScreenshot.h"

namespace {

class HostUiTest : public tuk_test::HostFixture {};

// The dimmed panel over the scene, at window sizes whose scale puts the panel's edges between
// pixels: drawn around an opaque panel, the dim must give the very picture a dim over the whole
// screen under the panel gives; under a translucent panel it is one dim over everything.
TEST_F(HostUiTest, ADimmedPanelLooksAsADimUnderThePanelWouldLook) {
    struct Case {
        const char* name;
        engine::Color4B colour;
        engine::Size panel;
        int wide;
        int high;
    };
    const Case cases[] = {
        {"opaque, edges on pixels", engine::Color4B(250, 246, 236, 255), engine::Size(600.f, 560.f), 360, 640},
        {"opaque, edges between pixels", engine::Color4B(250, 246, 236, 255), engine::Size(601.f, 357.f), 333, 592},
        {"translucent", engine::Color4B(28, 34, 58, 245), engine::Size(600.f, 900.f), 333, 592},
    };
    const engine::Size design = director->getDesignSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<engine::Node> owner = engine::Node::create();
        ASSERT_NE(host::ui::addDimmedPanel(owner.get(), c.colour, c.panel), nullptr);
        director->addOverlay(owner);
        director->render();
        const std::vector<std::uint8_t> drawn =
            engine::SdlScreenshot::capture(director->getDrawList(), design, c.wide, c.high, "");
        director->removeOverlay(owner);

        director->render(); // the scene alone, then the dim over all of it and the panel
        engine::DrawList expected = director->getDrawList();
        const engine::Vec2 none[4] = {};
        const engine::Vec2 screen[4] = {{0.f, 0.f}, {design.width, 0.f}, {design.width, design.height}, {0.f, design.height}};
        expected.addQuad(nullptr, screen, none, engine::Color4B(0, 0, 0, host::ui::kDimOpacity));
        const float left = (design.width - c.panel.width) / 2, bottom = (design.height - c.panel.height) / 2;
        const engine::Vec2 panel[4] = {{left, bottom},
                                       {left + c.panel.width, bottom},
                                       {left + c.panel.width, bottom + c.panel.height},
                                       {left, bottom + c.panel.height}};
        expected.addQuad(nullptr, panel, none, c.colour);
        ASSERT_FALSE(drawn.empty());
        EXPECT_TRUE(drawn == engine::SdlScreenshot::capture(expected, design, c.wide, c.high, ""));
    }
}

} // namespace
