#pragma once

#include <functional>
#include <string>

class UI_WINDOW_MANAGER;

/// Report flags: OK only.
constexpr int ERF_OK = 0x00;
/// Report flags: OK and Cancel.
constexpr int ERF_OK_CANCEL = 0x20;
/// Answer of a report: OK (also the answer of a one-button box).
constexpr int ERA_OK = 32;
/// Answer of a report: Cancel.
constexpr int ERA_CANCEL = 2;

/// One report as the error reporter shows it.
struct UI_ERROR_REPORT {
    int flags = ERF_OK;
    std::string text;
    /// The caption shown ("Error" when none was given).
    std::string caption;
};

/// The error reporter: a task-modal message box with a beep.
class UI_ERROR_SYSTEM {
  public:
    UI_ERROR_SYSTEM() = default;
    virtual ~UI_ERROR_SYSTEM() = default;
    /// Shows text with OK (flags ERF_OK) or OK and Cancel (ERF_OK_CANCEL) and waits; an empty
    /// caption shows "Error". Answers ERA_OK or ERA_CANCEL.
    virtual int ReportError(UI_WINDOW_MANAGER* windowManager, int flags, const std::string& text,
                            const std::string& caption = "");
    /// Replaces the box by a function that answers each report (the test driver's script); empty to
    /// show boxes again.
    static void SetAnswerHook(std::function<int(const UI_ERROR_REPORT&)> hook);
};

/// The kit's error reporter, created by the application.
extern UI_ERROR_SYSTEM* gErrorSystem;
