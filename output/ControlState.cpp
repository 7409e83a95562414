#include "output/ControlState.h"

#include "kit/Kit.h"

void SetEnabled(UI_WINDOW_OBJECT* object, bool enabled, bool dims) {
    if (object == nullptr) return;
    const bool was = (object->woFlags & WOF_NON_SELECTABLE) == 0;
    if (enabled) {
        object->woFlags &= ~WOF_NON_SELECTABLE;
    } else {
        object->woFlags |= WOF_NON_SELECTABLE;
    }
    if (dims) object->SetPalette(enabled ? gNormalPalette : gDimmedPalette);
    if (was != enabled) object->Information(INFO_CHANGED_FLAGS);
}
