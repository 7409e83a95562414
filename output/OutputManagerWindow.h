#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/UIW_WINDOW.h"
#include "model/DataObject.h"
#include "tablekit/TableKit.h"

class DirectoryBrowser;
class UIW_BUTTON;
class UIW_COMBO_BOX;
class UIW_GROUP;
class UIW_ICON;
class UIW_PROMPT;
class UIW_VT_LIST;
struct TvdDescriptor;

/// What the Output Manager asks of the main frame; `app/` fills it in (an empty function is
/// skipped: output windows then go to the window's own parent).
struct OutputManagerShell {
    /// Adds an output window (a text window of slot 0 to 4) to the main frame and shows it.
    std::function<void(UIW_WINDOW* window)> addOutputWindow;
    /// Closes every open text, data and graph window.
    std::function<void()> closeOutputWindows;
    /// Redraws the main frame.
    std::function<void()> redisplayFrame;
    /// Graph IT: opens the Graphics Manager over an object (its directory and descriptor name).
    std::function<void(const std::string& directory, const std::string& objectName)> openGraphIt;
    /// The window is gone: the main menu comes back and the AutoPilot is told.
    std::function<void()> closed;
};

/// One entry of the species list: a species of the selected component.
struct SpeciesListEntry {
    std::int32_t id = 0;
    std::string name;  ///< at most 20 characters
};

/// The "Output Manager" (string id "OUTPUTMAN"), an MDI child of the main frame: lists the data
/// objects of its directory, shows an object's header and run log in text windows, copies and
/// deletes objects, and offers the data window, the special reports and Graph IT. The window keeps
/// its directory itself (absolute), so file dialogs and engine runs that change the process's
/// current directory never change what it lists or opens.
class OutputManagerWindow : public UIW_WINDOW {
  public:
    static constexpr const char* kStringId = "OUTPUTMAN";
    static constexpr int kHelpContext = 190;
    /// Output types, the values of the "Output Type:" radio buttons.
    enum OutputType : int {
        kHeader = 0,
        kLog = 1,
        kMultiRunVariables = 2,
        kComponentGroups = 3,
        kSpecialReports = 4
    };
    /// Table layouts, the values of the layout radio buttons.
    enum Layout : int { kObsByVariables = 0, kSpeciesByVariables = 1, kObsBySpecies = 2 };
    static constexpr int kTypeCount = 5;
    static constexpr int kLayoutCount = 3;
    /// The six buttons, in their order along the bottom edge.
    enum Button : int { kView = 0, kGraphIt, kClose, kCopy, kDelete, kHelp, kButtonCount };

    /// Builds the window over the Output Path of the run configuration, with the object of the
    /// last run's output data name selected.
    explicit OutputManagerWindow(OutputManagerShell shell = {});
    /// Tells the shell that the window is gone and sets the output step of the AutoPilot.
    ~OutputManagerWindow() override;

    /// The commands of the buttons, the directory change, and closing (the question first).
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// Kind of an object: 0 none, 1 header and log only (old format, or no tables), 2 full.
    static int ClassifyObject(const TvdDescriptor* descriptor);

    void SelectDataObject(int index);
    void SelectComponent(int index);
    void SelectOutputType(int value);
    void SelectLayout(int value);
    void SelectDisplayUnit(int index);
    void SelectRun(int index);
    void SelectSpecies(int index);
    /// Lists the objects of the directory again, object 0 selected.
    void RebuildLists();

    /// The directory whose objects are listed (absolute).
    const std::string& Directory() const { return directory_; }
    const std::vector<std::string>& ObjectNames() const { return objectNames_; }
    int SelectedObject() const { return selectedObject_; }
    int Kind() const { return kind_; }
    int OutputTypeValue() const { return outputType_; }
    int LayoutValue() const { return layout_; }
    const std::vector<std::string>& ComponentNames() const { return componentNames_; }
    /// The index of the component shown (0-based, among ComponentNames()).
    int SelectedComponent() const { return selectedComponent_; }
    const std::vector<std::string>& RunNames() const { return runNames_; }
    const std::vector<SpeciesListEntry>& SpeciesList() const { return species_; }
    UIW_COMBO_BOX* ObjectList() const { return objectList_; }
    UIW_VT_LIST* ComponentList() const { return componentList_; }
    UIW_BUTTON* TypeRadio(int type) const { return typeRadios_[type]; }
    UIW_BUTTON* LayoutRadio(int layout) const { return layoutRadios_[layout]; }
    UIW_ICON* LayoutPicture(int layout) const { return pictures_[layout]; }
    UIW_COMBO_BOX* ValueList(int layout) const { return valueLists_[layout]; }
    UIW_BUTTON* ButtonAt(int button) const { return buttons_[button]; }
    DirectoryBrowser* Browser() const { return browser_; }

  private:
    void AddLayoutChoices();
    void AddButtons();
    void ListObjects(bool preselect);
    void LoadObject();
    void LoadSpeciesList(int component);
    void FillLists();
    void ShowState();
    /// Enables a radio group (its items in the normal palette) or disables it (dimmed items).
    static void EnableRadioGroup(UIW_GROUP* group, int itemCount, bool enable);
    /// The kind of the selected object; the output type goes back to Header.
    void RefreshObjectKind();
    /// The layout group, with Component Groups of a full object.
    bool LayoutGroupEnabled() const;
    /// The layout radios and, for the current layout only, the active picture and value list.
    void UpdateLayoutRadios();
    /// The current layout's picture and value list, active or not.
    void SetLayoutActive(bool active);
    void ShowLayout(int layout, bool active);
    void View();
    void DeleteObject();
    void CopyObject();
    void Close();
    void OpenTextWindow(bool log);
    /// Graph IT: a free graph slot among the first five, then the Graphics Manager with every
    /// button held until it reports that it closed.
    void OpenGraphIt();
    /// Restores a maximised window before an output window or dialog opens over it (and redraws
    /// the frame when asked).
    void RestoreIfMaximized(bool redisplayFrame);
    /// Holds or gives back the six buttons for a dialog opened from here.
    void SetDialogOpen(bool open);
    std::string ObjectPath() const;
    std::string SelectedName() const;

    OutputManagerShell shell_;
    CODE4 tables_;
    std::string directory_;
    std::string outputPath_;
    std::vector<std::string> objectNames_;
    std::vector<std::string> componentNames_;
    std::vector<std::string> runNames_;
    std::vector<SpeciesListEntry> species_;
    DataObject object_;  ///< the selected object, read when it was selected
    int selectedObject_ = 0;
    int selectedComponent_ = 0;
    int selectedUnit_ = 0;
    int selectedRun_ = 0;
    int selectedSpecies_ = 0;
    int layout_ = kSpeciesByVariables;
    int outputType_ = kHeader;
    int kind_ = 0;
    bool dialogOpen_ = false;

    UIW_COMBO_BOX* objectList_ = nullptr;
    UIW_VT_LIST* componentList_ = nullptr;
    UIW_PROMPT* componentPrompt_ = nullptr;
    UIW_GROUP* typeGroup_ = nullptr;
    UIW_BUTTON* typeRadios_[kTypeCount] = {};
    UIW_GROUP* layoutGroup_ = nullptr;
    UIW_BUTTON* layoutRadios_[kLayoutCount] = {};
    UIW_ICON* pictures_[kLayoutCount] = {};
    UIW_COMBO_BOX* valueLists_[kLayoutCount] = {};
    UIW_BUTTON* buttons_[kButtonCount] = {};
    DirectoryBrowser* browser_ = nullptr;
};

/// User functions of the lists and radio buttons: on select or end select they find the Output
/// Manager through their parents and call its selection with the entry's value; return ccode.
EVENT_TYPE OnDataObjectSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnOutputComponentSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnOutputTypeSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnTableLayoutSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnDisplayUnitSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnRunSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnSpeciesSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
