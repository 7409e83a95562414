#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/MessageBox.h"
#include "vgl/Device.h"
#include "vgl/RecordingDevice.h"

namespace vgl_test {

/// Exactly 40 pixels per cm: driver 3 on an image of 401 x 401 pixels with a page of 10 x 10 cm.
constexpr int kImageSize = 401;
constexpr double kImagePage = 10;
constexpr double kPixelsPerCm = 40;

/// Pixel column of page x and row of page y on the 40-per-cm image.
inline int Column(double x) {
    return vgl_round(x * kPixelsPerCm);
}
inline int Row(double y) {
    return (kImageSize - 1) - vgl_round(y * kPixelsPerCm);
}

/// An image opened as device 3 at 40 pixels per cm; pixels are read after Close, because
/// reading restarts the context's painter.
class ImageDevice {
  public:
    explicit ImageDevice(int size = kImageSize, double page = kImagePage)
        : context_(platform::DeviceContext::CreateImage(size, size)) {
        vgl_device_params params;
        params.context = context_.get();
        params.width = size;
        params.height = size;
        params.pageWidth = page;
        params.pageHeight = page;
        vgl_open_device(3, &params, &status_);
    }
    ~ImageDevice() { Close(); }

    int Status() const { return status_; }
    void Close() {
        if (vgl_current_device() == 3) vgl_close_device();
    }
    platform::Rgb At(int x, int y) const { return context_->PixelAt(x, y); }
    bool Inked(int x, int y) const { return !(At(x, y) == platform::Rgb{255, 255, 255}); }
    platform::DeviceContext& Context() { return *context_; }

  private:
    std::unique_ptr<platform::DeviceContext> context_;
    int status_ = -99;
};

/// Collects message boxes for the lifetime of the object.
class MessageBoxes {
  public:
    MessageBoxes() {
        platform::SetMessageBoxHook([this](const std::string& text, const std::string& caption) {
            texts.push_back(text);
            captions.push_back(caption);
        });
    }
    ~MessageBoxes() { platform::SetMessageBoxHook(nullptr); }
    std::vector<std::string> texts;
    std::vector<std::string> captions;
};

/// Makes sure no device is left open by an earlier test.
inline void CloseAnyDevice() {
    vgl_close_device();
}

/// Tests that draw on a recording device of the given page (cm), 40 units per cm and colours.
class RecordingTest : public ::testing::Test {
  protected:
    explicit RecordingTest(double pageWidth, double pageHeight, int highestColour = 7)
        : recorder(pageWidth, pageHeight, kPixelsPerCm, highestColour) {}
    void SetUp() override {
        CloseAnyDevice();
        ASSERT_EQ(recorder.Open(), 0);
    }
    vgl::RecordingDevice recorder;
};

}  // namespace vgl_test
