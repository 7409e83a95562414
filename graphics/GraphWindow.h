#pragma once

#include <string>
#include <vector>

#include "graphics/PlotData.h"
#include "kit/UIW_WINDOW.h"
#include "widgets/Printable.h"

class UIW_BUTTON;
class UIW_COMBO_BOX;
class UIW_REAL;
class UIW_STRING;
class UIW_PROMPT;
class UIW_GROUP;
class UIW_VT_LIST;
class AxisSettingsDialog;
class GraphWindow;
namespace platform {
class DeviceContext;
}

/// Axis modes of a plot area.
constexpr int kAxisAutomatic = 0;
constexpr int kAxisManual = 1;

/// The owner-drawn child in which a graph window's graph is drawn; it reads everything from its
/// graph window, which outlives it.
class PlotAreaWindow : public UIW_WINDOW {
  public:
    PlotAreaWindow(int left, int top, int width, int height, GraphWindow* graph);
    /// Fills the region black and draws the graph on it with the screen's colours.
    EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE ccode) override;
    /// Draws the graph on a printer page; answers the device's open status.
    int PrintGraph(platform::DeviceContext* printerContext);
    /// Number of paints that drew the graph.
    int Paints() const { return paints_; }

    /// 0 Automatic, 1 Manual; kept for later openings of the axis dialog.
    int axisMode = kAxisAutomatic;

  private:
    GraphWindow* graph_;
    int paints_ = 0;
};

/// The MDI child "Graphic Output" showing one X-Y plot or bar chart, with its point, line-type,
/// series and Cumulative controls (X-Y plots) and Edit, Print and Help. It owns the series,
/// titles and limits that its plot area draws and its axis dialog edits, and closes that dialog
/// when it goes. It clears its slot of gGraphWindows when destroyed.
class GraphWindow : public UIW_WINDOW, public Printable {
  public:
    static constexpr const char* kTitle = "Graphic Output";
    static constexpr int kXYHelpContext = 270;
    static constexpr int kBarHelpContext = 10;

    /// A window over the graph that ReadPlotData read from the plot-data file.
    GraphWindow(PlotData data, int graphKind, int unitsIndex, int runKind, int slot,
                std::string objectName, std::string directory);

    /// Reads and deletes the plot-data file of a graph of graphKind, gives the series their first
    /// bytes (visible 2 where Cumulative is offered: "% Total" of a titration or field data; else
    /// 1) and completes automatic limits. False, with error, when the file cannot be read.
    static bool ReadPlotData(const std::string& path, int graphKind, int unitsIndex, int runKind,
                             PlotData& data, std::string* error = nullptr);
    ~GraphWindow() override;

    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// Printable: the graph on the printer page.
    void PrintPage(platform::DeviceContext* printerContext) override;

    /// Print: the data object's log line and the object name as the header. Answers the
    /// printing result (0 printed, 1000 cancelled).
    int Print();
    /// Opens the axis dialog (or brings the open one to the front).
    void EditAxes();

    /// Points on (1) or off (0) for every series; then a repaint, as for the three below.
    void SetPoints(int index);
    /// Line type of every series: 0 none, 1 joined, 2 spline, 3 moving mean.
    void SetLineType(int index);
    void ToggleCumulative();
    /// Hides a shown series (index 0-based) or shows a hidden one.
    void ToggleSeries(int index);

    /// The graph's data, owned here.
    std::vector<GraphSeries>& Series() { return series_; }
    PlotLimits& Limits() { return limits_; }
    std::string& GraphTitle() { return graphTitle_; }
    std::string& XTitle() { return xTitle_; }
    std::string& YTitle() { return yTitle_; }
    int GraphKind() const { return graphKind_; }
    int Slot() const { return slot_; }
    PlotAreaWindow* PlotArea() const { return plotArea_; }
    AxisSettingsDialog* AxisDialog() const { return axisDialog_; }
    UIW_BUTTON* CumulativeBox() const { return cumulative_; }
    UIW_VT_LIST* SeriesList() const { return seriesList_; }
    /// Recomputes automatic limits from the data.
    void ComputeAxisRanges();
    /// Repaints the plot area.
    void RedrawPlot();

  private:
    friend class AxisSettingsDialog;
    void AddXYControls(int left);
    void FollowTheWindowsSize();

    std::vector<GraphSeries> series_;
    std::string xTitle_, yTitle_, graphTitle_;
    PlotLimits limits_;
    int graphKind_;
    int unitsIndex_;
    int runKind_;
    int slot_;
    std::string objectName_;
    std::string directory_;
    PlotAreaWindow* plotArea_ = nullptr;
    UIW_BUTTON* cumulative_ = nullptr;
    UIW_VT_LIST* seriesList_ = nullptr;
    AxisSettingsDialog* axisDialog_ = nullptr;
};

/// User functions of a graph window's controls, acting on select and end select only: the points
/// list's item to SetPoints, the line-type list's to SetLineType, the Cumulative box to
/// ToggleCumulative and a series box (its value the series index) to ToggleSeries.
EVENT_TYPE OnPointsSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnLineTypeSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnCumulativeToggle(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnSeriesToggle(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);

/// The modal "Axis Settings" dialog of one graph window: the three titles, the axis mode and the
/// four manual limits. OK writes them into its graph window and redraws it; Cancel changes
/// nothing. Its graph window deletes it when it goes first.
class AxisSettingsDialog : public UIW_WINDOW {
  public:
    static constexpr const char* kTitle = "Axis Settings";
    static constexpr int kHelpContext = 70;

    explicit AxisSettingsDialog(GraphWindow* graph);
    ~AxisSettingsDialog() override;
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The mode list's choice (0 Automatic, 1 Manual).
    void ToggleMode(int index);
    int Mode() const { return mode_; }
    UIW_COMBO_BOX* ModeList() const { return modeList_; }
    UIW_REAL* LimitField(int i) const { return fields_[i]; }
    UIW_STRING* TitleField(int i) const { return titles_[i]; }

  private:
    friend class GraphWindow;
    void Accept();
    void ShowMode();

    GraphWindow* graph_;
    int mode_;
    char titleText_[3][81] = {};
    double values_[4] = {};
    UIW_STRING* titles_[3] = {};
    UIW_REAL* fields_[4] = {};
    UIW_PROMPT* prompts_[4] = {};
    UIW_GROUP* groups_[2] = {};
    UIW_COMBO_BOX* modeList_ = nullptr;
};

/// User function of the axis dialog's mode list: the chosen item to ToggleMode, on select and end
/// select only.
EVENT_TYPE OnAxisModeSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
