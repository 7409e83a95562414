#include "graphics/ChoiceLists.h"

#include <algorithm>

#include "kit/Kit.h"

namespace {
constexpr int kShownLines = 5;
}  // namespace

UIW_COMBO_BOX* MakeChoiceList(int left, int top, int width, const std::vector<std::string>& texts,
                              int selected, const USER_FUNCTION& userFunction) {
    const int count = static_cast<int>(texts.size());
    auto* combo = new UIW_COMBO_BOX(left, top, width, std::min(count, kShownLines) + 1);
    if (count > kShownLines)
        combo->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    for (int i = 0; i < count; ++i)
        combo->Add(new UIW_BUTTON(0, 0, width, texts[static_cast<std::size_t>(i)], BTF_NO_3D,
                                  WOF_NO_FLAGS, static_cast<EVENT_TYPE>(i), "", userFunction));
    combo->SetCurrentIndex(selected);
    return combo;
}
