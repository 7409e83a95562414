#pragma once

#include <string>

#include "kit/UI_HELP_SYSTEM.h"

/// The text shown (caption "Error") when the help pages cannot be found.
inline constexpr const char* kNoHelpMessage = "Cannot use the html help!";

/// The system's help object: shows the page of a help context in the help viewer. The help file is
/// the index page of a folder of HTML pages, one "context-<n>.html" per context beside it.
class HelpSystem : public UI_HELP_SYSTEM {
  public:
    /// A help object on a help file (the index page); `value` is kept and not used.
    HelpSystem(const std::string& helpPath, int value);
    /// Closes the help viewer when a request was made.
    ~HelpSystem() override;

    /// Shows a context for a request made with the window manager (owner: its front window when
    /// that is modal, else its main window).
    void DisplayHelp(UI_WINDOW_MANAGER* windowManager, int helpContext) override;
    /// Shows a context for a request made by a window (owner: its native window or its first
    /// window's).
    void DisplayHelp(UI_WINDOW_OBJECT* window, int helpContext) override;

    /// The page that shows a context: the index for 0 and for a context without a page of its own.
    std::string PagePath(int helpContext) const;
    /// The help file path as given.
    const std::string& HelpPath() const { return helpPath_; }
    /// The owner of the last request (an opaque native window), null before the first.
    void* Owner() const { return owner_; }

  private:
    void Show(void* owner, int helpContext);

    std::string helpPath_;
    int reserved_ = 0;
    int value_;
    void* owner_ = nullptr;
};

/// File name of the help file (the index page) in the help folder of the Application Path.
inline constexpr const char* kHelpFolder = "help/";
inline constexpr const char* kHelpIndexFile = "index.html";
