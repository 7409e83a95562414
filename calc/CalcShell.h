#pragma once

#include <functional>
#include <string>

/// The answer of a question that was accepted (OK), as the error reporter gives it.
constexpr int kCalcAnswerOk = 32;

/// What the run's data path asks of the main frame; `app/` installs it when the frame is built.
/// An empty function is skipped. Its messages go through `ShowMessage`.
struct CalcShell {
    /// Shows the progress window with its message, centred.
    std::function<void(const std::string& message)> openProgress;
    /// Moves the progress gauge to percent (0 to 100).
    std::function<void(int percent)> setProgress;
    /// Removes the progress window again.
    std::function<void()> closeProgress;
    /// Asks with OK and Cancel under caption; answers 32 for OK (the error reporter's answer).
    std::function<int(const std::string& text, const std::string& caption)> ask;
    /// Shows the notice window with text while the engine runs (a plain top-level window).
    std::function<void(const std::string& text)> showNotice;
    /// Removes the notice window.
    std::function<void()> hideNotice;
    /// Opens the run log file at path in the main frame's run-log window, titled title.
    std::function<void(const std::string& path, const std::string& title)> showRunLog;
};

/// Installs the shell (an empty shell restores the defaults).
void InstallCalcShell(CalcShell shell);

/// The installed shell.
const CalcShell& GetCalcShell();

/// Asks through the shell; without a shell the answer is Cancel (2).
int AskCalcQuestion(const std::string& text, const std::string& caption);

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
