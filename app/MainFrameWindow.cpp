#include "app/MainFrameWindow.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/AutoPilotWindow.h"
#include "app/CalcShellHook.h"
#include "app/Commands.h"
#include "app/GraphicsHook.h"
#include "app/MenuMasks.h"
#include "app/OutputManagerHook.h"
#include "app/PreferencesWindow.h"
#include "app/ProblemFileCommands.h"
#include "app/StartScreenWindow.h"
#include "editors/CalculationWizardWindow.h"
#include "editors/ComponentSelectionWindow.h"
#include "editors/PersonalDatabaseWindow.h"
#include "editors/TableauSwitchDialog.h"
#include "editors/TableauWindow.h"
#include "kit/Kit.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesType.h"
#include "model/TemporaryNames.h"
#include "widgets/ProgressWindow.h"
#include "widgets/ShowMessage.h"
#include "widgets/WindowSlots.h"

MainFrameWindow* gMainFrame = nullptr;

namespace {

constexpr const char* kFrameName = "MAINMENU";
constexpr const char* kProductTitle = "TAVRIX+";
constexpr const char* kVersionTitle = "Version 4.6";

/// One row of the File and About menu tables: an empty label makes a separator, a null one ends it.
struct MenuRow {
    EVENT_TYPE value;
    const char* label;
};

constexpr MenuRow kFileMenu[] = {
    {CMD_OPEN_PROBLEM, "&Open"},
    {CMD_SAVE_PROBLEM, "&Save"},
    {CMD_SAVE_PROBLEM_AS, "&Save As"},
    {0, ""},
    {CMD_PERSONAL_DATABASE, "&Save New Thermo. Data"},
    {0, ""},
    {ZEV_EXIT_REQUEST, "&Exit   Alt-F4"},
    {0, nullptr},
};

constexpr MenuRow kAboutMenu[] = {
    {CMD_SHOW_START_SCREEN, "&About TAVRIX+"},
    {CMD_HELP_TOPICS, "&Help Topics"},
    {CMD_DISCLAIMER, "&Disclaimer"},
    {0, nullptr},
};

UIW_POP_UP_ITEM* MakeItem(const char* label, EVENT_TYPE value) {
    return new UIW_POP_UP_ITEM(label, MNIF_SEND_MESSAGE, BTF_NO_FLAGS, WOF_NO_FLAGS, OnMenuItem,
                               value);
}

UIW_PULL_DOWN_ITEM* MakeTableMenu(const char* label, const MenuRow* rows) {
    auto* menu = new UIW_PULL_DOWN_ITEM(label);
    for (const MenuRow* row = rows; row->label != nullptr; ++row) {
        if (row->label[0] == '\0') {
            menu->Add(new UIW_POP_UP_ITEM());
        } else {
            menu->Add(MakeItem(row->label, row->value));
        }
    }
    return menu;
}

bool HasSelectedComponent() {
    return gComponentTable.selectedCount > 0;
}

void ShowHelp(int context) {
    if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(UI_WINDOW_OBJECT::windowManager, context);
}

constexpr const char* kSaveProgressMessage = "Saving TAVRIX+ Data";
// The progress display only shows that a save happened (the write is already done); each of its
// nine steps waits this long so that the bar can be seen moving.
constexpr auto kSaveProgressStep = std::chrono::milliseconds(20);

}  // namespace

void ShowSaveProgress() {
    UI_WINDOW_MANAGER* windowManager = UI_WINDOW_OBJECT::windowManager;
    if (windowManager == nullptr) return;
    auto* progress = new ProgressWindow(kSaveProgressMessage);
    windowManager->AddCentered(progress);
    progress->SetValue(10);
    for (int percent = 20; percent <= 100; percent += 10) {
        std::this_thread::sleep_for(kSaveProgressStep);
        progress->SetValue(percent);
    }
    windowManager->Subtract(progress);
    delete progress;
}

EVENT_TYPE OnMenuItem(UI_WINDOW_OBJECT* item, UI_EVENT& event, EVENT_TYPE ccode) {
    (void)event;
    if (ccode == ZEV_SELECT && UI_WINDOW_OBJECT::eventManager != nullptr) {
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(item->value), Q_TAIL);
    }
    return 0;
}

MainFrameWindow::MainFrameWindow()
    : UIW_WINDOW(0, 0, -1, -1, WOF_PIXEL, WOAF_MDI_OBJECT, kMainFrameHelpContext) {
    StringID(kFrameName);
    Add(new UIW_BORDER());
    Add(new UIW_MAXIMIZE_BUTTON());
    Add(new UIW_MINIMIZE_BUTTON());
    Add(new UIW_SYSTEM_BUTTON());
    Add(new UIW_TITLE(""));
    BuildMenu();
    Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_HORIZONTAL, WOF_SUPPORT_OBJECT));
    Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_CORNER, WOF_SUPPORT_OBJECT));
    SetProblemTitle("");
    MakeTemporaryNames(this);
    GreyMenuItems(MASK_NO_COMPONENTS);
    SetProblemCommandShell(
        {[this](int mask) { ToggleMenuItems(mask); }, [] { ShowSaveProgress(); }});
    InstallFrameCalcShell(*this);
    InstallFrameGraphicsShell(*this);
}

MainFrameWindow::~MainFrameWindow() {
    // The children's shells call back into the frame as they close.
    for (auto child = children_.rbegin(); child != children_.rend();) {
        auto* window = dynamic_cast<UIW_WINDOW*>(*child);
        if (window == nullptr || (window->woAdvancedFlags & WOAF_MDI_OBJECT) == 0) {
            ++child;
            continue;
        }
        RemoveChild(window);
        child = children_.rbegin();
    }
    SetProblemCommandShell({});
    RemoveFrameCalcShell();
    RemoveFrameGraphicsShell();
    if (gMainFrame == this) gMainFrame = nullptr;
}

void MainFrameWindow::BuildMenu() {
    auto* bar = new UIW_PULL_DOWN_MENU();
    menus_[0] = MakeTableMenu("&File", kFileMenu);

    menus_[1] = new UIW_PULL_DOWN_ITEM("&Model");
    menus_[1]->Add(MakeItem("&Select Components", CMD_SELECT_COMPONENTS));
    auto* tableau = new UIW_POP_UP_ITEM("&Tableau");
    tableau->Add(MakeItem("&Aqueous Complexes", CMD_TABLEAU_AQUEOUS));
    tableau->Add(MakeItem("&Fixed Entities", CMD_TABLEAU_FIXED));
    tableau->Add(MakeItem("&Dissolved Solids", CMD_TABLEAU_DISSOLVED_SOLIDS));
    tableau->Add(MakeItem("&Species Not Considered", CMD_TABLEAU_NOT_CONSIDERED));
    menus_[1]->Add(tableau);
    menus_[1]->Add(MakeItem("&Calculate", CMD_CALCULATE));
    menus_[1]->Add(MakeItem("&Output Manager", CMD_OUTPUT_MANAGER));
    menus_[1]->Add(new UIW_POP_UP_ITEM());
    menus_[1]->Add(MakeItem("&Preferences", CMD_PREFERENCES));
    menus_[1]->Add(MakeItem("&Auto Pilot", CMD_AUTOPILOT));

    menus_[2] = MakeTableMenu("&About", kAboutMenu);
    for (UIW_PULL_DOWN_ITEM* menu : menus_) bar->Add(menu);
    Add(bar);
}

UI_WINDOW_OBJECT* MainFrameWindow::MenuItem(int menu, int item) const {
    if (menu < 0 || menu >= kMenuCount || menus_[menu] == nullptr) return nullptr;
    return menus_[menu]->Item(item);
}

int MainFrameWindow::MenuItemHoldCount(int menu, int item) const {
    if (menu < 0 || menu >= kMenuCount || item < 0 || item >= kMaskItemsPerMenu) return 0;
    return holdCounts_[menu][item];
}

void MainFrameWindow::UpdateMenuItem(int menu, int item) {
    UI_WINDOW_OBJECT* object = MenuItem(menu, item);
    if (object == nullptr) return;
    if (object->SetSelectable(holdCounts_[menu][item] == 0)) object->Event(UI_EVENT(ZEV_REDISPLAY));
}

// Greying counts per item instead of flipping a flag, so that two windows that grey the same item
// must both close before it is usable again, in either order.
void MainFrameWindow::GreyMenuItems(int mask) {
    if (mask < 0 || mask >= kMaskCount) return;
    maskInForce_[mask] = true;
    for (int menu = 0; menu < kMenuCount; ++menu) {
        for (int item = 0; item < kMaskItemsPerMenu; ++item) {
            if (gMenuMasks[mask][menu * kMaskItemsPerMenu + item] == 0) continue;
            ++holdCounts_[menu][item];
            UpdateMenuItem(menu, item);
        }
    }
}

void MainFrameWindow::RestoreMenuItems(int mask) {
    if (mask < 0 || mask >= kMaskCount) return;
    maskInForce_[mask] = false;
    for (int menu = 0; menu < kMenuCount; ++menu) {
        for (int item = 0; item < kMaskItemsPerMenu; ++item) {
            if (gMenuMasks[mask][menu * kMaskItemsPerMenu + item] == 0) continue;
            holdCounts_[menu][item] = std::max(0, holdCounts_[menu][item] - 1);
            UpdateMenuItem(menu, item);
        }
    }
}

void MainFrameWindow::ToggleMenuItems(int mask) {
    if (mask < 0 || mask >= kMaskCount) return;
    if (maskInForce_[mask]) {
        RestoreMenuItems(mask);
    } else {
        GreyMenuItems(mask);
    }
}

void MainFrameWindow::SetProblemTitle(const std::string& problemPath) {
    std::string title = std::string(kProductTitle) + " " + kVersionTitle + " - [" +
                        (problemPath.empty() ? std::string("No File") : problemPath) + "]";
    UI_WINDOW_OBJECT* object = Get(NUMID_TITLE);
    if (object != nullptr) object->SetText(title);
}

void MainFrameWindow::MakeTemporaryNames(MainFrameWindow* frame) {
    (void)frame;
    ::MakeTemporaryNames();
}

UI_WINDOW_OBJECT* MainFrameWindow::AddMdiChild(UIW_WINDOW* child) {
    Add(child);
    UI_EVENT redraw(ZEV_REDRAW_ACTIVE);
    redraw.region = child->TrueRegion();
    UIW_WINDOW::Event(redraw);
    return child;
}

void MainFrameWindow::AddEditorChild(UIW_WINDOW* child) {
    AddMdiChild(child);
    if (UI_WINDOW_OBJECT* autoPilot = FindChild(AutoPilotWindow::kStringId);
        autoPilot != nullptr && autoPilot != child) {
        UI_EVENT inactive(ZEV_REDRAW_INACTIVE);
        inactive.region = autoPilot->TrueRegion();
        UIW_WINDOW::Event(inactive);
    }
}

void MainFrameWindow::AddTopLevel(UIW_WINDOW* window) {
    ShowCentered(window);
}

void MainFrameWindow::OpenComponentSelection() {
    ComponentSelectionShell shell;
    shell.toggleSelectionMenus = [this] { ToggleMenuItems(MASK_COMPONENT_SELECTION); };
    shell.toggleNoComponentsMenus = [this] { ToggleMenuItems(MASK_NO_COMPONENTS); };
    shell.showNoFileTitle = [this] { SetProblemTitle(""); };
    AddEditorChild(new ComponentSelectionWindow(std::move(shell)));
}

void MainFrameWindow::OpenAutoPilot() {
    if (FindChild(AutoPilotWindow::kStringId) != nullptr) return;
    AutoPilotShell shell;
    shell.toggleAutoPilotMenu = [this] { ToggleMenuItems(MASK_AUTOPILOT); };
    AddMdiChild(new AutoPilotWindow(std::move(shell)));
    ToggleMenuItems(MASK_AUTOPILOT);
}

void MainFrameWindow::OpenTableau(int speciesType) {
    if (!HasSelectedComponent()) {
        ShowTableMessage(MSG_EDITOR_NEEDS_COMPONENT);
        return;
    }
    // One tableau at a time: a queued tableau command does not pass the greyed menu items.
    if (ShowOpenChild(TableauWindow::kStringId)) return;
    if (!TableauWindow::PrepareSpecies(speciesType)) {
        ShowTableMessage(MSG_TOO_MANY_SPECIES);
        return;
    }
    TableauShell shell;
    shell.closed = [this] { RestoreMenuItems(MASK_EDITOR); };
    shell.openWizard = [this] { OpenWizard(); };
    GreyMenuItems(MASK_EDITOR);
    AddEditorChild(new TableauWindow(speciesType, std::move(shell)));
}

void MainFrameWindow::OpenWizard() {
    WizardShell wizard;
    wizard.storeAndCloseTableau = [this]() -> int {
        UI_WINDOW_OBJECT* tableau = FindChild(TableauWindow::kStringId);
        if (tableau == nullptr) return 0;
        const int type = gCurrentTableauType;
        RemoveChild(tableau);
        return type;
    };
    wizard.reopenTableau = [this](int type) { OpenTableau(type); };
    OpenCalculationWizard(std::move(wizard));
}

void MainFrameWindow::OpenTableauSwitch() {
    if (gDataWindows[kTableauSwitchSlot] != nullptr) return;
    auto* dialog = new TableauSwitchDialog(gCurrentTableauType);
    gDataWindows[kTableauSwitchSlot] = dialog;
    AddTopLevel(dialog);
}

void MainFrameWindow::RemoveTableau() {
    if (UI_WINDOW_OBJECT* tableau = FindChild(TableauWindow::kStringId)) {
        RemoveChild(tableau);
        RedisplayFrame();
    }
}

void MainFrameWindow::RemoveChild(UI_WINDOW_OBJECT* child) {
    Subtract(child);
    delete child;
}

UI_WINDOW_OBJECT* MainFrameWindow::FindChild(const std::string& stringId) {
    UI_WINDOW_OBJECT* found = Get(stringId);
    return found != this ? found : nullptr;
}

bool MainFrameWindow::ShowOpenChild(const std::string& stringId) {
    UI_WINDOW_OBJECT* open = FindChild(stringId);
    if (open != nullptr) Add(open);
    return open != nullptr;
}

// The guide stays in sight over the RunTime Manager and the Output Manager that it opened, which
// keep the keys and take the commands; the AutoPilot gets its step events back when they close.
void MainFrameWindow::ShowAutoPilotInFront() {
    if (UI_WINDOW_OBJECT* autoPilot = FindChild(AutoPilotWindow::kStringId)) ShowInFront(autoPilot);
}

void MainFrameWindow::CloseRunLog() {
    if (gRunLogWindow == nullptr) return;
    UIW_WINDOW* log = gRunLogWindow;
    RemoveChild(log);
    if (gRunLogWindow == log) gRunLogWindow = nullptr;
    RedisplayFrame();
}

void MainFrameWindow::CloseOutputWindows() {
    for (UIW_WINDOW** table : {gTextWindows, gDataWindows, gGraphWindows}) {
        for (int slot = 0; slot < kWindowSlots; ++slot) {
            UIW_WINDOW* window = table[slot];
            if (window == nullptr) continue;
            RemoveChild(window);
            table[slot] = nullptr;
        }
    }
}

void MainFrameWindow::RedisplayFrame() {
    UIW_WINDOW::Event(UI_EVENT(ZEV_REDISPLAY));
}

void MainFrameWindow::OpenProblem() {
    OpenProblemFile(gRunConfiguration);
    SetProblemTitle(gRunConfiguration.problemPath);
}

void MainFrameWindow::SaveProblem() {
    if (gRunConfiguration.problemPath[0] == '\0') {
        SaveProblemAs();
        return;
    }
    ::SaveProblem(gRunConfiguration);
}

void MainFrameWindow::SaveProblemAs() {
    ::SaveProblemAs(gRunConfiguration);
    SetProblemTitle(gRunConfiguration.problemPath);
}

void MainFrameWindow::StartUp() {
    UIW_WINDOW::Event(UI_EVENT(ZEV_MAXIMIZE));
    AddTopLevel(new StartScreenWindow());
}

// The wizard and the tableau switch are top-level windows: they come back in front of the frame
// whenever the frame becomes current.
void MainFrameWindow::Refresh() {
    for (int slot : {kCalculationWizardSlot, kTableauSwitchSlot}) {
        if (gDataWindows[slot] != nullptr && windowManager != nullptr)
            windowManager->Add(gDataWindows[slot]);
    }
}

// The commands the frame takes before its current child; a window's own buttons (the Wizard of
// the tableau and the RunTime Manager) go past it to that window.
bool MainFrameWindow::RunCommand(EVENT_TYPE command) {
    using Handler = void (*)(MainFrameWindow & frame);
    struct Row {
        EVENT_TYPE command;
        Handler handle;
    };
    static const Row kCommands[] = {
        {CMD_OPEN_PROBLEM, [](MainFrameWindow& f) { f.OpenProblem(); }},
        {CMD_SAVE_PROBLEM, [](MainFrameWindow& f) { f.SaveProblem(); }},
        {CMD_SAVE_PROBLEM_AS, [](MainFrameWindow& f) { f.SaveProblemAs(); }},
        {CMD_PERSONAL_DATABASE,
         [](MainFrameWindow&) { AddTopLevel(new PersonalDatabaseWindow()); }},
        {CMD_SELECT_COMPONENTS, [](MainFrameWindow& f) { f.OpenComponentSelection(); }},
        {CMD_SHOW_START_SCREEN, [](MainFrameWindow&) { AddTopLevel(new StartScreenWindow()); }},
        {CMD_PREFERENCES, [](MainFrameWindow&) { AddTopLevel(new PreferencesWindow()); }},
        {CMD_MULTIRUN_MANAGER,
         [](MainFrameWindow&) {
             if (HasSelectedComponent()) {
                 OpenMultiRunManager();
             } else {
                 ShowTableMessage(MSG_NEEDS_COMPONENT);
             }
         }},
        {CMD_CALCULATE,
         [](MainFrameWindow& f) {
             if (HasSelectedComponent()) {
                 OpenRunTimeManager(f);
             } else {
                 ShowTableMessage(MSG_NEEDS_COMPONENT);
             }
         }},
        {CMD_HELP_TOPICS, [](MainFrameWindow&) { ShowHelp(kHelpTopicsContext); }},
        {CMD_DISCLAIMER, [](MainFrameWindow&) { ShowHelp(kDisclaimerContext); }},
        {CMD_TABLEAU_AQUEOUS, [](MainFrameWindow& f) { f.OpenTableau(kSpeciesAqueous); }},
        {CMD_TABLEAU_FIXED, [](MainFrameWindow& f) { f.OpenTableau(kSpeciesFixed); }},
        {CMD_TABLEAU_NOT_CONSIDERED,
         [](MainFrameWindow& f) { f.OpenTableau(kSpeciesNotConsidered); }},
        {CMD_TABLEAU_DISSOLVED_SOLIDS,
         [](MainFrameWindow& f) { f.OpenTableau(kSpeciesDissolvedSolid); }},
        {CMD_OUTPUT_MANAGER, [](MainFrameWindow& f) { OpenOutputManager(f); }},
        {CMD_CLOSE_OUTPUT_WINDOWS, [](MainFrameWindow& f) { f.CloseOutputWindows(); }},
        {CMD_REMOVE_TABLEAU, [](MainFrameWindow& f) { f.RemoveTableau(); }},
        {CMD_AUTOPILOT, [](MainFrameWindow& f) { f.OpenAutoPilot(); }},
        {CMD_STARTUP, [](MainFrameWindow& f) { f.StartUp(); }},
        {CMD_TABLEAU_SWITCH, [](MainFrameWindow& f) { f.OpenTableauSwitch(); }},
        {CMD_CLOSE_RUN_LOG, [](MainFrameWindow& f) { f.CloseRunLog(); }},
        {CMD_REFRESH, [](MainFrameWindow& f) { f.Refresh(); }},
    };
    for (const Row& row : kCommands) {
        if (row.command != command) continue;
        row.handle(*this);
        return true;
    }
    return false;
}

EVENT_TYPE MainFrameWindow::Event(const UI_EVENT& event) {
    if (RunCommand(event.type)) return 0;
    if (event.type != ZEV_CURRENT) return UIW_WINDOW::Event(event);
    const EVENT_TYPE result = UIW_WINDOW::Event(event);
    if (eventManager != nullptr) eventManager->Put(UI_EVENT(CMD_REFRESH), Q_TAIL);
    return result;
}
