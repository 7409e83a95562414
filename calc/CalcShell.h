#pragma once

#include <functional>
#include <string>

/// What the run's data path asks of the main frame; `app/` installs it when the frame is built.
/// An empty function is skipped (messages then go to standard error).
struct CalcShell {
    /// Shows a message box with OK only and no caption.
    std::function<void(const std::string& text)> showMessage;
    /// Shows the progress window with its message, centred.
    std::function<void(const std::string& message)> openProgress;
    /// Moves the progress gauge to percent (0 to 100).
    std::function<void(int percent)> setProgress;
    /// Removes the progress window again.
    std::function<void()> closeProgress;
};

/// Installs the shell (an empty shell restores the defaults).
void InstallCalcShell(CalcShell shell);

/// The installed shell.
const CalcShell& GetCalcShell();

/// Shows text through the shell, or writes it to standard error when no shell is installed.
void ShowCalcMessage(const std::string& text);

/// The progress window of one long step: opened on construction, moved by Set, closed when the
/// object goes.
class CalcProgress {
  public:
    /// Opens the progress window with message.
    explicit CalcProgress(const std::string& message);
    ~CalcProgress();
    CalcProgress(const CalcProgress&) = delete;
    CalcProgress& operator=(const CalcProgress&) = delete;
    /// Moves the gauge to percent (0 to 100).
    void Set(int percent);
};
