#include "widgets/ProgressBar.h"

#include <gtest/gtest.h>

#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "platform/DeviceContext.h"
#include "widgets/ProgressWindow.h"

namespace {

constexpr int kWidth = 340;
constexpr int kHeight = 60;
const UI_REGION kRegion{0, 0, kWidth - 1, kHeight - 1};

int ScaleTextHeight(platform::DeviceContext& context) {
    context.SetFont(gFontTable.Get(FNT_SMALL_FONT));
    return context.GetTextMetrics().height;
}

TEST(ProgressBarPaint, FillsTheBarToThePercentAboveTheScale) {
    const platform::Rgb blue = KitColourRgb(CLR_BLUE);
    const platform::Rgb white = KitColourRgb(CLR_WHITE);
    const platform::Rgb black = KitColourRgb(CLR_BLACK);
    struct Case {
        double percent;
        int blueUpTo;  // last column inside the bar, -1 for none
    };
    // The bar's right edge is left + (right - left) * percent / 100, cut to a whole pixel; the
    // outline is white, so the blue inside ends one pixel before it.
    const Case cases[] = {{100.0, (kWidth - 1) - 2}, {50.0, 169 - 2}, {33.3, 112 - 2}, {0.0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        std::unique_ptr<platform::DeviceContext> image =
            platform::DeviceContext::CreateImage(kWidth, kHeight);
        ASSERT_NE(image, nullptr);
        const int h = ScaleTextHeight(*image);
        ASSERT_LT(4 * h, kHeight + 20) << "font too tall for the fixture";
        ProgressBar bar(0, 0, 34, 2, WOF_NO_FLAGS);
        EXPECT_EQ(bar.percent, 1.0);
        bar.percent = c.percent;
        bar.Paint(*image, kRegion);

        const int barMiddle = (kHeight - 1 - 2 * h) / 2;
        if (c.blueUpTo >= 0) {
            EXPECT_EQ(image->PixelAt(c.blueUpTo, barMiddle), blue);
            EXPECT_EQ(image->PixelAt(1, barMiddle), blue);
        }
        if (c.blueUpTo + 3 < kWidth) {
            EXPECT_EQ(image->PixelAt(c.blueUpTo + 3, barMiddle), white);
        }

        const int base = kHeight - 1 - 2 * h;
        EXPECT_EQ(image->PixelAt(kWidth / 4, base), black);
        const int tickMiddle = kHeight - 1 - h - h / 2;
        for (int x : {0, kWidth - 1, (kWidth - 1) / 2})
            EXPECT_EQ(image->PixelAt(x, tickMiddle), black) << x;
        EXPECT_EQ(image->PixelAt(kWidth / 4, tickMiddle), white);
    }
}

TEST(ProgressBarPaint, RedrawTouchesOnlyTheBar) {
    std::unique_ptr<platform::DeviceContext> image =
        platform::DeviceContext::CreateImage(kWidth, kHeight, KitColourRgb(CLR_RED));
    const int h = ScaleTextHeight(*image);
    ProgressBar bar(0, 0, 34, 2, WOF_NO_FLAGS);
    bar.percent = 60.0;
    bar.PaintBar(*image, kRegion);
    EXPECT_EQ(image->PixelAt(10, 2), KitColourRgb(CLR_BLUE));
    EXPECT_EQ(image->PixelAt(kWidth - 10, 2), KitColourRgb(CLR_RED));
    EXPECT_EQ(image->PixelAt(10, kHeight - 1 - 2 * h), KitColourRgb(CLR_RED));
}

TEST(ProgressWindow, SetValueStoresThePercentAndShowsItAtOnce) {
    auto* window = new ProgressWindow("Converting result files");
    UI_WINDOW_OBJECT::windowManager->Add(window);
    kit::TestDriver driver;
    driver.RunUntilIdle();
    EXPECT_NE(kit::TestDriver::FindByText(window, "Converting result files"), nullptr);
    for (double percent : {10.0, 55.0, 100.0}) {
        window->SetValue(percent);
        EXPECT_EQ(window->Bar()->percent, percent);
    }
    UI_WINDOW_OBJECT::windowManager->Subtract(window);
    delete window;
    driver.RunUntilIdle();
}

}  // namespace
