#pragma once

#include "kit/Kit.h"
#include "kit/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace kittest {

/// Every test starts and ends with an empty queue and no windows.
class KitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        events().Clear();
        windows().exitFunction = {};
    }
    void TearDown() override {
        for (UI_WINDOW_OBJECT* w : std::vector<UI_WINDOW_OBJECT*>(windows().Windows())) {
            windows().Subtract(w);
            delete w;
        }
        windows().SetMainWindow(nullptr);
        windows().exitFunction = {};
        driver.RunUntilIdle();
        events().Clear();
    }
    static UI_EVENT_MANAGER& events() { return *UI_WINDOW_OBJECT::eventManager; }
    static UI_WINDOW_MANAGER& windows() { return *UI_WINDOW_OBJECT::windowManager; }
    static std::vector<EVENT_TYPE> QueuedTypes() {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT& e : events().Queue()) types.push_back(e.type);
        return types;
    }
    kit::TestDriver driver;
    std::vector<std::string> log;
};

/// The texts of the buttons pressed (ZEV_SELECT to NotePress), in order.
inline std::vector<std::string> gPressed;

/// A user function that notes the press of its button in gPressed.
inline EVENT_TYPE NotePress(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    if (ccode == ZEV_SELECT) gPressed.push_back(object->Text());
    return ccode;
}

/// A window that records the events it gets and can answer some of them itself.
class RecordingWindow : public UIW_WINDOW {
  public:
    RecordingWindow(const std::string& name, std::vector<std::string>* log,
                    int advancedFlags = WOAF_NO_FLAGS)
        : UIW_WINDOW(2, 2, 30, 8, WOF_NO_FLAGS, advancedFlags), name_(name), log_(log) {
        StringID(name);
    }
    ~RecordingWindow() override {
        if (log_ != nullptr) log_->push_back(name_ + " deleted");
    }
    EVENT_TYPE Event(const UI_EVENT& event) override {
        if (log_ != nullptr) {
            std::string entry = name_ + " " + std::to_string(event.type);
            if (event.type == ZEV_RAW_MESSAGE)
                entry += " raw " + std::to_string(event.message.message);
            log_->push_back(entry);
        }
        if (handled.count(event.type) != 0) return event.type;
        return UIW_WINDOW::Event(event);
    }
    std::set<EVENT_TYPE> handled;

  private:
    std::string name_;
    std::vector<std::string>* log_;
};

inline bool Contains(const std::vector<std::string>& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

inline int IndexOf(const std::vector<std::string>& log, const std::string& entry) {
    auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

}  // namespace kittest
