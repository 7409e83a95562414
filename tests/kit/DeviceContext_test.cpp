#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ScratchDirectory.h"

namespace {

using platform::DeviceContext;
using platform::Rgb;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 170};
constexpr Rgb kRed{170, 0, 0};

TEST(DeviceContext, ImageContextsRefuseEmptySizes) {
    EXPECT_EQ(DeviceContext::CreateImage(0, 10), nullptr);
    EXPECT_EQ(DeviceContext::CreateImage(10, -1), nullptr);
    EXPECT_EQ(DeviceContext::ForPaintDevice(nullptr), nullptr);
    EXPECT_EQ(DeviceContext::ForPainter(nullptr), nullptr);
}

TEST(DeviceContext, ReportsItsSizeAsDeviceCaps) {
    auto dc = DeviceContext::CreateImage(120, 80);
    EXPECT_EQ(dc->GetDeviceCaps(platform::HORZRES), 120);
    EXPECT_EQ(dc->GetDeviceCaps(platform::VERTRES), 80);
    EXPECT_GT(dc->GetDeviceCaps(platform::LOGPIXELSX), 0);
    EXPECT_GT(dc->GetDeviceCaps(platform::HORZSIZE), 0);
    EXPECT_FALSE(dc->IsMonochrome());
    EXPECT_EQ(dc->GetDeviceCaps(12345), 0);
}

TEST(DeviceContext, RectanglesFillInsideAndOutlineOnTheEdge) {
    auto dc = DeviceContext::CreateImage(40, 40, kWhite);
    dc->SetPen(kBlack, 1);
    dc->SetBrush(kBlue);
    dc->Rectangle(10, 10, 20, 20);
    EXPECT_EQ(dc->PixelAt(10, 10), kBlack);
    EXPECT_EQ(dc->PixelAt(19, 19), kBlack);
    EXPECT_EQ(dc->PixelAt(15, 15), kBlue);
    EXPECT_EQ(dc->PixelAt(20, 20), kWhite) << "right and bottom edges are exclusive";
    dc->FillRect(0, 0, 5, 5, kRed);
    EXPECT_EQ(dc->PixelAt(4, 4), kRed);
    EXPECT_EQ(dc->PixelAt(5, 5), kWhite);
}

TEST(DeviceContext, LinesPolygonsAndClipping) {
    auto dc = DeviceContext::CreateImage(40, 40, kWhite);
    dc->SetPen(kRed, 1);
    dc->Line(0, 5, 30, 5);
    EXPECT_EQ(dc->PixelAt(15, 5), kRed);
    dc->SetBrush(kBlue);
    dc->SetNullPen();
    dc->Polygon({{0, 10}, {20, 10}, {20, 30}, {0, 30}});
    EXPECT_EQ(dc->PixelAt(10, 20), kBlue);
    dc->SetClipRect(30, 30, 40, 40);
    dc->FillRect(0, 0, 40, 40, kBlack);
    EXPECT_EQ(dc->PixelAt(10, 20), kBlue);
    EXPECT_EQ(dc->PixelAt(35, 35), kBlack);
    dc->ClearClip();
}

TEST(DeviceContext, TextIsPlacedByTheTopLeftOfItsCell) {
    auto dc = DeviceContext::CreateImage(100, 40, kWhite);
    platform::FontSpec fixed;
    fixed.fixedPitch = true;
    fixed.height = 12;
    dc->SetFont(fixed);
    dc->SetTextColor(kBlack);
    dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
    platform::Size one = dc->GetTextExtent("1");
    platform::Size three = dc->GetTextExtent("123");
    EXPECT_EQ(three.width, 3 * one.width) << "a fixed-pitch font";
    EXPECT_GT(dc->GetTextMetrics().height, 0);
    dc->TextOut(10, 20, "EEE");
    bool inked = false, above = false;
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 40; ++y) {
            if (dc->PixelAt(x, y) != kWhite) (y >= 20 ? inked : above) = true;
        }
    }
    EXPECT_TRUE(inked);
    EXPECT_FALSE(above);
}

TEST(DeviceContext, SavesAnImageAsPng) {
    auto dc = DeviceContext::CreateImage(8, 8, kBlue);
    const tavrix_test::ScratchDirectory scratch("kit_dc");
    const std::string png = scratch.File("image.png");
    ASSERT_TRUE(dc->SavePng(png));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    dc->FillRect(0, 0, 1, 1, kRed);
    EXPECT_EQ(dc->PixelAt(0, 0), kRed) << "drawing goes on after saving";
    EXPECT_FALSE(dc->SavePng("/no/such/dir/x.png"));
}

}  // namespace
