#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphics/PlotData.h"
#include "kit/UIW_WINDOW.h"
#include "model/DataObject.h"

class UIW_COMBO_BOX;
class UIW_PROMPT;
class UIW_STRING;
class UIW_VT_LIST;

/// The modal "Graphics Manager" dialog over one data object: the graph type, component,
/// observation (bar charts), unit, X variable and Y-axis species (X-Y plots) and a title. Plot
/// writes the plot-data file and opens a graph window in the first free graph slot (through the
/// graphics shell); Plot and Cancel close the dialog. The closed function runs once when the
/// dialog goes, whichever way it closes.
class GraphicsManagerDialog : public UIW_WINDOW {
  public:
    static constexpr const char* kTitle = "Graphics Manager";
    static constexpr int kHelpContext = 210;
    /// Graph windows open at once at most (slots 0 to 4).
    static constexpr int kMaxGraphWindows = 5;
    /// Y-axis species per component at most; one for a two-way object.
    static constexpr int kMaxYSpecies = 10;

    /// A dialog over a data object read by its descriptor (which must hold observations and
    /// tables: see OpenGraphicsManager), open on a component (0-based, the first when out of
    /// range).
    explicit GraphicsManagerDialog(DataObject object, std::function<void()> closed = {},
                                   int component = 0);
    ~GraphicsManagerDialog() override;

    EVENT_TYPE Event(const UI_EVENT& event) override;

    void SelectGraphType(int index);
    void SelectComponent(int index);
    void SelectObservation(int index);
    void SelectUnits(int index);
    void SelectXAxis(int index);
    void ToggleYAxisSpecies(int index);
    /// Plot: true when a graph window opened or the dialog closed on the full slots; false when
    /// the dialog stays open after a message.
    bool Plot();

    int GraphType() const { return graphType_; }
    int RunKind() const { return runKind_; }
    int Component() const { return component_; }
    const std::string& InformationLine() const { return information_; }
    const std::vector<std::string>& XNames() const { return xNames_; }
    const std::vector<GraphSpeciesEntry>& Entries() const { return entries_; }
    const std::vector<int>& Ticks(int component) const {
        return ticks_[static_cast<std::size_t>(component)];
    }
    UIW_COMBO_BOX* GraphTypeList() const { return typeList_; }
    UIW_COMBO_BOX* ComponentList() const { return componentList_; }
    UIW_COMBO_BOX* ObservationList() const { return observationList_; }
    UIW_COMBO_BOX* UnitsList() const { return unitsList_; }
    UIW_COMBO_BOX* XAxisList() const { return xList_; }
    UIW_VT_LIST* SpeciesList() const { return speciesList_; }
    UIW_STRING* TitleField() const { return titleField_; }

  private:
    void ReadChoices(int component);
    void AddGraphChoices();
    void AddAxisChoices();
    void FillSpeciesList();
    void ShowSpeciesBox(int index);
    bool WritePlotData(const std::string& path, std::string* why);
    /// Refuses a plot with the reason, leaving no plot-data file; false.
    bool RefusePlot(const std::string& path, const std::string& why);
    void Finish();
    int YLimit() const;

    DataObject object_;
    std::string directory_;
    std::string objectName_;
    std::function<void()> closed_;
    int runKind_ = 0;
    int graphType_ = kBarChart;
    int component_ = 0;
    int observation_ = 0;
    int unitsIndex_ = 3;
    int xIndex_ = 0;
    std::vector<std::string> componentNames_;
    std::vector<std::string> xNames_;
    std::vector<std::vector<int>> ticks_;
    std::vector<GraphSpeciesEntry> entries_;
    std::string entriesFailure_;  ///< why the current component's species could not be read
    std::string information_;
    char title_[80] = {};

    UIW_STRING* titleField_ = nullptr;
    UIW_COMBO_BOX* typeList_ = nullptr;
    UIW_COMBO_BOX* componentList_ = nullptr;
    UIW_COMBO_BOX* observationList_ = nullptr;
    UIW_COMBO_BOX* unitsList_ = nullptr;
    UIW_COMBO_BOX* xList_ = nullptr;
    UIW_VT_LIST* speciesList_ = nullptr;
    UIW_PROMPT* observationPrompt_ = nullptr;
    UIW_PROMPT* unitsPrompt_ = nullptr;
    UIW_PROMPT* xPrompt_ = nullptr;
    UIW_PROMPT* yPrompt_ = nullptr;
};

/// Graph IT: reads the data object's descriptor (directory + objectName) and opens the Graphics
/// Manager over it, centred, as a top-level window. An object that cannot be read or holds no
/// observations gets a message instead, and closed runs at once. The dialog opens on a component
/// (the one the Output Manager shows). Answers the dialog, or null.
GraphicsManagerDialog* OpenGraphicsManager(const std::string& directory,
                                           const std::string& objectName,
                                           std::function<void()> closed = {}, int component = 0);

/// User functions of the dialog's lists and species boxes, acting on select and end select only:
/// the chosen item's index to SelectGraphType, SelectComponent, SelectObservation, SelectUnits,
/// SelectXAxis, and a species box's to ToggleYAxisSpecies.
EVENT_TYPE OnGraphTypeSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnComponentSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnObservationSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnUnitsSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnXAxisSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnYAxisSpeciesToggle(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
