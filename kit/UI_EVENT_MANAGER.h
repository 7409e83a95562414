#pragma once

#include "kit/UI_EVENT.h"

#include <deque>
#include <memory>
#include <vector>

class UI_DEVICE;

/// Where Put places an event.
enum UI_QUEUE_PLACE : int {
    /// At the tail: taken after everything already queued.
    Q_TAIL = 0,
    /// At the head: taken next.
    Q_HEAD = 1,
};

/// How Get behaves on an empty queue.
enum UI_GET_MODE : int {
    /// Wait, pumping the platform and the devices, until an event arrives.
    Q_WAIT = 0,
    /// Pump once and answer at once.
    Q_NO_WAIT = 1,
};

/// The kit's one event queue and its devices.
class UI_EVENT_MANAGER {
  public:
    UI_EVENT_MANAGER();
    ~UI_EVENT_MANAGER();
    UI_EVENT_MANAGER(const UI_EVENT_MANAGER&) = delete;
    UI_EVENT_MANAGER& operator=(const UI_EVENT_MANAGER&) = delete;

    /// Puts a copy of the event at the tail or the head of the queue.
    void Put(const UI_EVENT& event, UI_QUEUE_PLACE place = Q_TAIL);
    /// Takes the next event into event; with Q_WAIT waits (pumping the platform and polling the
    /// devices). Answers 0, or -1 when Q_NO_WAIT finds nothing.
    int Get(UI_EVENT& event, UI_GET_MODE mode = Q_WAIT);
    /// Handles the platform's pending messages and polls the devices once, without taking an event.
    void Pump();
    /// Waits until the platform has news or a device is due, at most maxMilliseconds.
    void Wait(int maxMilliseconds = 200);
    /// Number of queued events.
    int Count() const { return static_cast<int>(queue_.size()); }
    /// The queued events, head first (for tests).
    const std::deque<UI_EVENT>& Queue() const { return queue_; }
    /// Drops every queued event.
    void Clear() { queue_.clear(); }

    /// Adds a device; the event manager owns it from now on.
    void Add(UI_DEVICE* device);
    /// Removes a device without deleting it; ownership goes back to the caller.
    void Subtract(UI_DEVICE* device);
    /// Sets the state of every device of a type (E_POINTER_DEVICE with ZEV_POINTER_WAIT /
    /// ZEV_POINTER_NORMAL).
    void DeviceState(int deviceType, EVENT_TYPE state);
    /// The state last set for a device type (ZEV_POINTER_NORMAL for the pointer at first), 0 when
    /// unknown.
    EVENT_TYPE DeviceState(int deviceType) const;

  private:
    std::deque<UI_EVENT> queue_;
    std::vector<std::unique_ptr<UI_DEVICE>> devices_;
    EVENT_TYPE pointerState_;
};
