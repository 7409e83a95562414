/*
 * An MDI window that lets the user pick components for a problem. Each component has a two-state
 * button in a scrolling grid, and pressing one toggles its flag in gComponentTable while keeping
 * selectedCount within kMaxProblemComponents. ComponentListPane places the buttons on a grid
 * offset by its scroll position and keeps its two scroll bars' ranges in step with its visible
 * size. In edit mode a press opens ComponentInfoDialog for user-definable ids instead. Scan
 * rebuilds the species from the databases and closes; New resets to water and proton after asking.
 * The storage path is current while the window exists, and WM_DESTROY runs CloseSelection once,
 * which renumbers the columns unless a scan ran and toggles the menus back.
 */
#include "editors/ComponentSelectionWindow.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "editors/ComponentInfoDialog.h"
#include "kit/Kit.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/PersonalDatabase.h"
#include "model/Preferences.h"
#include "model/ProblemRenumbering.h"
#include "model/ProblemReset.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesDatabase.h"
#include "model/SpeciesTable.h"
#include "platform/FileSystem.h"
#include "widgets/ColorPanel.h"
#include "widgets/EnclosingWindow.h"
#include "widgets/ShowMessage.h"
#include "widgets/WindowDressing.h"

namespace {

// Sizes in cells, by the screen the window opens on.
constexpr int kHalfWidth = 45;
constexpr int kHalfHeight = 10;
// Screen sizes in pixels are compared exactly with the display's lines and columns; any other size
// takes the default layout.
constexpr int kLowScreenLines = 480;
constexpr int kWideScreenColumns = 1024;
constexpr int kTallScreenLines = 768;
constexpr int kWideWidth = 90;
constexpr int kNarrowWidth = 85;
constexpr int kTallHeight = 20;
constexpr int kShortHeight = 18;

// The grid of component buttons inside the pane, in cells.
constexpr int kGridLeft = 4;
constexpr int kGridColumnStep = 16;
constexpr int kGridTop = 1;
constexpr int kGridRows = kComponentCount / ComponentListPane::kButtonsPerRow;
// The right edge of the last button column plus two cells: 4 + 16 * 4 + 12 + 2 = 82 cells with
// five buttons to a row.
constexpr int kGridWidth = kGridLeft + kGridColumnStep * (ComponentListPane::kButtonsPerRow - 1) +
                           ComponentListPane::kButtonWidth + 2;
// A top margin, one row per grid row, and one row below.
constexpr int kGridHeight = kGridTop + kGridRows + 1;

// Prompt strip and panel behind it, in mini-cells.
constexpr int kPromptHeight = 2;
constexpr int kPanelHeight = 20;

constexpr const char* kResetQuestion =
    "This will completely reset the problem (all species will be deleted, all components "
    "de-selected). Do you want to proceed?";
constexpr const char* kResetCaption = "Problem Reset";

// Without a display, the fallback of 80 by 25 cells and 0 by 0 pixels gives a window at column 0,
// row 25 / 2 - 10 = 2, 85 wide and 18 high.
int ScreenColumns() {
    return UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->Columns() : 80;
}
int ScreenRows() {
    return UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->Rows() : 25;
}
int ScreenPixelsWide() {
    return UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->columns : 0;
}
int ScreenPixelsHigh() {
    return UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->lines : 0;
}

int WindowLeft() {
    // Centres on a half-width of 45 cells, never left of column 0; on 80 columns, 40 - 45 is
    // clamped to 0.
    return std::max(0, ScreenColumns() / 2 - kHalfWidth);
}
int WindowTop() {
    // A screen exactly 480 pixels high puts the window at the top; any other height centres it on
    // a half-height of 10 rows, not above row 0.
    return ScreenPixelsHigh() == kLowScreenLines ? 0 : std::max(0, ScreenRows() / 2 - kHalfHeight);
}
int WindowWidth() {
    // Only a display exactly 1024 pixels wide gets the 90-cell width, and only one exactly 768
    // pixels high gets the 20-row height.
    return ScreenPixelsWide() == kWideScreenColumns ? kWideWidth : kNarrowWidth;
}
int WindowHeight() {
    return ScreenPixelsHigh() == kTallScreenLines ? kTallHeight : kShortHeight;
}

void Put(EVENT_TYPE type) {
    // The event is dropped when no event manager exists yet.
    if (UI_WINDOW_OBJECT::eventManager != nullptr) {
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(type), Q_TAIL);
    }
}

void Call(const std::function<void()>& function) {
    // An empty std::function in the shell is skipped rather than called.
    if (function) function();
}

EVENT_TYPE OnScrollPane(ComponentListPane* pane, UIW_SCROLL_BAR* bar, bool vertical) {
    if (vertical) {
        // -1 leaves the other axis where it is, since ScrollTo only moves an axis given a
        // non-negative value.
        pane->ScrollTo(bar->scroll.current, -1);
    } else {
        pane->ScrollTo(-1, bar->scroll.current);
    }
    return ZEV_SELECT;
}

}  // namespace

ComponentListPane::ComponentListPane(int left, int top, int width, int height)
    : UIW_WINDOW(left, top, width, height, WOF_NON_FIELD_REGION) {
    // The bars start with an empty region as support objects of the pane. Each callback reads the
    // bar member when it fires, and by then both members have been assigned.
    vertical_ = new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT,
                                   [this](UI_WINDOW_OBJECT*, UI_EVENT&, EVENT_TYPE) {
                                       return OnScrollPane(this, vertical_, true);
                                   });
    horizontal_ = new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_HORIZONTAL, WOF_SUPPORT_OBJECT,
                                     [this](UI_WINDOW_OBJECT*, UI_EVENT&, EVENT_TYPE) {
                                         return OnScrollPane(this, horizontal_, false);
                                     });
    Add(vertical_);
    Add(horizontal_);
    // Sets the ranges from the pane's own size before it has a native window, so the bars have
    // ranges from the start.
    UpdateScrollRanges();
}

void ComponentListPane::AddComponentButton(UIW_BUTTON* button, int index) {
    // An index outside the grid is ignored: the button is neither recorded nor added.
    if (index < 0 || index >= kComponentCount) return;
    buttons_[index] = button;
    Add(button);
    // Places every button recorded so far, so each new one lands at its grid cell with the current
    // scroll offset.
    PlaceButtons();
}

void ComponentListPane::PlaceButtons() {
    // Button i goes to grid column i % kButtonsPerRow and row i / kButtonsPerRow, shifted left and
    // up by the scroll position. E.g. i = 7 lands at column 4 + 16 * 2 = 36 and row 1 + 1 = 2, or
    // row 0 when scrolled down 2 rows. Empty slots are skipped.
    for (int i = 0; i < kComponentCount; ++i) {
        if (buttons_[i] == nullptr) continue;
        buttons_[i]->SetRegion(kGridLeft + kGridColumnStep * (i % kButtonsPerRow) - column_,
                               kGridTop + i / kButtonsPerRow - row_, kButtonWidth, 1);
    }
}

void ComponentListPane::UpdateScrollRanges() {
    // The visible size in cells starts from the pane's own region. It is replaced by the native
    // client region divided by the cell size once a native window and a positive cell size exist.
    int shownRows = Relative().bottom - Relative().top + 1;
    int shownColumns = Relative().right - Relative().left + 1;
    UI_REGION client;
    if (native_ != nullptr && Information(INFO_CLIENT_REGION, &client) != nullptr &&
        display != nullptr && display->cellHeight > 0 && display->cellWidth > 0) {
        shownRows = client.Height() / display->cellHeight;
        shownColumns = client.Width() / display->cellWidth;
    }
    // At least one row and one column count as shown, so the page size is never zero.
    shownRows = std::max(1, shownRows);
    shownColumns = std::max(1, shownColumns);
    vertical_->scroll.minimum = 0;
    // The maximum is the grid size minus what shows, never below 0. E.g. with the 82-cell-wide
    // grid and 60 columns shown, the horizontal bar runs from 0 to 22; with 82 or more shown it
    // has no travel.
    vertical_->scroll.maximum = static_cast<std::int16_t>(std::max(0, kGridHeight - shownRows));
    vertical_->scroll.showing = static_cast<std::int16_t>(shownRows);
    vertical_->scroll.delta = 1;
    horizontal_->scroll.minimum = 0;
    horizontal_->scroll.maximum = static_cast<std::int16_t>(std::max(0, kGridWidth - shownColumns));
    horizontal_->scroll.showing = static_cast<std::int16_t>(shownColumns);
    horizontal_->scroll.delta = 1;
    // A grown pane lowers the maximums, so the scroll position is clamped to them before it is
    // copied to the bars; otherwise the grid could stay scrolled past its end.
    row_ = std::min(row_, static_cast<int>(vertical_->scroll.maximum));
    column_ = std::min(column_, static_cast<int>(horizontal_->scroll.maximum));
    vertical_->scroll.current = static_cast<std::int16_t>(row_);
    horizontal_->scroll.current = static_cast<std::int16_t>(column_);
    vertical_->Refresh();
    horizontal_->Refresh();
}

void ComponentListPane::ScrollTo(int row, int column) {
    // A negative row or column leaves that axis alone; others are clamped to the range 0 to the
    // bar's maximum. E.g. ScrollTo(50, -1) with a maximum of 24 shows the grid from row 24.
    if (row >= 0) row_ = std::clamp(row, 0, static_cast<int>(vertical_->scroll.maximum));
    if (column >= 0) {
        column_ = std::clamp(column, 0, static_cast<int>(horizontal_->scroll.maximum));
    }
    // Both bars are synced to the clamped position, so the thumbs match the grid even when the
    // requested value was out of range.
    vertical_->scroll.current = static_cast<std::int16_t>(row_);
    horizontal_->scroll.current = static_cast<std::int16_t>(column_);
    vertical_->Refresh();
    horizontal_->Refresh();
    PlaceButtons();
}

EVENT_TYPE ComponentListPane::Event(const UI_EVENT& event) {
    if (event.type == ZEV_RESIZE || event.type == ZEV_CREATE) {
        // The kit handles the event first, so the pane's region and native window are current
        // before the ranges and the button places are recomputed from them.
        const EVENT_TYPE result = UIW_WINDOW::Event(event);
        UpdateScrollRanges();
        PlaceButtons();
        return result;
    }
    return UIW_WINDOW::Event(event);
}

ComponentSelectionWindow::ComponentSelectionWindow(ComponentSelectionShell shell)
    : UIW_WINDOW(WindowLeft(), WindowTop(), WindowWidth(), WindowHeight(), WOF_NO_FLAGS,
                 WOAF_MDI_OBJECT, kHelpContext),
      shell_(std::move(shell)) {
    // The string id lets other code, such as ComponentInfoDialog, find this window through the
    // window manager.
    StringID(kStringId);
    ComponentTable& components = gComponentTable;
    // The directory current at opening is kept so that the destructor can make it current again
    // after the storage path has been entered.
    savedDirectory_ = platform::CurrentDirectory();
    if (gRunConfiguration.storagePath[0] != '\0') {
        platform::ChangeDirectory(gRunConfiguration.storagePath);
    }

    // At a fresh start the selection is reset to water and proton; otherwise the count at opening
    // is recorded for CloseSelection and RenumberColumns.
    const bool freshStart = components.freshStart == 1;
    if (freshStart) {
        ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
    } else {
        components.countAtOpening = components.selectedCount;
    }

    // The window height less 5 rows, but at least 3; e.g. a height of 18 gives a 13-row pane.
    const int paneHeight = std::max(3, WindowHeight() - 5);
    pane_ = new ComponentListPane(0, 0, WindowWidth() - 2, paneHeight);
    for (int i = 0; i < kComponentCount; ++i) {
        const int id = i + 1;
        // Each button's value is its list index i, which ToggleComponent and CollectButtons turn
        // back into id i + 1. Its check and palette start from the table's selection.
        auto* button = new UIW_BUTTON(0, 0, ComponentListPane::kButtonWidth,
                                      components.GetComponentName(id).Text(), BTF_TWO_STATE,
                                      WOF_NO_FLAGS, i, "", OnComponentButton);
        buttons_[i] = button;
        button->SetSelected(components.selected[id] != 0);
        button->SetPalette(components.selected[id] != 0 ? gSelectedPalette : gNormalPalette);
        pane_->AddComponentButton(button, i);
    }

    auto* toolBar = new UIW_TOOL_BAR(0, 0, WindowWidth(), 1, 0, WOF_SUPPORT_OBJECT);
    toolBar->Add(new UIW_BUTTON(0, 0, 18, " Scan THERMO", BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                                CMD_SCAN_THERMO, "scan"));
    toolBar->Add(
        new UIW_BUTTON(0, 0, 10, " New", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_NEW_PROBLEM, "new"));
    toolBar->Add(
        new UIW_BUTTON(0, 0, 12, "Return", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_RETURN, "return"));
    editButton_ =
        new UIW_BUTTON(0, 0, 16, "Edit Mode", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_EDIT, "edit");
    toolBar->Add(editButton_);
    toolBar->Add(new UIW_BUTTON(0, 0, 10, "Help", BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                                CMD_COMPONENTS_HELP, "help"));

    auto* panel = new ColorPanel(0, 0, WindowWidth() * 10, kPanelHeight, CLR_BLUE, CLR_BLUE, 0);
    prompt_ = new UIW_PROMPT(0, 0, WindowWidth() - 2, kSelectPrompt, WOF_JUSTIFY_CENTER);
    prompt_->SetFont(FNT_BOLD_FONT);
    prompt_->SetPalette(gSelectedPalette);

    AddWindowDressing(this, "Chemical Components Selection Module");
    Add(toolBar);
    auto* geometry = new UI_GEOMETRY_MANAGER;
    Add(geometry);
    Add(panel);
    Add(prompt_);
    // In the attachments below, the panel and the prompt stretch across the top, and the prompt is
    // held to kPromptHeight / 2 + 1 = 2 rows. The pane hangs below the panel's bottom edge and
    // stretches to the window's right and bottom.
    Add(pane_);
    *geometry + new UI_ATTACHMENT(panel, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(panel, nullptr, ATCF_TOP, 0) +
        new UI_ATTACHMENT(panel, nullptr, ATCF_RIGHT | ATCF_STRETCH, 0) +
        new UI_ATTACHMENT(prompt_, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(prompt_, nullptr, ATCF_TOP, 0) +
        new UI_ATTACHMENT(prompt_, nullptr, ATCF_RIGHT | ATCF_STRETCH, 0) +
        new UI_DIMENSION_CONSTRAINT(prompt_, DNCF_HEIGHT, kPromptHeight / 2 + 1,
                                    kPromptHeight / 2 + 1) +
        new UI_ATTACHMENT(pane_, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(pane_, panel, ATCF_TOP | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(pane_, nullptr, ATCF_RIGHT | ATCF_STRETCH, 0) +
        new UI_ATTACHMENT(pane_, nullptr, ATCF_BOTTOM | ATCF_STRETCH, 0);

    // The selection menus are toggled here and toggled back by CloseSelection; the no-components
    // menus are toggled only at a fresh start. freshStart is then cleared, so a later opening
    // keeps the current selection.
    if (freshStart) Call(shell_.toggleNoComponentsMenus);
    Call(shell_.toggleSelectionMenus);
    components.freshStart = 0;
}

ComponentSelectionWindow::~ComponentSelectionWindow() {
    // An empty saved directory leaves the current directory as it is.
    if (!savedDirectory_.empty()) platform::ChangeDirectory(savedDirectory_);
}

UIW_BUTTON* ComponentSelectionWindow::ComponentButton(int id) const {
    // Ids start at 1, so id 1 is buttons_[0]; any id outside 1 to kComponentCount gives null.
    return id >= 1 && id <= kComponentCount ? buttons_[id - 1] : nullptr;
}

EVENT_TYPE ComponentSelectionWindow::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_SCAN_THERMO:
            Scan();
            return event.type;
        case CMD_NEW_PROBLEM:
            NewProblem();
            return event.type;
        case CMD_RETURN:
            // Return only queues the MDI close; the selection is finished in CloseSelection when
            // WM_DESTROY arrives.
            Put(ZEV_CLOSE_MDI_CHILD);
            return event.type;
        case CMD_EDIT:
            SwitchMode();
            return event.type;
        case CMD_COMPONENTS_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kHelpContext);
            return event.type;
        case ZEV_RAW_MESSAGE:
            // WM_DESTROY is consumed here and not passed to the kit window; closed_ in
            // CloseSelection keeps a repeat from running twice.
            if (event.message.message == WM_DESTROY) {
                CloseSelection();
                return event.type;
            }
            return UIW_WINDOW::Event(event);
        default:
            return UIW_WINDOW::Event(event);
    }
}

void ComponentSelectionWindow::ShowButtonState(int id) {
    UIW_BUTTON* button = ComponentButton(id);
    if (button == nullptr) return;
    // The table decides: the button's check and palette are set from selected[id], whatever the
    // button showed before.
    const bool selected = gComponentTable.selected[id] != 0;
    button->SetSelected(selected);
    button->SetPalette(selected ? gSelectedPalette : gNormalPalette);
    button->Information(INFO_CHANGED_FLAGS);
    button->Redisplay();
}

EVENT_TYPE ComponentSelectionWindow::ToggleComponent(UIW_BUTTON* button, EVENT_TYPE ccode) {
    if (button == nullptr) return ccode;
    // The button's value is its list index, so value 0 is component id 1.
    const int id = static_cast<int>(button->value) + 1;
    if (id < 1 || id > kComponentCount) return ccode;
    ComponentTable& components = gComponentTable;
    // In edit mode a press must not change the selection, so the check is set back from the table
    // before the message or the dialog.
    if (mode_ == 1) {
        ShowButtonState(id);
        if (id <= kLastPredefinedComponentId) {
            ShowTableMessage(MSG_PREDEFINED_COMPONENT);
        } else if (windowManager != nullptr) {
            auto* dialog = new ComponentInfoDialog(id);
            windowManager->AddCentered(dialog);
        }
        return ccode;
    }
    // Deselecting lowers selectedCount, never below 0. Selecting is refused once selectedCount has
    // reached kMaxProblemComponents: the button is reset from the table and a message is shown, so
    // a further press changes nothing.
    if (components.selected[id]) {
        components.selectedCount = std::max(0, components.selectedCount - 1);
        components.selected[id] = 0;
    } else if (components.selectedCount >= kMaxProblemComponents) {
        ShowButtonState(id);
        ShowTableMessage(MSG_TOO_MANY_COMPONENTS);
        return ccode;
    } else {
        ++components.selectedCount;
        components.selected[id] = 1;
    }
    ShowButtonState(id);
    return ccode;
}

void ComponentSelectionWindow::SwitchMode() {
    // Mode 0 is select and 1 is edit. Each switch swaps the prompt's text and palette, and the
    // edit button's label and image, which name the mode the next press switches to.
    if (mode_ == 0) {
        prompt_->SetText(kEditPrompt);
        prompt_->SetPalette(gEditModePalette);
        editButton_->SetText("Select Mode");
        editButton_->SetImage("select");
        mode_ = 1;
    } else {
        prompt_->SetText(kSelectPrompt);
        prompt_->SetPalette(gSelectedPalette);
        editButton_->SetText("Edit Mode");
        editButton_->SetImage("edit");
        mode_ = 0;
    }
    prompt_->Redisplay();
}

void ComponentSelectionWindow::Scan() {
    // Set first so that CloseSelection skips renumbering after a scan.
    scanned_ = 1;
    ResetProblem(gRunConfiguration, SelectionReset::Keep);
    // Marks the tableau, run-time and output stages as not done, since the species are about to be
    // replaced.
    gPreferences.tableauDone = 0;
    gPreferences.runTimeDone = 0;
    gPreferences.outputDone = 0;
    // The columns follow the selection whichever database is searched, or none.
    SpeciesDatabase::RebuildColumnMap();
    if (gComponentTable.selectedCount > 0) {
        SpeciesDatabase database;
        // The default database is scanned only when the preference asks for it. Skipping it leaves
        // result 0, so the personal file can still be read. A non-zero result is reported through
        // the message table and stops the personal read.
        int result = gPreferences.searchDefaultDatabase ? database.ScanThermDatabase() : 0;
        if (result != 0) ShowTableMessage(result);
        if (result == 0 && gPreferences.searchPersonalDatabase) {
            const std::string personal = JoinDirectoryAndName(gRunConfiguration.storagePath,
                                                              SpeciesTable::kPersonalFileName);
            // The personal file is read from the storage path, and the species are then grouped by
            // type. A notice from the read is shown before any error message.
            result = database.ReadPersonalFile(personal.c_str(), 1);
            gSpeciesTable.GroupByType();
            if (!database.Notice().empty()) ShowMessage(database.Notice());
            if (result != 0) ShowTableMessage(result);
        }
        // The main frame gets a no-file title only when components are selected; the window closes
        // in every case.
        Call(shell_.showNoFileTitle);
    }
    Put(ZEV_CLOSE_MDI_CHILD);
}

void ComponentSelectionWindow::NewProblem() {
    ComponentTable& components = gComponentTable;
    // A selection of exactly water and proton is already what a reset gives, so nothing is asked
    // or changed.
    if (components.selectedCount == 2 && components.selected[kWaterId] &&
        components.selected[kProtonId]) {
        return;
    }
    if (!AskQuestion(kResetQuestion, kResetCaption)) return;
    ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
    // After the reset, only the buttons whose check differs from the table are redrawn.
    for (int id = 1; id <= kComponentCount; ++id) {
        if (buttons_[id - 1]->IsSelected() != (components.selected[id] != 0)) ShowButtonState(id);
    }
}

void ComponentSelectionWindow::CloseSelection() {
    // closed_ makes this run once, even if WM_DESTROY comes again.
    if (closed_) return;
    closed_ = true;
    const ComponentTable& components = gComponentTable;
    // Columns are renumbered only when no scan ran and there was a selection at opening or there
    // is one now; a selection that was empty both times has nothing to renumber.
    if (!scanned_ && (components.countAtOpening > 0 || components.selectedCount > 0)) {
        RenumberColumns();
    }
    // Toggles back the menus the constructor toggled, marks the components stage done and queues
    // CMD_COMPONENTS_DONE.
    Call(shell_.toggleSelectionMenus);
    gPreferences.componentsDone = 1;
    Put(CMD_COMPONENTS_DONE);
}

void ComponentSelectionWindow::RenumberColumns() {
    std::string notice;
    // RenumberProblemColumns gets the count at opening. Any notice it fills is shown before a
    // non-zero result is reported through the message table.
    const int result = RenumberProblemColumns(gComponentTable.countAtOpening, &notice);
    if (!notice.empty()) ShowMessage(notice);
    if (result != 0) ShowTableMessage(result);
}

EVENT_TYPE OnComponentButton(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode) {
    (void)event;
    // Only select and end-select codes toggle; every other code passes through unchanged.
    if (ccode != ZEV_SELECT && ccode != ZEV_END_SELECT) return ccode;
    // A failed cast gives a null button, which ToggleComponent answers by returning ccode.
    auto* button = dynamic_cast<UIW_BUTTON*>(object);
    if (auto* window = EnclosingWindow<ComponentSelectionWindow>(object))
        return window->ToggleComponent(button, ccode);
    return ccode;
}
