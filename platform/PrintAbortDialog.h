#pragma once

#include <string>

namespace platform {

/// The modeless "PrintDlgBox" cancel dialog of a printout: a pop-up with the centred text
/// "Cancel Printing" and a default push button "Cancel" (id 2). Its dialog procedure gets
/// kInitDialog once it is built and kCommand for the Cancel button, Enter or Esc; the native
/// dialog goes only through Destroy.
class PrintAbortDialog {
  public:
    /// Message given to the procedure when the dialog has been built.
    static constexpr int kInitDialog = 0x0110;
    /// Message given to the procedure for a command (Cancel, Enter, Esc).
    static constexpr int kCommand = 0x0111;
    /// Id of the Cancel button, the command's first parameter.
    static constexpr int kCancelId = 2;
    /// The close entry of a system menu.
    static constexpr int kSystemClose = 61536;

    /// The dialog procedure: (dialog, message, first and second parameter) -> 1 when handled.
    using Procedure = int (*)(PrintAbortDialog* dialog, int message, int wParam, long lParam);

    /// What a user does in the dialog, for PostUserInput.
    enum class Gesture { ClickCancel, PressEnter, PressEscape, SystemClose };

    /// Builds and shows the dialog over owner (the QWidget behind a native handle, or null)
    /// and calls procedure with kInitDialog; null without a GUI application.
    static PrintAbortDialog* Create(void* owner, Procedure procedure);
    PrintAbortDialog(const PrintAbortDialog&) = delete;
    PrintAbortDialog& operator=(const PrintAbortDialog&) = delete;

    /// Destroys the native dialog and this object.
    void Destroy();
    /// Sets the caption.
    void SetTitle(const std::string& title);
    /// The caption.
    std::string Title() const;
    /// Enables or greys the close entry of the system menu (a greyed one refuses Alt+F4 too).
    void EnableSystemClose(bool enabled);
    /// True while the close entry is enabled.
    bool IsSystemCloseEnabled() const;
    /// The owner given to Create (an opaque QWidget*, may be null).
    void* Owner() const { return owner_; }
    /// The dialog's native window (an opaque QWidget*).
    void* NativeHandle() const;
    /// The static text.
    std::string Text() const;
    /// True while the dialog is shown.
    bool IsVisible() const;
    /// Queues the input of a user's gesture; it acts when platform messages are next pumped.
    void PostUserInput(Gesture gesture);

    class Native;

  private:
    PrintAbortDialog(void* owner, Procedure procedure);
    ~PrintAbortDialog();
    void Dispatch(int message, int wParam);

    void* owner_ = nullptr;
    Procedure procedure_ = nullptr;
    Native* native_ = nullptr;
};

/// Handles the platform messages waiting now (input, paints, posted events) and returns.
void PumpPlatformMessages();
/// Enables or disables input to a native window (an opaque QWidget*, null ignored).
void EnableNativeWindow(void* window, bool enabled);
/// True when a native window takes input (false for null).
bool IsNativeWindowEnabled(void* window);

}  // namespace platform
