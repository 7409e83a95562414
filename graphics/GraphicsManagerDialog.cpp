/*
 * Lets the user choose what to plot from one data object, and opens a graph window for it.
 * OpenGraphicsManager refuses an object that cannot be read or holds nothing; otherwise it builds
 * the modal dialog. The dialog reads the run kind, components, species entries and multi-run
 * fields before building its lists, and SelectGraphType then enables the controls the chosen graph
 * uses. Plot writes the plot-data file while a notice shows, reads it back through
 * GraphWindow::ReadPlotData and places a new GraphWindow in a free slot of gGraphWindows. The
 * closed callback runs once, however the dialog ends.
 */
#include "graphics/GraphicsManagerDialog.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <utility>

#include "base/Utf8Text.h"
#include "graphics/ChoiceLists.h"
#include "graphics/GraphWindow.h"
#include "graphics/GraphicsShell.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "platform/FileSystem.h"
#include "widgets/ShowMessage.h"
#include "widgets/WindowSlots.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 15;
constexpr int kListColumn = 15;
constexpr int kListWidth = 19;
constexpr int kRightColumn = 37;
constexpr int kComponentListNameLength = 19;
constexpr int kXNameLength = 25;
constexpr int kTitleLength = 79;
// Rows of the graph type, component, observation and units lists; the X list and the Y list
// start on the first two.
constexpr int kChoiceRows[4] = {4, 6, 8, 10};
// The buttons sit on row 6 + 7 = 13.
constexpr int kButtonRow = kChoiceRows[1] + 7;
constexpr int kProgressWidth = 50;
constexpr int kProgressHeight = 4;

// Indexed by runKind_, which ReadChoices clamps to 0 .. 3.
constexpr const char* kRunKindNames[] = {"SINGLE RUN", "TITRATION", "2-WAY", "FIELD DATA"};
constexpr const char* kAnalysisNames[] = {"", "Titration", "2-Way", "Field Data"};
constexpr const char* kNoTickText = "You need to select at least one Y Axis species";
constexpr const char* kNoSlotText = "Sorry, no more than 5 Graphic windows can be open at one time";

// The object's name in 30 letters, right-aligned; a longer one is cut to 26 and marked.
std::string ShownObjectName(const std::string& name) {
    // Counts are characters, not bytes: a 35-character name shows as its first 26 characters
    // followed by "...tvd".
    constexpr std::size_t kShown = 30, kCut = 26;
    if (base::Utf8CharacterCount(name) <= kShown) return base::RightAligned(name, kShown);
    return base::CharacterSlice(name, 0, kCut) + "...tvd";
}

/// The "Extracting Graphical Data." notice while the writers run; gone with its scope.
class ExtractionNotice {
  public:
    ExtractionNotice() {
        // Without a window manager no window is built, and the destructor has nothing to remove.
        if (UI_WINDOW_OBJECT::windowManager == nullptr) return;
        window_ = new UIW_WINDOW(0, 0, kProgressWidth, kProgressHeight);
        window_->Add(new UIW_PROMPT(0, 0, kProgressWidth - 2, "Extracting Graphical Data.",
                                    WOF_JUSTIFY_CENTER));
        window_->Add(
            new UIW_PROMPT(0, 1, kProgressWidth - 2, "Please Wait...", WOF_JUSTIFY_CENTER));
        window_->Add(new UIW_BORDER());
        UI_WINDOW_OBJECT::windowManager->AddCentered(window_);
    }
    ~ExtractionNotice() {
        if (window_ == nullptr) return;
        // The window leaves the manager before it is deleted.
        if (UI_WINDOW_OBJECT::windowManager != nullptr)
            UI_WINDOW_OBJECT::windowManager->Subtract(window_);
        delete window_;
    }
    // A copy would hand the same window to two destructors.
    ExtractionNotice(const ExtractionNotice&) = delete;
    ExtractionNotice& operator=(const ExtractionNotice&) = delete;

  private:
    UIW_WINDOW* window_ = nullptr;
};

std::string PlotDataPath() {
    // The temporary names are made on first use, while this name is still empty.
    if (gGraphDataFileName[0] == '\0') MakeTemporaryNames();
    return JoinDirectoryAndName(gRunConfiguration.storagePath, gGraphDataFileName);
}

}  // namespace

GraphicsManagerDialog::GraphicsManagerDialog(DataObject object, std::function<void()> closed,
                                             int component)
    : UIW_WINDOW(10, 4, kWidth, kHeight, WOF_NO_FLAGS, WOAF_MODAL, kHelpContext),
      object_(std::move(object)),
      directory_(object_.Directory()),
      objectName_(object_.DescriptorName()),
      closed_(std::move(closed)) {
    // ReadChoices runs first: the information line needs runKind_, and the lists need the names,
    // ticks and entries.
    ReadChoices(component);
    information_ =
        "Object File: " + ShownObjectName(objectName_) + "  Run Type: " + kRunKindNames[runKind_];
    auto* information = new UIW_PROMPT(0, 0, kWidth - 2, information_, WOF_JUSTIFY_CENTER);
    information->SetFont(2);
    Add(information);
    Add(new UIW_PROMPT(1, 2, 13, "Graph Title:"));
    titleField_ = new UIW_STRING(kListColumn, 2, kWidth - kListColumn - 3, title_, kTitleLength);
    Add(titleField_);
    AddGraphChoices();
    AddAxisChoices();
    auto* plot = new UIW_BUTTON(1, kButtonRow, 10, "&Plot", BTF_NO_TOGGLE | BTF_SEND_MESSAGE,
                                WOF_JUSTIFY_CENTER, CMD_ACCEPT, "check");
    Add(plot);
    auto* cancel = new UIW_BUTTON(12, kButtonRow, 10, "&Cancel", BTF_NO_TOGGLE | BTF_SEND_MESSAGE,
                                  WOF_JUSTIFY_CENTER, CMD_CANCEL, "cancel");
    Add(cancel);
    Add(new UIW_BUTTON(23, kButtonRow, 10, "&Help", BTF_NO_TOGGLE | BTF_SEND_MESSAGE,
                       WOF_JUSTIFY_CENTER, CMD_HELP, "help"));
    Add(new UIW_BORDER());
    Add(new UIW_SYSTEM_BUTTON());
    Add(new UIW_TITLE(kTitle));
    // Enter plots and Escape cancels, wherever the focus is.
    SetDefaultButton(plot);
    SetCancelButton(cancel);

    // A single run offers only a bar chart, so the type list is locked; other runs open on X-Y
    // Plot. SelectGraphType must come after both Add calls, because it touches the prompts and
    // lists they create.
    if (runKind_ == kSingleRun) {
        typeList_->SetSelectable(false);
        graphType_ = kBarChart;
    } else {
        typeList_->SetCurrentIndex(kXYPlot);
        graphType_ = kXYPlot;
    }
    SelectGraphType(graphType_);
}

void GraphicsManagerDialog::ReadChoices(int component) {
    // Clamping keeps runKind_ a valid index into kRunKindNames and kAnalysisNames.
    runKind_ = std::clamp(object_.MultiRunKind(), 0, 3);
    for (const std::string& name : object_.ComponentNames())
        componentNames_.push_back(base::WholeCharacters(name, kComponentListNameLength));
    // One tick vector per component, sized by its species count (a negative count gives none); the
    // ticks survive switching components.
    for (int c = 0; c < object_.ComponentCount(); ++c)
        ticks_.emplace_back(static_cast<std::size_t>(std::max(0, object_.SpeciesCount(c))), 0);
    xNames_ = object_.MultiRunFieldNames();
    for (std::string& name : xNames_) name = base::WholeCharacters(name, kXNameLength);
    // "None" gives the X list an item and keeps the upper bound of SelectXAxis's clamp at 0 or
    // more.
    if (xNames_.empty()) xNames_.push_back("None");
    // An out-of-range component keeps component_'s initial value.
    if (component >= 0 && component < static_cast<int>(ticks_.size())) component_ = component;
    // entriesFailure_ receives the reason when the species cannot be read; Plot refuses on it.
    entries_ = GraphSpeciesEntries(object_, component_, &entriesFailure_);
}

void GraphicsManagerDialog::AddGraphChoices() {
    Add(new UIW_PROMPT(1, kChoiceRows[0], 13, "Graph Type:", WOF_JUSTIFY_RIGHT));
    typeList_ = MakeChoiceList(kListColumn, kChoiceRows[0], kListWidth, {"Bar Chart", "X-Y Plot"},
                               0, OnGraphTypeSelect);
    Add(typeList_);
    Add(new UIW_PROMPT(1, kChoiceRows[1], 13, "Component:", WOF_JUSTIFY_RIGHT));
    componentList_ = MakeChoiceList(kListColumn, kChoiceRows[1], kListWidth, componentNames_,
                                    component_, OnComponentSelect);
    Add(componentList_);
    observationPrompt_ = new UIW_PROMPT(1, kChoiceRows[2], 13, "Observation:", WOF_JUSTIFY_RIGHT);
    Add(observationPrompt_);
    // The observation list starts on the first run, the units list on unitsIndex_.
    observationList_ = MakeChoiceList(kListColumn, kChoiceRows[2], kListWidth, object_.RunNames(),
                                      0, OnObservationSelect);
    Add(observationList_);
    unitsPrompt_ = new UIW_PROMPT(1, kChoiceRows[3], 13, "Units:", WOF_JUSTIFY_RIGHT);
    Add(unitsPrompt_);
    unitsList_ =
        MakeChoiceList(kListColumn, kChoiceRows[3], kListWidth,
                       {"Conc. (M)", "Log C", "Log K", "% Total"}, unitsIndex_, OnUnitsSelect);
    Add(unitsList_);
}

void GraphicsManagerDialog::AddAxisChoices() {
    xPrompt_ = new UIW_PROMPT(kRightColumn, kChoiceRows[0], "X Axis:");
    xPrompt_->SetFont(2);
    Add(xPrompt_);
    xList_ = MakeChoiceList(kRightColumn + 9, kChoiceRows[0], kWidth - kRightColumn - 12, xNames_,
                            0, OnXAxisSelect);
    Add(xList_);
    yPrompt_ = new UIW_PROMPT(kRightColumn, kChoiceRows[1], "Y Axis:");
    yPrompt_->SetFont(2);
    Add(yPrompt_);
    speciesList_ = new UIW_VT_LIST(kRightColumn, kChoiceRows[1] + 1, kWidth - kRightColumn - 3, 6);
    Add(speciesList_);
    // Needs speciesList_, created just above.
    FillSpeciesList();
}

GraphicsManagerDialog::~GraphicsManagerDialog() {
    // Closed through its system menu too: the Output Manager hears of it whichever way.
    Finish();
}

void GraphicsManagerDialog::Finish() {
    // The callback is moved out and cleared before it runs, so only the first call reaches it,
    // even when the callback leads back here or the destructor calls again after OK or Cancel.
    if (!closed_) return;
    std::function<void()> closed = std::move(closed_);
    closed_ = nullptr;
    closed();
}

int GraphicsManagerDialog::YLimit() const {
    // A two-way run allows one Y species; the others allow kMaxYSpecies.
    return runKind_ == kTwoWayRun ? 1 : kMaxYSpecies;
}

void GraphicsManagerDialog::FillSpeciesList() {
    // Destroy empties the list, and a new scroll bar is added before the boxes.
    speciesList_->Destroy();
    speciesList_->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    std::vector<int>& ticks = ticks_[static_cast<std::size_t>(component_)];
    // Only the species observation 1 lists can be ticked; the writers read one tick per entry.
    ticks.resize(entries_.size(), 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto* box =
            new UIW_BUTTON(0, 0, kWidth - kRightColumn - 5, entries_[i].text, BTF_CHECK_BOX,
                           WOF_NO_FLAGS, static_cast<EVENT_TYPE>(i), "", OnYAxisSpeciesToggle);
        box->SetFont(3);
        speciesList_->Add(box);
        ShowSpeciesBox(static_cast<int>(i));
    }
}

void GraphicsManagerDialog::ShowSpeciesBox(int index) {
    // An item that is not a button is skipped.
    auto* box = dynamic_cast<UIW_BUTTON*>(speciesList_->Item(index));
    if (box == nullptr) return;
    const bool ticked =
        ticks_[static_cast<std::size_t>(component_)][static_cast<std::size_t>(index)] != 0;
    box->SetSelected(ticked);
    // A bar chart uses no Y species, so every box is dimmed whatever its tick; an X-Y plot colours
    // ticked boxes.
    if (graphType_ == kBarChart)
        box->SetPalette(gDimmedPalette);
    else
        box->SetPalette(ticked ? gSelectedPalette : gNormalPalette);
}

void GraphicsManagerDialog::SelectGraphType(int index) {
    // Any index other than kXYPlot means a bar chart.
    graphType_ = index == kXYPlot ? kXYPlot : kBarChart;
    const bool xy = graphType_ == kXYPlot;
    // A prompt is dimmed by switching it off: a palette would paint a box round it.
    observationPrompt_->SetSelectable(!xy);
    observationList_->SetSelectable(!xy);
    for (UIW_PROMPT* prompt : {unitsPrompt_, xPrompt_, yPrompt_}) prompt->SetSelectable(xy);
    unitsList_->SetSelectable(xy);
    // The observation applies only to a bar chart, and units, X and Y only to an X-Y plot; the X
    // list also stays off for a two-way run.
    xList_->SetSelectable(xy && runKind_ != kTwoWayRun);
    speciesList_->SetSelectable(xy);
    // Repaints each box for the new type.
    for (int i = 0; i < speciesList_->Count(); ++i) ShowSpeciesBox(i);
}

void GraphicsManagerDialog::SelectComponent(int index) {
    if (index < 0 || index >= static_cast<int>(ticks_.size())) return;
    component_ = index;
    // The other components' ticks are kept; only the entries and boxes are replaced.
    entries_ = GraphSpeciesEntries(object_, index, &entriesFailure_);
    FillSpeciesList();
    speciesList_->Information(INFO_CHANGED_FLAGS);
}

void GraphicsManagerDialog::SelectObservation(int index) {
    // A negative index becomes 0.
    observation_ = std::max(0, index);
}

void GraphicsManagerDialog::SelectUnits(int index) {
    unitsIndex_ = std::clamp(index, 0, 3);
}

void GraphicsManagerDialog::SelectXAxis(int index) {
    // Clamped to the X list's items.
    xIndex_ = std::clamp(index, 0, static_cast<int>(xNames_.size()) - 1);
}

void GraphicsManagerDialog::ToggleYAxisSpecies(int index) {
    std::vector<int>& ticks = ticks_[static_cast<std::size_t>(component_)];
    if (index < 0 || index >= static_cast<int>(ticks.size())) return;
    int& tick = ticks[static_cast<std::size_t>(index)];
    tick = tick != 0 ? 0 : 1;
    const int limit = YLimit();
    // Only a new tick can push the count over the limit, so undoing it sets it back to 0. With a
    // two-way run's limit of 1 and one species ticked, ticking a second gives 2 > 1: the tick is
    // undone, its box repainted and the message shown.
    if (std::accumulate(ticks.begin(), ticks.end(), 0) > limit) {
        tick = 0;
        ShowSpeciesBox(index);
        char text[160];
        std::snprintf(text, sizeof text,
                      "Sorry: Only %d variable(s) can be placed on the Y axis for a %s analysis.",
                      limit, kAnalysisNames[runKind_]);
        ShowMessage(text);
        return;
    }
    ShowSpeciesBox(index);
}

bool GraphicsManagerDialog::WritePlotData(const std::string& path, std::string* why) {
    GraphExtractRequest request;
    MakeGraphExtractRequest(request, object_, xNames_, entries_);
    // The title is read from the field at the moment of writing.
    const std::string title = titleField_->Text();
    // The writers get default limits.
    const PlotLimits limits;
    if (graphType_ == kBarChart)
        return WriteBarChartData(request, path, component_, observation_, limits, title, why);
    const std::vector<int>& ticks = ticks_[static_cast<std::size_t>(component_)];
    // The writers take units counted from 1, so "% Total", index 3, becomes 4.
    const int unitCode = unitsIndex_ + 1;
    if (runKind_ == kTwoWayRun) {
        // m is the index of the first ticked species; Plot has already required at least one tick
        // for an X-Y plot.
        const int m = static_cast<int>(std::find(ticks.begin(), ticks.end(), 1) - ticks.begin());
        const int written =
            WriteTwoWayPlotData(request, path, component_, unitCode, m, limits, title, why);
        // kTwoWayNotTwoWay hands the data to the ordinary X-Y writer; any other value counts as
        // success only when it is 0.
        if (written != kTwoWayNotTwoWay) return written == 0;
    }
    return WriteXYPlotData(request, path, component_, unitCode, xIndex_, ticks, limits, title, why);
}

bool GraphicsManagerDialog::RefusePlot(const std::string& path, const std::string& why) {
    // A file of an earlier plot must not pass for this one's.
    platform::RemoveFile(path);
    ShowMessage("Unable to extract graphical data from " + objectName_ + "." +
                (why.empty() ? "" : " " + why));
    return false;
}

bool GraphicsManagerDialog::Plot() {
    const std::string path = PlotDataPath();
    // A component whose species cannot be read offers nothing to tick: say why, not that
    // nothing is ticked.
    if (!entriesFailure_.empty()) return RefusePlot(path, entriesFailure_);
    if (graphType_ == kXYPlot) {
        const std::vector<int>& ticks = ticks_[static_cast<std::size_t>(component_)];
        // A bar chart needs no ticks.
        if (std::accumulate(ticks.begin(), ticks.end(), 0) == 0) {
            ShowMessage(kNoTickText);
            return false;
        }
    }
    bool written = false;
    std::string why;
    {
        ExtractionNotice notice;
        written = WritePlotData(path, &why);
    }
    if (!written) return RefusePlot(path, why);
    const int slot = FirstFreeSlot(gGraphWindows, kMaxGraphWindows);
    if (slot < 0) {
        // The file would otherwise stay in the Storage Path, which no clean-up sweeps.
        platform::RemoveFile(path);
        ShowMessage(kNoSlotText);
        // Returning true lets Event close the dialog, so this choice is not retried.
        return true;
    }
    PlotData data;
    std::string error;
    // A failed read also removes the file and shows the reader's error.
    if (!GraphWindow::ReadPlotData(path, graphType_, unitsIndex_, runKind_, data, &error))
        return RefusePlot(path, error);
    auto* window = new GraphWindow(std::move(data), graphType_, unitsIndex_, runKind_, slot,
                                   objectName_, directory_);
    // The slot is taken before the window is shown; GraphWindow's destructor frees it.
    gGraphWindows[slot] = window;
    // The shell's addGraphWindow takes the window when it is set; otherwise the window manager
    // does.
    if (const GraphicsShell& shell = GetGraphicsShell(); shell.addGraphWindow)
        shell.addGraphWindow(window);
    else if (windowManager != nullptr)
        windowManager->Add(window);
    return true;
}

EVENT_TYPE GraphicsManagerDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_ACCEPT:
            // A refused plot leaves the dialog open for another choice; Finish runs before the
            // close, so the callback hears of the end first.
            if (!Plot()) return 0;
            Finish();
            UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
            return ZEV_CLOSE;
        case CMD_CANCEL:
            Finish();
            UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
            return ZEV_CLOSE;
        case CMD_HELP:
            // On the dialog itself: it is modal.
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kHelpContext);
            return 0;
        case CMD_GRAPHICS_NOP:
            // Swallowed without effect.
            return 0;
        default:
            return UIW_WINDOW::Event(event);
    }
}

GraphicsManagerDialog* OpenGraphicsManager(const std::string& directory,
                                           const std::string& objectName,
                                           std::function<void()> closed, int component) {
    DataObject object(directory, objectName);
    std::string refusal;
    // The object's own error text is used when it has one.
    if (!object.IsRead())
        refusal = object.Error().empty() ? "The data object " + objectName + " cannot be read."
                                         : object.Error();
    else if (object.Observations() < 1 || object.ComponentCount() == 0)
        refusal = "The data object " + objectName + " holds no observations: there is nothing " +
                  "to plot.";
    if (!refusal.empty()) {
        ShowMessage(refusal);
        // The callback runs on a refusal too, so the caller hears of an attempt that opened
        // nothing.
        if (closed) closed();
        return nullptr;
    }
    auto* dialog = new GraphicsManagerDialog(std::move(object), std::move(closed), component);
    // Without a window manager, the dialog is built but not shown, and it is still returned.
    if (UI_WINDOW_OBJECT::windowManager != nullptr)
        UI_WINDOW_OBJECT::windowManager->AddCentered(dialog);
    return dialog;
}

// Each of these routes the list's or box's choice through ChoiceToWindow to the named dialog
// member.
EVENT_TYPE OnGraphTypeSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &GraphicsManagerDialog::SelectGraphType);
}

EVENT_TYPE OnComponentSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &GraphicsManagerDialog::SelectComponent);
}

EVENT_TYPE OnObservationSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &GraphicsManagerDialog::SelectObservation);
}

EVENT_TYPE OnUnitsSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &GraphicsManagerDialog::SelectUnits);
}

EVENT_TYPE OnXAxisSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &GraphicsManagerDialog::SelectXAxis);
}

EVENT_TYPE OnYAxisSpeciesToggle(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &GraphicsManagerDialog::ToggleYAxisSpecies);
}
