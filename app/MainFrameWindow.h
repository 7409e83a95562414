#pragma once

#include <string>

#include "app/FrameServices.h"
#include "kit/UIW_WINDOW.h"

class UIW_PULL_DOWN_ITEM;

/// The application's MDI frame "MAINMENU": the main menu, the title naming the problem file, and
/// the dispatch of every main-menu command. The windows it opens reach it through the shells it
/// fills (as `FrameServices`), and grey menu items through its masks.
class MainFrameWindow : public UIW_WINDOW, public FrameServices {
  public:
    /// Builds the frame, its menus and the temporary names, and greys Tableau and Calculate
    /// (`MASK_NO_COMPONENTS`) until components are selected.
    MainFrameWindow();
    /// Deletes the MDI children first, newest first, so that their closing reaches a whole frame.
    ~MainFrameWindow() override;

    /// Handles the main-menu commands (answering 0) and passes everything else to the base handler.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// Greys the items a mask selects; an item stays greyed while any mask applied to it is in
    /// force.
    void GreyMenuItems(int mask) override;
    /// Takes back one application of a mask; an item returns to normal when no mask holds it any
    /// more.
    void RestoreMenuItems(int mask) override;
    /// Applies a mask when it is not in force, else takes it back, so that calls in pairs (window
    /// opened, window closed) grey and restore; two masks on one item count separately.
    void ToggleMenuItems(int mask) override;
    /// Number of applications of masks that hold an item of a menu (0 File, 1 Model, 2 About).
    int MenuItemHoldCount(int menu, int item) const;

    /// The pull-down entries File (0), Model (1) and About (2).
    UIW_PULL_DOWN_ITEM* Menu(int menu) const { return menus_[menu]; }
    /// A menu's item by index (separators count), null out of range.
    UI_WINDOW_OBJECT* MenuItem(int menu, int item) const;

    /// Sets the title from the problem path: "TAVRIX+ Version 4.6 - [path]", "No File" when empty.
    void SetProblemTitle(const std::string& problemPath);

    /// Fills the temporary name tables (scratch tables, reports, plot data, points file).
    static void MakeTemporaryNames(MainFrameWindow* frame);

    /// Adds an MDI child and shows it active over the frame (the re-creation that some windows rely
    /// on is left to the caller, as it differs per window); answers the child.
    UI_WINDOW_OBJECT* AddMdiChild(UIW_WINDOW* child) override;
    /// Adds an editor MDI child (component selection, tableau): as AddMdiChild, and an open
    /// AutoPilot is redrawn as inactive behind it.
    void AddEditorChild(UIW_WINDOW* child);
    /// Opens a top-level window: centred by the window manager and added to it.
    static void AddTopLevel(UIW_WINDOW* window);

    /// The open child of that string id, null when none (the frame itself never).
    UI_WINDOW_OBJECT* FindChild(const std::string& stringId) override;
    /// Brings the open child of that string id to the front; false when none is open.
    bool ShowOpenChild(const std::string& stringId) override;
    void ShowAutoPilotInFront() override;
    /// Removes and deletes the run log window (`gRunLogWindow`) and redraws; nothing without one.
    void CloseRunLog() override;
    /// Removes and deletes every window of the text, data and graph slot tables.
    void CloseOutputWindows() override;
    /// Sends the frame's base handler ZEV_REDISPLAY.
    void RedisplayFrame() override;
    /// Opens the Calculation Wizard; an open tableau stores its tables and closes on the
    /// wizard's OK and comes back over the changed species.
    void OpenWizard() override;

  private:
    bool RunCommand(EVENT_TYPE command);
    void BuildMenu();
    void OpenProblem();
    void SaveProblem();
    void SaveProblemAs();
    void OpenComponentSelection();
    void OpenAutoPilot();
    void UpdateMenuItem(int menu, int item);
    void OpenTableau(int speciesType);
    void OpenTableauSwitch();
    void RemoveTableau();
    void StartUp();
    void Refresh();
    void RemoveChild(UI_WINDOW_OBJECT* child);

    UIW_PULL_DOWN_ITEM* menus_[3] = {};
    int holdCounts_[3][11] = {};
    bool maskInForce_[6] = {};
};

/// The main frame, null before `ApplicationMain` builds it and after it is deleted.
extern MainFrameWindow* gMainFrame;

/// The Save progress display: "Saving TAVRIX+ Data" with its bar stepping from 10 to 100 percent.
void ShowSaveProgress();

/// The user function of every real main-menu item: on select puts the item's value at the tail of
/// the event queue; answers 0.
EVENT_TYPE OnMenuItem(UI_WINDOW_OBJECT* item, UI_EVENT& event, EVENT_TYPE ccode);
