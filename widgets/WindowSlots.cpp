#include "widgets/WindowSlots.h"

UIW_WINDOW* gTextWindows[kWindowSlots] = {};
UIW_WINDOW* gDataWindows[kWindowSlots + 2] = {};
UIW_WINDOW* gGraphWindows[kWindowSlots] = {};
UIW_WINDOW* gRunLogWindow = nullptr;

int FirstFreeSlot(UIW_WINDOW* const* table, int count) {
    for (int i = 0; i < count; ++i) {
        if (table[i] == nullptr) return i;
    }
    return -1;
}
