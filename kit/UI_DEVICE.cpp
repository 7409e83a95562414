#include "kit/UI_DEVICE.h"

EVENT_TYPE UI_DEVICE::Event(const UI_EVENT& event) {
    state = event.type;
    return state;
}
