#pragma once

#include "kit/EventCodes.h"
#include "kit/UI_EVENT.h"

class UI_EVENT_MANAGER;

/// An input device polled by the event manager while it waits.
class UI_DEVICE {
  public:
    /// A device of a type (E_TIMER_DEVICE ...) in a state (ZEV_DEVICE_ON / ZEV_DEVICE_OFF).
    UI_DEVICE(int deviceType, EVENT_TYPE initialState) : type(deviceType), state(initialState) {}
    virtual ~UI_DEVICE() = default;
    /// Handles a state change (ZEV_DEVICE_ON, ZEV_DEVICE_OFF ...); answers the new state.
    virtual EVENT_TYPE Event(const UI_EVENT& event);
    /// Polled by the event manager; may put events into its queue.
    virtual void Poll(UI_EVENT_MANAGER& eventManager) = 0;
    /// Milliseconds until the device next needs a poll, or -1 when it needs none.
    virtual int MillisecondsToNextPoll() const { return -1; }

    /// Device type.
    int type;
    /// Current state.
    EVENT_TYPE state;
};
