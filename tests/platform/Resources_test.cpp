#include "platform/Resources.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceStrings, HoldTheFileDialogFilters) {
    EXPECT_EQ(platform::LoadResourceString(13398), "TAVRIX Files (*.TVF)|*.tvf|");
    EXPECT_EQ(platform::LoadResourceString(13399), "Text Files (*.TXT)|*.txt|");
    EXPECT_EQ(platform::LoadResourceString(13401),
              "1-2-3 Files (*.WKS)|*.wks|Text Files (*.TXT)|*.txt|");
    EXPECT_EQ(platform::LoadResourceString(13400), "");
}

}  // namespace
