/*
 * Shows one graph in an MDI child and edits its axes. GraphWindow owns the series, titles and
 * limits; its PlotAreaWindow child reads them through the accessors into a GraphView each time it
 * paints or prints. AxisSettingsDialog writes new titles, mode and limits back on OK and asks for
 * a redraw. The panel's controls call free functions that route each choice through ChoiceToWindow
 * to a GraphWindow member, which changes every series (or one) and repaints. The window and its
 * dialog point at each other, and whichever goes first clears the other's pointer.
 */
#include "graphics/GraphWindow.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "graphics/ChoiceLists.h"
#include "graphics/GraphicsShell.h"
#include "graphics/Renderers.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/DataObject.h"
#include "model/RunConfiguration.h"
#include "platform/DeviceContext.h"
#include "widgets/PrintDocumentWithHeader.h"
#include "widgets/ShowMessage.h"
#include "widgets/WindowSlots.h"

namespace {

constexpr int kWindowWidth = 80;
constexpr int kWindowHeight = 17;
constexpr int kPanelColumn = 56;
constexpr int kPanelWidth = 22;
// The display unit "% Total" of the Graphics Manager's units list.
constexpr int kPercentTotalUnits = 3;
constexpr const char* kPrintFailed =
    "Unable to print graphical data. This is due to a lack of memory or a physical problem with "
    "your computer hardware.";

}  // namespace

PlotAreaWindow::PlotAreaWindow(int left, int top, int width, int height, GraphWindow* graph)
    : UIW_WINDOW(left, top, width, height), graph_(graph) {
    // The pane is owner-drawn: its content comes from DrawItem.
    woStatus |= WOS_OWNERDRAW;
}

EVENT_TYPE PlotAreaWindow::DrawItem(const UI_EVENT& event, EVENT_TYPE) {
    // Without a device context nothing is drawn, but the event is still answered with 1.
    platform::DeviceContext* dc = BeginDrawing();
    if (dc == nullptr) return 1;
    dc->FillRect(event.region.left, event.region.top, event.region.right + 1,
                 event.region.bottom + 1, platform::Rgb{0, 0, 0});
    // The view is built again on every paint, so changed series or limits show at the next
    // repaint. The last argument, 0 here and 1 in PrintGraph, tells RenderGraph whether it draws
    // on the screen or on a printer. paints_ counts only the paints that RenderGraph answered with
    // 0.
    GraphView view{&graph_->Series(), &graph_->GraphTitle(), &graph_->XTitle(),
                   &graph_->YTitle(), &graph_->Limits(),     graph_->GraphKind()};
    if (RenderGraph(view, dc, event.region.right, event.region.bottom, 0) == 0) ++paints_;
    EndDrawing();
    return 1;
}

int PlotAreaWindow::PrintGraph(platform::DeviceContext* printerContext) {
    GraphView view{&graph_->Series(), &graph_->GraphTitle(), &graph_->XTitle(),
                   &graph_->YTitle(), &graph_->Limits(),     graph_->GraphKind()};
    // The page size comes in the printer's device units.
    return RenderGraph(view, printerContext, printerContext->GetDeviceCaps(platform::HORZRES),
                       printerContext->GetDeviceCaps(platform::VERTRES), 1);
}

GraphWindow::GraphWindow(PlotData data, int graphKind, int unitsIndex, int runKind, int slot,
                         std::string objectName, std::string directory)
    : UIW_WINDOW(slot, 0, kWindowWidth, kWindowHeight),
      series_(std::move(data.series)),
      xTitle_(std::move(data.xTitle)),
      yTitle_(std::move(data.yTitle)),
      graphTitle_(std::move(data.graphTitle)),
      limits_(data.limits),
      graphKind_(graphKind),
      unitsIndex_(unitsIndex),
      runKind_(runKind),
      slot_(slot),
      objectName_(std::move(objectName)),
      directory_(std::move(directory)) {
    // Without a display, 25 rows are assumed. Each slot moves the window one column right and one
    // row up, clamped at row 0: with 25 rows, slot 0 sits at row 6, and slot 2 at column 2, row 4.
    const int rows = display != nullptr ? display->Rows() : 25;
    SetRegion(slot, std::max(0, rows - 19 - slot), kWindowWidth, kWindowHeight);
    // The plot area is 55 columns wide and 15 rows high, left of the panel at column 56.
    plotArea_ = new PlotAreaWindow(0, 0, kPanelColumn - 1, kWindowHeight - 2, this);
    Add(plotArea_);
    if (graphKind_ == kXYPlot) {
        AddXYControls(kPanelColumn);
    } else {
        Add(new UIW_BUTTON(kPanelColumn, 1, 12, "Print", BTF_NO_TOGGLE | BTF_SEND_MESSAGE,
                           WOF_JUSTIFY_CENTER, CMD_PRINT, "print"));
        Add(new UIW_BUTTON(kPanelColumn, 3, 12, "Help", BTF_NO_TOGGLE | BTF_SEND_MESSAGE,
                           WOF_JUSTIFY_CENTER, CMD_WINDOW_HELP, "help_question"));
    }
    // Must run after the panel's controls are added and before the icon, border, buttons and
    // title, because it ties every child present at that moment, other than the plot area, to the
    // plot area's right edge.
    FollowTheWindowsSize();
    Add(new UIW_ICON(0, 0, "GraphIcon", "", ICF_MINIMIZE_OBJECT));
    Add(new UIW_BORDER());
    Add(new UIW_SYSTEM_BUTTON());
    Add(new UIW_MINIMIZE_BUTTON());
    Add(new UIW_MAXIMIZE_BUTTON());
    Add(new UIW_TITLE(kTitle));
}

bool GraphWindow::ReadPlotData(const std::string& path, int graphKind, int unitsIndex, int runKind,
                               PlotData& data, std::string* error) {
    if (!ReadPlotDataFile(path, graphKind, data, error)) return false;
    // Cumulative is offered only for an X-Y plot in "% Total" units of a titration or field-data
    // run; a visible value of 2 tells AddXYControls so.
    const bool cumulativeOffered = graphKind == kXYPlot && unitsIndex == kPercentTotalUnits &&
                                   (runKind == kTitrationRun || runKind == kFieldDataRun);
    for (GraphSeries& s : data.series) s.visible = cumulativeOffered ? 2 : 1;
    PlotLimits& l = data.limits;
    ::ComputeAxisRanges(graphKind, data.series, l.xmin, l.xmax, l.ymin, l.ymax);
    return true;
}

// The plot area fills the window but for the panel on its right edge: it grows and shrinks with
// the window, and the panel's controls keep their places right of it.
void GraphWindow::FollowTheWindowsSize() {
    std::vector<UI_WINDOW_OBJECT*> panel;
    for (UI_WINDOW_OBJECT* child : Children())
        if (child != plotArea_) panel.push_back(child);
    auto* geometry = new UI_GEOMETRY_MANAGER;
    Add(geometry);
    // The plot area stretches to kPanelWidth + 2 columns from the right edge and down to the
    // bottom; each panel control is tied to the plot area's right edge with its present offset, so
    // it moves along with that edge.
    const UI_REGION plot = plotArea_->Relative();
    *geometry + new UI_ATTACHMENT(plotArea_, nullptr, ATCF_RIGHT | ATCF_STRETCH, kPanelWidth + 2) +
        new UI_ATTACHMENT(plotArea_, nullptr, ATCF_BOTTOM | ATCF_STRETCH, 0);
    for (UI_WINDOW_OBJECT* control : panel)
        *geometry + new UI_ATTACHMENT(control, plotArea_, ATCF_LEFT | ATCF_OPPOSITE,
                                      control->Relative().left - plot.right - 1);
}

void GraphWindow::AddXYControls(int left) {
    Add(new UIW_PROMPT(left, 0, "Points:"));
    // Both lists start on item 1: Points ON and Joined.
    Add(MakeChoiceList(left + 11, 0, 10, {"OFF", "ON"}, 1, OnPointsSelect));
    Add(new UIW_PROMPT(left, 1, "Line Type:"));
    Add(MakeChoiceList(left + 11, 1, 10, {"No Lines", "Joined", "Spline", "Moving Mean"}, 1,
                       OnLineTypeSelect));
    cumulative_ = new UIW_BUTTON(left, 3, kPanelWidth, "Cumulative", BTF_CHECK_BOX, WOF_NO_FLAGS, 0,
                                 "", OnCumulativeToggle);
    Add(cumulative_);
    // A series read with visible 1 does not offer Cumulative, so the box is switched off; the
    // first series stands for all, because ReadPlotData gives each series the same value.
    if (!series_.empty() && series_[0].visible == 1) cumulative_->SetSelectable(false);
    seriesList_ = new UIW_VT_LIST(left, 4, kPanelWidth, 5);
    seriesList_->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    // Each box's value is its series index, which OnSeriesToggle passes to ToggleSeries; all boxes
    // start checked.
    for (std::size_t i = 0; i < series_.size(); ++i) {
        auto* box = new UIW_BUTTON(0, 0, kPanelWidth - 2, series_[i].name, BTF_CHECK_BOX,
                                   WOF_NO_FLAGS, static_cast<EVENT_TYPE>(i), "", OnSeriesToggle);
        box->SetFont(3);
        box->SetSelected(true);
        seriesList_->Add(box);
    }
    Add(seriesList_);
    Add(new UIW_BUTTON(left, 9, 12, "Edit", BTF_NO_TOGGLE | BTF_SEND_MESSAGE, WOF_JUSTIFY_CENTER,
                       CMD_EDIT_AXES, "print"));
    Add(new UIW_BUTTON(left, 11, 12, "Print", BTF_NO_TOGGLE | BTF_SEND_MESSAGE, WOF_JUSTIFY_CENTER,
                       CMD_PRINT, "print"));
    Add(new UIW_BUTTON(left, 13, 12, "Help", BTF_NO_TOGGLE | BTF_SEND_MESSAGE, WOF_JUSTIFY_CENTER,
                       CMD_WINDOW_HELP, "help_question"));
}

GraphWindow::~GraphWindow() {
    // The axis dialog edits this window's titles and limits: it goes with it.
    if (axisDialog_ != nullptr) {
        AxisSettingsDialog* dialog = axisDialog_;
        // Both pointers are cleared before the delete, so the dialog's destructor, which checks
        // graph_ for null, does not write back into this window.
        axisDialog_ = nullptr;
        dialog->graph_ = nullptr;
        delete dialog;
    }
    // The slot is cleared only while it still holds this window, so a slot that now belongs to
    // another window is left alone.
    if (slot_ >= 0 && slot_ < kWindowSlots && gGraphWindows[slot_] == this)
        gGraphWindows[slot_] = nullptr;
}

EVENT_TYPE GraphWindow::Event(const UI_EVENT& event) {
    // Commands this window does not handle go to the base window.
    const EVENT_TYPE code = LogicalEvent(event);
    switch (code) {
        case CMD_WINDOW_HELP:
            if (gHelpSystem != nullptr)
                gHelpSystem->DisplayHelp(windowManager,
                                         graphKind_ == kXYPlot ? kXYHelpContext : kBarHelpContext);
            return code;
        case CMD_PRINT:
            Print();
            return code;
        case CMD_EDIT_AXES:
            // The kind check also ignores the command for a bar chart, which has no Edit button.
            if (graphKind_ == kXYPlot) EditAxes();
            return code;
        default:
            return UIW_WINDOW::Event(event);
    }
}

void GraphWindow::PrintPage(platform::DeviceContext* printerContext) {
    // A null context prints nothing.
    if (printerContext != nullptr) plotArea_->PrintGraph(printerContext);
}

int GraphWindow::Print() {
    const std::string line1 = DataObject(directory_, objectName_).RunTitle();
    const std::string line2 = "TAVRIX+ (4.6) Graphics Output for " + objectName_;
    // Owned by the plot pane, as a text window's printout is by its view: disabling the frame
    // while the page prints let the platform hand the frame's focus to another of its windows,
    // the Output Manager, which then came to the front.
    const int result = PrintDocumentWithHeader(this, line1.c_str(), line2.c_str(), plotArea_);
    // Nothing is shown for success (0) or a cancelled print dialog; the result is returned either
    // way.
    if (result != 0 && result != kPrintDialogCancelled) ShowMessage(kPrintFailed);
    return result;
}

void GraphWindow::EditAxes() {
    // An open dialog is added to the window manager again rather than rebuilt, so its unsaved
    // edits remain. Without a window manager, a new dialog is built but not shown, and this window
    // deletes it when it goes.
    if (axisDialog_ != nullptr) {
        if (windowManager != nullptr) windowManager->Add(axisDialog_);
        return;
    }
    axisDialog_ = new AxisSettingsDialog(this);
    if (windowManager == nullptr) return;
    windowManager->AddCentered(axisDialog_);
}

// The scope operator selects the free function; without it, lookup inside the class would find
// this member.
void GraphWindow::ComputeAxisRanges() {
    ::ComputeAxisRanges(graphKind_, series_, limits_.xmin, limits_.xmax, limits_.ymin,
                        limits_.ymax);
}

void GraphWindow::RedrawPlot() {
    // The plot area repaints, reading the data again.
    if (plotArea_ != nullptr) plotArea_->Event(UI_EVENT(ZEV_REDISPLAY));
}

void GraphWindow::SetPoints(int index) {
    // Every series gets the same value.
    for (GraphSeries& s : series_) s.pointsOn = static_cast<unsigned char>(index);
    RedrawPlot();
}

void GraphWindow::SetLineType(int index) {
    for (GraphSeries& s : series_) s.lineType = static_cast<unsigned char>(index);
    RedrawPlot();
}

void GraphWindow::ToggleCumulative() {
    // Each series' flag flips on its own, so series that differ stay different.
    for (GraphSeries& s : series_) s.cumulative = s.cumulative ? 0 : 1;
    RedrawPlot();
}

void GraphWindow::ToggleSeries(int index) {
    // The index is a list box's value: out of range, nothing changes. A visible value of 2 also
    // counts as shown and becomes 0.
    if (index < 0 || index >= static_cast<int>(series_.size())) return;
    GraphSeries& s = series_[static_cast<std::size_t>(index)];
    s.visible = s.visible ? 0 : 1;
    RedrawPlot();
}

EVENT_TYPE OnPointsSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &GraphWindow::SetPoints);
}

EVENT_TYPE OnLineTypeSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &GraphWindow::SetLineType);
}

EVENT_TYPE OnCumulativeToggle(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &GraphWindow::ToggleCumulative);
}

EVENT_TYPE OnSeriesToggle(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &GraphWindow::ToggleSeries);
}

AxisSettingsDialog::AxisSettingsDialog(GraphWindow* graph)
    : UIW_WINDOW(10, 4, 65, 17, WOF_NO_FLAGS, WOAF_MODAL, kHelpContext),
      graph_(graph),
      mode_(graph->PlotArea()->axisMode) {
    const std::string* texts[3] = {&graph->GraphTitle(), &graph->XTitle(), &graph->YTitle()};
    const char* prompts[3] = {"Plot Title:", "X Title:", "Y Title:"};
    const int lengths[3] = {79, 40, 40};
    for (int i = 0; i < 3; ++i) {
        // %.*s copies at most 79 or 40 bytes into each 81-byte buffer, which leaves room for the
        // terminator; longer titles are cut.
        std::snprintf(titleText_[i], sizeof titleText_[i], "%.*s", lengths[i], texts[i]->c_str());
        Add(new UIW_PROMPT(1, i * 2, 12, prompts[i]));
        titles_[i] = new UIW_STRING(13, i * 2, i == 0 ? 48 : 40, titleText_[i], lengths[i]);
        Add(titles_[i]);
    }
    Add(new UIW_PROMPT(17, 6, "Values"));
    modeList_ = MakeChoiceList(26, 6, 15, {"Automatic", "Manual"}, mode_, OnAxisModeSelect);
    Add(modeList_);
    const PlotLimits& l = graph->Limits();
    // values_ and fields_[g * 2 + k] both run xmin, xmax, ymin, ymax, the order in which Accept
    // reads them back.
    values_[0] = l.xmin, values_[1] = l.xmax, values_[2] = l.ymin, values_[3] = l.ymax;
    for (int g = 0; g < 2; ++g) {
        groups_[g] = new UIW_GROUP(15, 8 + g * 3, 35, 3, g == 0 ? "X Axis:" : "Y Axis:");
        for (int k = 0; k < 2; ++k) {
            const int i = g * 2 + k;
            prompts_[i] = new UIW_PROMPT(1 + k * 17, 1, k == 0 ? "Minimum:" : "Maximum:");
            fields_[i] = new UIW_REAL(9 + k * 17, 1, 8, &values_[i], "", NMF_DIGITS(3));
            fields_[i]->SetFieldName(std::string(g == 0 ? "X Axis " : "Y Axis ") +
                                     (k == 0 ? "Minimum" : "Maximum"));
            groups_[g]->Add(prompts_[i]);
            groups_[g]->Add(fields_[i]);
        }
        Add(groups_[g]);
    }
    auto* ok = new UIW_BUTTON(14, 14, 10, "&OK", BTF_NO_TOGGLE | BTF_SEND_MESSAGE,
                              WOF_JUSTIFY_CENTER, CMD_ACCEPT, "check");
    Add(ok);
    auto* cancel = new UIW_BUTTON(27, 14, 10, "&Cancel", BTF_NO_TOGGLE | BTF_SEND_MESSAGE,
                                  WOF_JUSTIFY_CENTER, CMD_CANCEL, "cancel");
    Add(cancel);
    Add(new UIW_BUTTON(40, 14, 10, "&Help", BTF_NO_TOGGLE | BTF_SEND_MESSAGE, WOF_JUSTIFY_CENTER,
                       CMD_HELP, "help"));
    Add(new UIW_BORDER());
    Add(new UIW_SYSTEM_BUTTON());
    Add(new UIW_TITLE(kTitle));
    // Enter is OK and Escape Cancel, wherever the focus is.
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    // Runs once all groups exist, to set the first dimming for mode_.
    ShowMode();
}

AxisSettingsDialog::~AxisSettingsDialog() {
    // Cleared only while the graph still points here; GraphWindow's destructor nulls graph_ first,
    // so this then does nothing.
    if (graph_ != nullptr && graph_->axisDialog_ == this) graph_->axisDialog_ = nullptr;
}

void AxisSettingsDialog::ShowMode() {
    const bool manual = mode_ == kAxisManual;
    for (UIW_PROMPT* prompt : prompts_)
        prompt->SetPalette(manual ? gNormalPalette : gDimmedPalette);
    for (UIW_GROUP* group : groups_) group->SetSelectable(manual);
}

void AxisSettingsDialog::ToggleMode(int index) {
    // Any index other than the two modes is ignored.
    if (index != kAxisAutomatic && index != kAxisManual) return;
    mode_ = index;
    ShowMode();
}

EVENT_TYPE OnAxisModeSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &AxisSettingsDialog::ToggleMode);
}

void AxisSettingsDialog::Accept() {
    // When the graph window is gone, nothing is written.
    if (graph_ == nullptr) return;
    std::string* texts[3] = {&graph_->GraphTitle(), &graph_->XTitle(), &graph_->YTitle()};
    for (int i = 0; i < 3; ++i) *texts[i] = titles_[i]->Text();
    graph_->PlotArea()->axisMode = mode_;
    PlotLimits& l = graph_->Limits();
    // Manual takes the four fields as they stand. Automatic ignores the fields, sets xmin to
    // AUTO_AXIS_LIMIT and computes the limits from the data again.
    if (mode_ == kAxisManual) {
        l.xmin = fields_[0]->Value();
        l.xmax = fields_[1]->Value();
        l.ymin = fields_[2]->Value();
        l.ymax = fields_[3]->Value();
    } else {
        l.xmin = AUTO_AXIS_LIMIT;
        graph_->ComputeAxisRanges();
    }
    graph_->RedrawPlot();
}

EVENT_TYPE AxisSettingsDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_ACCEPT:
            // If a field fails its check, the dialog stays open and nothing is written.
            if (!kit::CheckFields(this)) return event.type;
            Accept();
            // The dialog closes through the base window only after Accept has written.
            UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
            return event.type;
        case CMD_CANCEL:
            UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
            return event.type;
        case CMD_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(windowManager, kHelpContext);
            return 0;
        default:
            return UIW_WINDOW::Event(event);
    }
}
