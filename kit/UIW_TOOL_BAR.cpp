/*
 * Builds a tool bar window that always carries WOF_SUPPORT_OBJECT, whatever object flags are
 * passed.
 */
#include "kit/UIW_TOOL_BAR.h"

UIW_TOOL_BAR::UIW_TOOL_BAR(int left, int top, int width, int height, int flags, int objectFlags,
                           int advancedFlags)
    : UIW_WINDOW(left, top, width, height, objectFlags | WOF_SUPPORT_OBJECT, advancedFlags),
      wnFlags(flags) {}
