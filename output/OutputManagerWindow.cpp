/*
 * Builds the Output Manager, an MDI window that lists the output objects in a folder and opens
 * views of the chosen one. Choosing an object reloads it along with its component, run and species
 * vectors and its classified kind. FillLists then rebuilds the list widgets from those vectors,
 * and ShowState derives every enable, grey and picture state from the kind, output type, layout
 * and open-dialog flag. The free On*Select functions route selections to the enclosing window by
 * each entry's value. Text, data and graph windows are tracked in shared global slot tables.
 */
#include "output/OutputManagerWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/Utf8Text.h"
#include "engine/csolver.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/DataObject.h"
#include "model/Preferences.h"
#include "model/RunConfiguration.h"
#include "model/TvdStore.h"
#include "output/ControlState.h"
#include "output/DataObjectList.h"
#include "output/DataWindowOpener.h"
#include "output/DirectoryBrowser.h"
#include "output/SpecialReportsDialog.h"
#include "output/TvdCopyDialog.h"
#include "platform/FileSystem.h"
#include "widgets/ColorPanel.h"
#include "widgets/EnclosingWindow.h"
#include "widgets/ShowMessage.h"
#include "widgets/TextWindow.h"
#include "widgets/WindowDressing.h"
#include "widgets/WindowSlots.h"

namespace {

// The window in mini-cells, centred on the screen.
constexpr int kWindowWidth = 850;
constexpr int kWindowHeight = 185;
constexpr int kHalfWidth = 420;
constexpr double kHalfHeightRows = 9.25;
// Output windows opened from here use the first slots only.
constexpr int kOutputSlots = 5;
constexpr int kButtonWidth = 12;
constexpr int kGraphButtonWidth = 13;
constexpr int kButtonFlags = BTF_SEND_MESSAGE | BTF_AUTO_SIZE | BTF_NO_TOGGLE;

constexpr int kOldFormatVersion = 2;
constexpr const char* kNoObjectEntry = "None";
constexpr const char* kNoComponentEntry = "None Available";
constexpr const char* kNoRunEntry = "NONE";
// The component prompt shows the name in 14 characters, cut or blank-padded.
constexpr std::size_t kComponentShown = 14;
constexpr const char* kTypeLabels[] = {"Header", "Log", "MultiRun Variables", "Component Groups",
                                       "Special Reports"};
constexpr const char* kLayoutLabels[] = {"Obs x Variables", "Species x Variables", "Obs x Species"};
constexpr const char* kLayoutPictures[] = {"OBSVAR", "SPCVAR", "OBSPEC"};
constexpr const char* kDisplayUnits[] = {"1. Conc (M)", "2. Log C", "3. Log K", "4. % Total"};

struct ButtonSpec {
    const char* text;
    int command;
    const char* image;
    const char* greyed;
    int width;
};
constexpr ButtonSpec kButtons[] = {
    {"View", CMD_OK, "check", "check2", kButtonWidth},
    {"Graph IT", CMD_GRAPH_IT, "X-YPLOT", "X-YPLOT2", kGraphButtonWidth},
    {"Close", CMD_CANCEL, "cancel", "cancel2", kButtonWidth},
    {"Copy", CMD_COPY_OBJECT, "copy", "copy2", kButtonWidth},
    {"Delete", CMD_DELETE_OBJECT, "CLOSE", "CLOSE2", kButtonWidth},
    {"Help", CMD_HELP, "help", "help2", kButtonWidth},
};

constexpr const char* kInitFailedText =
    "There is a problem in initializing the database engine within your system. All database "
    "options will not work in TAVRIX+ until this is corrected.";
constexpr const char* kOldFormatText =
    "This output object uses a data format that is not compatible\n with the current version of "
    "TAVRIX+.  You will be able to view\n the header and log if you care to re-run the problem.";
constexpr const char* kTextLimitText = "Sorry, no more than 5 text windows can be open at one time";
constexpr const char* kGraphLimitText =
    "Sorry, no more than 5 graphic windows can be open at one time";
constexpr const char* kDeleteQuestion =
    "Do you really want to delete %s?\nThis will close all open widows as well.";
constexpr const char* kCloseQuestion = "Do you really want to close the Output Manager?";
constexpr const char* kCloseCaption = "TAVRIX+";

// Centres the window horizontally: with 80 columns, 80 / 2 * 10 - 420 = -20, which is clamped to
// 0.
int WindowLeft() {
    const int columns = UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->Columns() : 80;
    return std::max(0, columns / 2 * 10 - kHalfWidth);
}

// With 25 rows, integer halving gives 12, so (12 - 9.25) * 10 = 27.5, which truncates to 27.
int WindowTop() {
    const int rows = UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->Rows() : 25;
    return std::max(0, static_cast<int>((rows / 2 - kHalfHeightRows) * 10));
}

// The buffer holds the format plus the value plus one, which is enough once a single %s is
// replaced, because the two format characters leave spare room.
std::string Formatted(const char* format, const std::string& value) {
    std::vector<char> text(std::char_traits<char>::length(format) + value.size() + 1);
    std::snprintf(text.data(), text.size(), format, value.c_str());
    return text.data();
}

template <typename Select>
EVENT_TYPE Dispatch(UI_WINDOW_OBJECT* object, EVENT_TYPE ccode, Select select) {
    // Only select and end-select reach the window, and the entry's value field carries the index
    // or radio value that is passed on.
    if (ccode != ZEV_SELECT && ccode != ZEV_END_SELECT) return ccode;
    if (auto* manager = EnclosingWindow<OutputManagerWindow>(object))
        select(manager, static_cast<int>(object->value));
    return ccode;
}

// The buttons hand their command to this window itself: queued, it would go to whichever output
// window is the frame's current child.
EVENT_TYPE OnManagerButton(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    if (ccode != ZEV_SELECT) return ccode;
    if (auto* manager = EnclosingWindow<OutputManagerWindow>(object))
        manager->Event(UI_EVENT(static_cast<EVENT_TYPE>(object->value)));
    return ccode;
}

// A flat list entry whose value is its index, so selection handlers receive the position in the
// backing vector.
UIW_BUTTON* Entry(const std::string& text, int value, const USER_FUNCTION& function, int width) {
    return new UIW_BUTTON(0, 0, width, text, BTF_NO_3D, WOF_NO_FLAGS, value, "", function);
}

}  // namespace

OutputManagerWindow::OutputManagerWindow(OutputManagerShell shell)
    : UIW_WINDOW(WindowLeft(), WindowTop(), kWindowWidth, kWindowHeight, WOF_MINICELL,
                 WOAF_MDI_OBJECT, kHelpContext),
      shell_(std::move(shell)) {
    StringID(kStringId);
    // The output path is kept apart from the browsed folder because ListObjects cleans leftovers
    // only while the two are equal.
    outputPath_ = AbsoluteDirectory(gRunConfiguration.outputPath);
    directory_ =
        outputPath_.empty() ? AbsoluteDirectory(platform::CurrentDirectory()) : outputPath_;
    platform::ChangeDirectory(directory_);
    // The slot tables are global, so opening the manager forgets any windows recorded there.
    for (int slot = 0; slot < kWindowSlots; ++slot) {
        gTextWindows[slot] = nullptr;
        gDataWindows[slot] = nullptr;
        gGraphWindows[slot] = nullptr;
    }
    tables_.compatibility = kTableCompatibilityFox;
    // A failed engine start is reported, but construction continues and the window still lists
    // objects.
    if (code4init(&tables_) != 0) ShowMessage(kInitFailedText);
    // Objects are listed before any widget exists; this sets only the loaded state, which
    // FillLists later copies into the widgets.
    ListObjects(true);

    AddWindowDressing(this, "Output Manager");
    // The panel first, so that the layout group, pictures and lists lie on top of it.
    Add(new ColorPanel(75, 80, 700, 62, CLR_WHITE, CLR_BLACK, 1));

    componentPrompt_ = new UIW_PROMPT(1, 0, 26, "");
    componentPrompt_->SetFont(FNT_DIALOG_FONT);
    Add(componentPrompt_);
    typeGroup_ = new UIW_GROUP(1, 1, 26, 7, "Output Type:");
    for (int type = 0; type < kTypeCount; ++type) {
        typeRadios_[type] = new UIW_BUTTON(1, type + 1, 22, kTypeLabels[type], BTF_RADIO_BUTTON,
                                           WOF_NO_FLAGS, type, "", OnOutputTypeSelect);
        typeGroup_->Add(typeRadios_[type]);
    }
    Add(typeGroup_);
    Add(new UIW_PROMPT(30, 0, "Data Object:"));
    objectList_ = new UIW_COMBO_BOX(30, 1, 24, 8);
    Add(objectList_);
    componentList_ = new UIW_VT_LIST(30, 3, 24, 5, WOF_BORDER | WOF_NON_FIELD_REGION);
    Add(componentList_);
    browser_ = new DirectoryBrowser(57, 0, 27, 7, directory_);
    browser_->onChanged = [this] { Event(UI_EVENT(CMD_DIRECTORY_CHANGED)); };
    Add(browser_);

    AddLayoutChoices();
    AddButtons();
    // FillLists and ShowState use every widget created above, so they run last.
    FillLists();
    ShowState();
    // Only a header-and-log object of format version 2 triggers the warning, and it is checked
    // only for the object selected at opening.
    if (kind_ == kHeaderAndLogOnly && object_.Version() == kOldFormatVersion)
        ShowMessage(kOldFormatText);
}

// The layout radio buttons, each with its picture and value list below it.
void OutputManagerWindow::AddLayoutChoices() {
    layoutGroup_ = new UIW_GROUP(9, 8, 68, 3, "");
    // Radios sit 22 cells apart, at columns 1, 23 and 45 within the group.
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        layoutRadios_[layout] =
            new UIW_BUTTON(1 + 22 * layout, 1, 21, kLayoutLabels[layout], BTF_RADIO_BUTTON,
                           WOF_NO_FLAGS, layout, "", OnTableLayoutSelect);
        layoutGroup_->Add(layoutRadios_[layout]);
    }
    Add(layoutGroup_);
    const int columns[3] = {9, 32, 55};
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        pictures_[layout] = new UIW_ICON(columns[layout], 11, kLayoutPictures[layout]);
        Add(pictures_[layout]);
        valueLists_[layout] = new UIW_COMBO_BOX(columns[layout] + 7, 12, 14, 6);
        Add(valueLists_[layout]);
    }
    // Only the Obs x Species list holds fixed entries, the four display units; FillLists fills the
    // other two lists from runs and species.
    for (int unit = 0; unit < 4; ++unit)
        valueLists_[kObsBySpecies]->Add(Entry(kDisplayUnits[unit], unit, OnDisplayUnitSelect, 13));
}

void OutputManagerWindow::AddButtons() {
    const int lefts[kButtonCount] = {3, 16, 30, 44, 57, 70};
    // Each button's value is its command.
    for (int b = 0; b < kButtonCount; ++b) {
        buttons_[b] =
            new UIW_BUTTON(lefts[b], 15, kButtons[b].width, kButtons[b].text, kButtonFlags,
                           WOF_NO_FLAGS, kButtons[b].command, kButtons[b].image, OnManagerButton);
        Add(buttons_[b]);
    }
    // Enter views the chosen output and Escape is Close, wherever the focus is; while a dialog
    // the window opened holds its buttons greyed, neither key does anything.
    SetDefaultButton(buttons_[kView]);
    SetCancelButton(buttons_[kClose]);
}

OutputManagerWindow::~OutputManagerWindow() {
    // Undoes the engine start made in the constructor, then marks the output step done and tells
    // the shell that the window closed.
    code4initUndo(&tables_);
    gPreferences.outputDone = 1;
    if (shell_.closed) shell_.closed();
}

int OutputManagerWindow::ClassifyObject(const TvdDescriptor* descriptor) {
    return ClassifyDescriptor(descriptor);
}

std::string OutputManagerWindow::SelectedName() const {
    // With no objects, the "None" placeholder stands in, matching the single entry that FillLists
    // shows.
    return objectNames_.empty() ? std::string(kNoObjectEntry) : objectNames_[selectedObject_];
}

std::string OutputManagerWindow::ObjectPath() const {
    return objectNames_.empty() ? std::string(kNoDescriptorPath)
                                : JoinDirectoryAndName(directory_, objectNames_[selectedObject_]);
}

void OutputManagerWindow::ListObjects(bool preselect) {
    // Leftovers of runs never imported are cleaned in the Output Path only, never in a folder
    // the user browsed to.
    const bool clean = !outputPath_.empty() && directory_ == outputPath_;
    objectNames_.clear();
    // The count runs first, with cleaning only in the Output Path, and names are listed only when
    // at least one object is found.
    if (CountTvdObjects(directory_, clean) > 0) objectNames_ = ListTvdObjects(directory_);
    selectedObject_ = 0;
    if (preselect && !objectNames_.empty()) {
        // The configured output name is upper-cased before PreselectedObject matches it against
        // the listed names.
        std::string outputName = gRunConfiguration.outputName;
        for (char& c : outputName)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        selectedObject_ = PreselectedObject(objectNames_, outputName);
    }
    LoadObject();
}

void OutputManagerWindow::LoadObject() {
    // A new object resets the component, run and species choices, since their indices belonged to
    // the previous object.
    selectedComponent_ = 0;
    selectedRun_ = 0;
    selectedSpecies_ = 0;
    object_ =
        objectNames_.empty() ? DataObject() : DataObject(directory_, objectNames_[selectedObject_]);
    RefreshObjectKind();
    componentNames_.clear();
    runNames_.clear();
    // Component and run names are read only for a full object; header-and-log objects keep the
    // placeholders.
    if (kind_ == kFullObject) {
        componentNames_ = object_.ComponentNames();
        runNames_ = object_.RunNames();
    }
    // The placeholders keep both vectors non-empty, so the clamp in SelectRun and the component
    // index read in ShowState and View stay in range.
    if (componentNames_.empty()) componentNames_.push_back(kNoComponentEntry);
    if (runNames_.empty()) runNames_.push_back(kNoRunEntry);
    LoadSpeciesList(0);
}

void OutputManagerWindow::LoadSpeciesList(int component) {
    species_.clear();
    if (kind_ == kFullObject) {
        // Each species keeps its id for the data view and a name cut to the engine's species name
        // length.
        for (const ObjectSpecies& species : object_.Species(component))
            species_.push_back(
                {species.id, base::WholeCharacters(species.name, engine::kSpeciesNameLength)});
    }
    // A single NONE entry with id 0 keeps the species list non-empty for SelectSpecies and View.
    if (species_.empty()) species_.push_back({0, kNoRunEntry});
}

void OutputManagerWindow::FillLists() {
    // Each list is destroyed and refilled rather than edited, and its current index is then
    // restored from the saved selection.
    objectList_->Destroy();
    const std::vector<std::string> shown =
        objectNames_.empty() ? std::vector<std::string>{kNoObjectEntry} : objectNames_;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i)
        objectList_->Add(Entry(shown[i], i, OnDataObjectSelect, 23));
    objectList_->SetCurrentIndex(selectedObject_);
    componentList_->Destroy();
    componentList_->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    for (int i = 0; i < static_cast<int>(componentNames_.size()); ++i)
        componentList_->Add(Entry(componentNames_[i], i, OnOutputComponentSelect, 21));
    componentList_->SetCurrentIndex(selectedComponent_);
    // Runs fill the Species x Variables list and species fill the Obs x Variables list; the Obs x
    // Species unit list is never refilled, only repositioned.
    valueLists_[kSpeciesByVariables]->Destroy();
    for (int i = 0; i < static_cast<int>(runNames_.size()); ++i)
        valueLists_[kSpeciesByVariables]->Add(Entry(runNames_[i], i, OnRunSelect, 13));
    valueLists_[kSpeciesByVariables]->SetCurrentIndex(selectedRun_);
    valueLists_[kObsByVariables]->Destroy();
    for (int i = 0; i < static_cast<int>(species_.size()); ++i)
        valueLists_[kObsByVariables]->Add(Entry(species_[i].name, i, OnSpeciesSelect, 13));
    valueLists_[kObsByVariables]->SetCurrentIndex(selectedSpecies_);
    valueLists_[kObsBySpecies]->SetCurrentIndex(selectedUnit_);
}

// Every enable and grey state of the window, from the kind, the output type and the layout.
void OutputManagerWindow::ShowState() {
    const bool any = kind_ != kNoObject;
    const bool full = kind_ == kFullObject;
    // The component name is read only for a full object; LoadObject leaves at least one name and
    // SelectComponent checks the range.
    const std::string component =
        full ? componentNames_[static_cast<std::size_t>(selectedComponent_)] : std::string();
    // The name is cut or padded to 14 characters by character count, so the prompt text keeps the
    // same width.
    componentPrompt_->SetText(
        full ? " Component: " +
                   base::LeftAligned(base::CharacterSlice(component, 0, kComponentShown),
                                     kComponentShown)
             : "");
    componentPrompt_->SetPalette(full ? gEditModePalette : gNormalPalette);
    layoutGroup_->SetText(full ? Formatted("How to Display %s Data", component) : "");

    SetEnabled(objectList_, any, true);
    EnableRadioGroup(typeGroup_, kTypeCount, any);
    for (int type = 0; type < kTypeCount; ++type) {
        bool enabled = any;
        // Multi-run variables need a full object with a multi-run table, component groups and
        // special reports need a full object, and header and log need any object.
        if (type == kMultiRunVariables) enabled = full && object_.HasMultiRunTable();
        if (type >= kComponentGroups) enabled = full;
        SetEnabled(typeRadios_[type], enabled, true);
        // Every radio is updated so that only the stored output type shows as chosen.
        typeRadios_[type]->SetSelected(type == outputType_);
    }
    SetEnabled(componentList_, LayoutGroupEnabled(), true);
    UpdateLayoutRadios();
    // A Graphics Manager or Special Reports dialog opened from here holds every button.
    const bool free = !dialogOpen_;
    // The order follows kButtons: View, Graph IT, Close, Copy, Delete, Help. Close and Help stay
    // usable for every kind and are held only while a dialog is open.
    const bool enabled[kButtonCount] = {any && free, full && free, free,
                                        any && free, any && free,  free};
    for (int b = 0; b < kButtonCount; ++b) {
        SetEnabled(buttons_[b], enabled[b], false);
        // Disabled buttons also switch to their greyed picture from kButtons.
        buttons_[b]->SetImage(enabled[b] ? kButtons[b].image : kButtons[b].greyed);
    }
}

void OutputManagerWindow::EnableRadioGroup(UIW_GROUP* group, int itemCount, bool enable) {
    SetEnabled(group, enable, false);
    int item = 0;
    // Only the first itemCount button children are dimmed; other children are skipped and not
    // counted.
    for (UI_WINDOW_OBJECT* child : group->Children()) {
        if (item == itemCount) break;
        if (dynamic_cast<UIW_BUTTON*>(child) == nullptr) continue;
        child->SetPalette(enable ? gNormalPalette : gDimmedPalette);
        ++item;
    }
}

void OutputManagerWindow::RefreshObjectKind() {
    // The output type falls back to Header on each load, since the previous type may not be
    // enabled for the new object's kind.
    kind_ = ClassifyObject(objectNames_.empty() ? nullptr : &object_.Descriptor());
    outputType_ = kHeader;
}

bool OutputManagerWindow::LayoutGroupEnabled() const {
    // The layout choices apply only to component groups of a full object.
    return kind_ == kFullObject && outputType_ == kComponentGroups;
}

void OutputManagerWindow::UpdateLayoutRadios() {
    const bool groups = LayoutGroupEnabled();
    EnableRadioGroup(layoutGroup_, kLayoutCount, groups);
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        SetEnabled(layoutRadios_[layout], groups, true);
        layoutRadios_[layout]->SetSelected(layout == layout_);
        // Only the chosen layout's picture and value list are active, and only while the group is
        // enabled.
        ShowLayout(layout, groups && layout == layout_);
    }
}

void OutputManagerWindow::SetLayoutActive(bool active) {
    ShowLayout(layout_, active && LayoutGroupEnabled());
}

void OutputManagerWindow::ShowLayout(int layout, bool active) {
    // Inactive pictures use the same name with an "_INACTIVE" suffix, for example
    // "OBSVAR_INACTIVE".
    pictures_[layout]->SetImage(std::string(kLayoutPictures[layout]) + (active ? "" : "_INACTIVE"));
    SetEnabled(valueLists_[layout], active, true);
}

void OutputManagerWindow::SelectDataObject(int index) {
    // Indexes outside the listed objects are ignored, including the None placeholder's index 0
    // when the folder is empty.
    if (index < 0 || index >= static_cast<int>(objectNames_.size())) return;
    selectedObject_ = index;
    LoadObject();
    FillLists();
    ShowState();
}

void OutputManagerWindow::SelectComponent(int index) {
    if (kind_ != kFullObject || index < 0 || index >= static_cast<int>(componentNames_.size()))
        return;
    selectedComponent_ = index;
    // The species list belongs to the component, so its index restarts at 0 before the list is
    // reloaded.
    selectedSpecies_ = 0;
    LoadSpeciesList(index);
    FillLists();
    ShowState();
}

void OutputManagerWindow::SelectOutputType(int value) {
    // Values outside Header to Special Reports are ignored, and whether the choice is allowed is
    // shown by ShowState.
    if (value < kHeader || value > kSpecialReports) return;
    outputType_ = value;
    ShowState();
}

void OutputManagerWindow::SelectLayout(int value) {
    if (value < 0 || value >= kLayoutCount) return;
    // The old layout is made inactive before layout_ changes, so only one picture and one list
    // stay active.
    SetLayoutActive(false);
    layout_ = value;
    SetLayoutActive(true);
}

void OutputManagerWindow::SelectDisplayUnit(int index) {
    // The four display units are indexed 0 to 3.
    selectedUnit_ = std::clamp(index, 0, 3);
}

void OutputManagerWindow::SelectRun(int index) {
    // runNames_ always holds at least the NONE placeholder after LoadObject, so the upper bound is
    // never below 0.
    selectedRun_ = std::clamp(index, 0, static_cast<int>(runNames_.size()) - 1);
}

void OutputManagerWindow::SelectSpecies(int index) {
    selectedSpecies_ = std::clamp(index, 0, static_cast<int>(species_.size()) - 1);
}

void OutputManagerWindow::RebuildLists() {
    // Changing folder or deleting an object resets the unit and relists without preselecting the
    // configured output, so the first object is chosen.
    selectedUnit_ = 0;
    ListObjects(false);
    FillLists();
    ShowState();
    Redisplay();
}

EVENT_TYPE OutputManagerWindow::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_OK:
            View();
            return event.type;
        case CMD_CANCEL:
        case ZEV_CLOSE:
            Close();
            return event.type;
        case CMD_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kHelpContext);
            return event.type;
        case CMD_COPY_OBJECT:
            CopyObject();
            return event.type;
        case CMD_DELETE_OBJECT:
            DeleteObject();
            return event.type;
        case CMD_COLUMN_EXTRACT_DONE: {
            // When the column extraction finishes, its view reopens on the current object's path;
            // an empty error text means success.
            const std::string error =
                OpenColumnExtractView(ObjectPath(), this, shell_.addOutputWindow);
            if (!error.empty()) ShowMessage(error);
            return event.type;
        }
        case CMD_GRAPH_IT:
            OpenGraphIt();
            return event.type;
        // The dialog has closed, so the buttons held by SetDialogOpen(true) are released.
        case CMD_OUTPUT_DIALOG_CLOSED:
            SetDialogOpen(false);
            return event.type;
        case CMD_REFRESH:
            // Refresh is consumed here without reaching the base window.
            return event.type;
        case CMD_DIRECTORY_CHANGED:
            // The browser's change callback lands here, and the new folder's objects replace the
            // lists.
            directory_ = browser_->Directory();
            RebuildLists();
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}

void OutputManagerWindow::View() {
    if (kind_ == kNoObject) return;
    // The three type checks are mutually exclusive, so at most one kind of view opens per request.
    if (outputType_ == kHeader || outputType_ == kLog) OpenTextWindow(outputType_ == kLog);
    if (outputType_ == kMultiRunVariables || outputType_ == kComponentGroups) {
        // selectedSpecies_ always indexes species_, which LoadSpeciesList never leaves empty.
        const SpeciesListEntry& species = species_[static_cast<std::size_t>(selectedSpecies_)];
        const DataViewChoice choice{directory_,
                                    SelectedName(),
                                    outputType_ == kComponentGroups,
                                    selectedComponent_,
                                    componentNames_[static_cast<std::size_t>(selectedComponent_)],
                                    layout_,
                                    species.id,
                                    species.name,
                                    selectedRun_,
                                    selectedUnit_,
                                    kDisplayUnits[selectedUnit_]};
        const std::string error = OpenDataView(choice, this, shell_.addOutputWindow);
        if (!error.empty()) ShowMessage(error);
    }
    if (outputType_ == kSpecialReports) {
        // A free text slot among the first five is required before the Special Reports dialog
        // opens.
        if (FirstFreeSlot(gTextWindows, kOutputSlots) < 0) {
            ShowMessage(kTextLimitText);
            return;
        }
        // The buttons stay held until CMD_OUTPUT_DIALOG_CLOSED arrives.
        RestoreIfMaximized(true);
        SetDialogOpen(true);
        OpenSpecialReports(this, SelectedName(), directory_, shell_.addOutputWindow);
    }
}

void OutputManagerWindow::OpenGraphIt() {
    // Graph IT needs a full object and a shell callback to open it.
    if (kind_ != kFullObject || !shell_.openGraphIt) return;
    if (FirstFreeSlot(gGraphWindows, kOutputSlots) < 0) {
        ShowMessage(kGraphLimitText);
        return;
    }
    RestoreIfMaximized(false);
    SetDialogOpen(true);
    shell_.openGraphIt(directory_, SelectedName());
}

void OutputManagerWindow::RestoreIfMaximized(bool redisplayFrame) {
    // Only a maximized window is restored, and the frame is redisplayed only when asked and when
    // the shell provides a callback.
    if ((woStatus & WOS_MAXIMIZED) == 0) return;
    UIW_WINDOW::Event(UI_EVENT(ZEV_RESTORE));
    if (redisplayFrame && shell_.redisplayFrame) shell_.redisplayFrame();
}

void OutputManagerWindow::SetDialogOpen(bool open) {
    dialogOpen_ = open;
    ShowState();
}

void OutputManagerWindow::OpenTextWindow(bool log) {
    // The slot is checked before the object and the file, so the limit message comes first when
    // all five slots are taken.
    const int slot = FirstFreeSlot(gTextWindows, kOutputSlots);
    if (slot < 0) {
        ShowMessage(kTextLimitText);
        return;
    }
    if (!object_.IsRead()) {
        ShowMessage(object_.Error());
        return;
    }
    const std::string file = log ? object_.LogFile() : object_.HeaderFile();
    if (!platform::FileExists(file)) {
        ShowMessage("The file " + file + " cannot be found.");
        return;
    }
    RestoreIfMaximized(true);
    auto* window = new TextWindow(file, slot, SelectedName() + (log ? " LOG" : " HEADER"));
    // The slot is recorded before the window is handed on, so later slot searches and Close see it
    // as taken.
    gTextWindows[slot] = window;
    // The shell callback is preferred; without it the window joins this window's parent, and with
    // neither it is only recorded in the slot.
    if (shell_.addOutputWindow) {
        shell_.addOutputWindow(window);
    } else if (Parent() != nullptr) {
        Parent()->Add(window);
    }
}

void OutputManagerWindow::DeleteObject() {
    if (kind_ == kNoObject) return;
    // The object's name is formatted into the question, and declining leaves everything untouched.
    if (!AskQuestion(Formatted(kDeleteQuestion, SelectedName()), "")) return;
    // Open output windows are closed before the object's files are deleted.
    if (shell_.closeOutputWindows) shell_.closeOutputWindows();
    std::string error;
    // A failed delete shows its error, but the frame and lists are still refreshed from the
    // folder.
    if (DeleteTvdObject(ObjectPath(), &error) != kTvdDone) ShowMessage(error);
    if (shell_.redisplayFrame) shell_.redisplayFrame();
    RebuildLists();
}

void OutputManagerWindow::CopyObject() {
    // Needs an object and a window manager to centre the copy dialog in.
    if (kind_ == kNoObject || windowManager == nullptr) return;
    auto* dialog = new TvdCopyDialog(SelectedName(), directory_);
    windowManager->AddCentered(dialog);
}

void OutputManagerWindow::Close() {
    bool open = false;
    // Every slot of all three tables is checked, not only the five output slots this window fills.
    for (UIW_WINDOW* const* table : {gTextWindows, gDataWindows, gGraphWindows}) {
        for (int slot = 0; slot < kWindowSlots; ++slot) open |= table[slot] != nullptr;
    }
    if (open) {
        // Declining the question keeps the manager and its windows open.
        if (!AskQuestion(kCloseQuestion, kCloseCaption)) return;
        if (shell_.closeOutputWindows) shell_.closeOutputWindows();
    }
    // When no output window is open, the manager closes without asking.
    UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE_MDI_CHILD));
}

EVENT_TYPE OnDataObjectSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    // Each handler maps a list or radio entry's value to one Select method of the enclosing
    // manager.
    return Dispatch(object, ccode, [](OutputManagerWindow* m, int v) { m->SelectDataObject(v); });
}
EVENT_TYPE OnOutputComponentSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return Dispatch(object, ccode, [](OutputManagerWindow* m, int v) { m->SelectComponent(v); });
}
EVENT_TYPE OnOutputTypeSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return Dispatch(object, ccode, [](OutputManagerWindow* m, int v) { m->SelectOutputType(v); });
}
EVENT_TYPE OnTableLayoutSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return Dispatch(object, ccode, [](OutputManagerWindow* m, int v) { m->SelectLayout(v); });
}
EVENT_TYPE OnDisplayUnitSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return Dispatch(object, ccode, [](OutputManagerWindow* m, int v) { m->SelectDisplayUnit(v); });
}
EVENT_TYPE OnRunSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return Dispatch(object, ccode, [](OutputManagerWindow* m, int v) { m->SelectRun(v); });
}
EVENT_TYPE OnSpeciesSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return Dispatch(object, ccode, [](OutputManagerWindow* m, int v) { m->SelectSpecies(v); });
}
