#include "widgets/ColorPanel.h"

#include <gtest/gtest.h>

#include "kit/Kit.h"
#include "platform/DeviceContext.h"

namespace {

TEST(ColorPanelPaint, FillsWithTheFillColourInsideTheOutline) {
    struct Case {
        int fill;
        int outline;
        int border;
    };
    const Case cases[] = {
        {CLR_LIGHTGRAY, CLR_BLACK, 3}, {CLR_WHITE, CLR_BLACK, 1}, {CLR_BLUE, CLR_BLUE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.border);
        std::unique_ptr<platform::DeviceContext> image =
            platform::DeviceContext::CreateImage(60, 30, KitColourRgb(CLR_RED));
        ColorPanel panel(0, 0, 100, 20, c.fill, c.outline, c.border);
        EXPECT_EQ(panel.Palette()->background, c.fill);
        EXPECT_EQ(panel.Palette()->foreground, c.outline);
        panel.Paint(*image, UI_REGION{0, 0, 59, 29});
        EXPECT_EQ(image->PixelAt(30, 15), KitColourRgb(c.fill));
        EXPECT_EQ(image->PixelAt(0, 15), KitColourRgb(c.outline));
        EXPECT_EQ(image->PixelAt(30, 0), KitColourRgb(c.outline));
        EXPECT_EQ(image->PixelAt(59, 29), KitColourRgb(c.outline));
    }
}

}  // namespace
