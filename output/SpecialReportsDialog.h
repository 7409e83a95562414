#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/UIW_WINDOW.h"
#include "output/TextReport.h"

class OutputManagerWindow;
class UIW_BUTTON;
class UIW_COMBO_BOX;

/// What the Special Reports dialog asks of its opener.
struct SpecialReportsShell {
    /// Adds a report's text window to the main frame and shows it.
    std::function<void(UIW_WINDOW* window)> addOutputWindow;
    /// The dialog is closing (after OK or Cancel).
    std::function<void()> closed;
};

/// The report types, in list order (the list item's value).
enum class SpecialReportType : int {
    kAlkalinity = 0,
    kTotals = 1,
    kSurfaceTotals = 2,
    kTotalsMinusSurface = 3,
    kIonBalance = 4,
    kSaturationIndex = 5,
    kSpeciesSummary = 6,
};
/// Number of report types.
constexpr int kSpecialReportTypes = 7;
/// The list text of each type, also the title of its text window.
extern const char* const kSpecialReportTitles[kSpecialReportTypes];

/// The report object of a type over an object of directory, written to reportPath; run (1-based)
/// only for the species summary.
std::unique_ptr<TextReport> MakeSpecialReport(SpecialReportType type, const std::string& objectName,
                                              const std::string& directory,
                                              const std::string& reportPath, int run);

/// "Special Reports": picks one of the seven reports for a data object (and the run of the
/// species summary); OK writes the report into a report slot's file and opens it in a text
/// window, a report that cannot be made is named in a message and opens nothing.
class SpecialReportsDialog : public UIW_WINDOW {
  public:
    static constexpr int kHelpContext = 590;
    static constexpr const char* kStringId = "SPECIALREPORTS";

    /// The dialog over the object of descriptor objectName in directory.
    SpecialReportsDialog(const std::string& objectName, const std::string& directory,
                         SpecialReportsShell shell);
    ~SpecialReportsDialog() override;

    /// OK makes the report, Cancel closes, Help shows the dialog's page.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    void SelectReportType(int type);
    void SelectRun(int index);
    void ToggleExplanation();

    int ReportType() const { return reportType_; }
    int RunIndex() const { return runIndex_; }
    bool IncludeExplanation() const { return includeExplanation_; }
    const std::vector<std::string>& RunNames() const { return runNames_; }
    UIW_COMBO_BOX* TypeList() const { return typeList_; }
    UIW_COMBO_BOX* RunList() const { return runList_; }
    UIW_BUTTON* ExplanationBox() const { return explanationBox_; }

  private:
    void Accept();
    EVENT_TYPE Close();

    std::string objectName_;
    std::string directory_;
    SpecialReportsShell shell_;
    std::vector<std::string> runNames_;
    int runIndex_ = 0;
    int reportType_ = 0;
    bool includeExplanation_ = true;
    bool closed_ = false;
    UIW_COMBO_BOX* typeList_ = nullptr;
    UIW_COMBO_BOX* runList_ = nullptr;
    UIW_BUTTON* explanationBox_ = nullptr;
};

/// User functions of the report-type items, the run items and the check box: on select or end
/// select they find the dialog through their parents and act; return ccode.
EVENT_TYPE OnReportTypeSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnReportRunSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnIncludeExplanationCheck(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);

/// Opens the dialog from the Output Manager for its selected object; the manager gets
/// CMD_OUTPUT_DIALOG_CLOSED when it closes.
void OpenSpecialReports(OutputManagerWindow* manager, const std::string& objectName,
                        const std::string& directory,
                        const std::function<void(UIW_WINDOW*)>& addOutputWindow);
