/*
 * Sets a control's selectability and, when dims is set, switches it between the normal and dimmed
 * palettes; a null object is skipped.
 */
#include "output/ControlState.h"

#include "kit/Kit.h"

void SetEnabled(UI_WINDOW_OBJECT* object, bool enabled, bool dims) {
    if (object == nullptr) return;
    object->SetSelectable(enabled);
    if (dims) object->SetPalette(enabled ? gNormalPalette : gDimmedPalette);
}
