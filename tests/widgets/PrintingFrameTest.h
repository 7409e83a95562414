#pragma once

#include <gtest/gtest.h>

#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "platform/PrintDialog.h"
#include "tests/support/ScratchDirectory.h"

/// A test that prints from under a main window, as the system's windows do: the frame is on the
/// window manager while the test runs, and the print dialog's stand-in is reset after it.
class PrintingFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frame_ = new UIW_WINDOW(0, 0, 60, 20);
        frame_->Add(new UIW_TITLE("Main"));
        UI_WINDOW_OBJECT::windowManager->Add(frame_);
        UI_WINDOW_OBJECT::windowManager->SetMainWindow(frame_);
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        platform::SetPrintDialogOverride(platform::PrintDialogOverride::None);
        UI_WINDOW_OBJECT::windowManager->SetMainWindow(nullptr);
        UI_WINDOW_OBJECT::windowManager->Subtract(frame_);
        delete frame_;
        driver_.RunUntilIdle();
    }

    kit::TestDriver driver_;
    tavrix_test::ScratchDirectory dir_;
    UIW_WINDOW* frame_ = nullptr;
};
