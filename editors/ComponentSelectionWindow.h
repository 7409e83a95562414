#pragma once

#include <functional>
#include <string>

#include "kit/UIW_WINDOW.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"

class UIW_BUTTON;
class UIW_PROMPT;
class UIW_SCROLL_BAR;

/// What the component selection asks of the main frame; the shell that opens the window fills
/// it in (an empty function is skipped).
struct ComponentSelectionShell {
    /// Flips the greying of File item 0 and Model items 0 to 3 (once at opening, once at closing).
    std::function<void()> toggleSelectionMenus;
    /// Flips the greying of Model > Tableau and Calculate (at a fresh start, to enable them).
    std::function<void()> toggleNoComponentsMenus;
    /// Gives the main frame the title of a problem without a file.
    std::function<void()> showNoFileTitle;
};

/// The pane of the 200 component buttons, five to a row, scrolled by its own scroll bars.
class ComponentListPane : public UIW_WINDOW {
  public:
    /// Buttons in a row of the pane.
    static constexpr int kButtonsPerRow = 5;
    /// Width of a component button in cells.
    static constexpr int kButtonWidth = 12;

    /// An empty pane at (left, top), width x height in cells, with a vertical and a horizontal
    /// scroll bar.
    ComponentListPane(int left, int top, int width, int height);

    /// Adds the button of list index i (component id i + 1) at its place in the grid.
    void AddComponentButton(UIW_BUTTON* button, int index);
    /// Shows the grid from its row and column (in cells) on; clamped to the scroll ranges.
    void ScrollTo(int row, int column);
    /// Recomputes the scroll ranges on a resize; other events go to the window.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// First grid row shown.
    int FirstRow() const { return row_; }

  private:
    void UpdateScrollRanges();
    void PlaceButtons();

    UIW_SCROLL_BAR* vertical_ = nullptr;
    UIW_SCROLL_BAR* horizontal_ = nullptr;
    UIW_BUTTON* buttons_[kComponentCount] = {};
    int row_ = 0;
    int column_ = 0;
};

/// The "Chemical Components Selection Module" (string id "KVB_COMPONENTS"), an MDI child of the
/// main frame: the user checks up to 25 of the 200 components, then scans the databases for
/// their species; closing without a scan renumbers the problem's columns to the new selection.
/// In edit mode the buttons of the user-definable components open the Component Information
/// dialog.
class ComponentSelectionWindow : public UIW_WINDOW {
  public:
    /// String id of the window.
    static constexpr const char* kStringId = "KVB_COMPONENTS";
    /// Help context of the window.
    static constexpr int kHelpContext = 240;
    /// Prompt text of select mode.
    static constexpr const char* kSelectPrompt = "Select Components for Calculation";
    /// Prompt text of edit mode.
    static constexpr const char* kEditPrompt = "        Edit Component List";

    /// Builds the window over the selection of gComponentTable; at a fresh start the selection
    /// becomes H2O and H(+). Makes the Storage Path the current directory while it is open.
    explicit ComponentSelectionWindow(ComponentSelectionShell shell = {});
    /// Makes the directory current at opening current again.
    ~ComponentSelectionWindow() override;

    /// Scan, New, Return, Edit Mode and Help; WM_DESTROY renumbers the columns (unless a scan
    /// rebuilt them) and tells the AutoPilot; everything else goes to the kit window.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// A component button was pressed: in select mode selects or deselects its component (at
    /// most 25), in edit mode puts the check back and opens the Component Information dialog of
    /// a user-definable component. Returns ccode.
    EVENT_TYPE ToggleComponent(UIW_BUTTON* button, EVENT_TYPE ccode);

    /// The button of component id (1 to 200), null outside.
    UIW_BUTTON* ComponentButton(int id) const;
    /// 0 select mode, 1 edit mode.
    int Mode() const { return mode_; }
    /// 1 once Scan was pressed.
    int Scanned() const { return scanned_; }
    /// The pane of the component buttons.
    ComponentListPane* Pane() const { return pane_; }

  private:
    void Scan();
    void NewProblem();
    void SwitchMode();
    void ShowButtonState(int id);
    void CloseSelection();
    void RenumberColumns();

    ComponentSelectionShell shell_;
    ComponentListPane* pane_ = nullptr;
    UIW_BUTTON* buttons_[kComponentCount] = {};
    UIW_PROMPT* prompt_ = nullptr;
    UIW_BUTTON* editButton_ = nullptr;
    int mode_ = 0;
    int scanned_ = 0;
    bool closed_ = false;
    std::string savedDirectory_;
};

/// User function of the component buttons: hands the select event to the window's
/// ToggleComponent; returns ccode.
EVENT_TYPE OnComponentButton(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
