#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/DataObject.h"
#include "model/ResultTableLayout.h"
#include "output/ReportTemplate.h"

class ProgressWindow;
namespace tablekit {
class ScopedTable;
}

/// What making a report gave: the file written, or why not.
struct ReportOutcome {
    bool written = false;
    std::string message;  ///< the reason, when nothing was written
};

/// Makes the record of an observation and species id current; false when there is none.
bool SeekSpecies(tablekit::ScopedTable& table, int observation, long id);
/// As SeekSpecies, and of several records of that observation and id (a component and the fixed
/// entity or species made of it alone share its id) the one of species type type, else the first.
bool SeekSpecies(tablekit::ScopedTable& table, int observation, long id, int type);

/// Fields of the species table the reports read (1-based).
constexpr int kReportTypeField = kSpeciesTypeColumn;
constexpr int kReportConcField = kSpeciesConcColumn;
constexpr int kReportLogCField = kSpeciesLogCColumn;
constexpr int kReportLogKField = kSpeciesLogKColumn;
/// The engine's pseudo species holding the activity of H+ (its LogC is log a(H+)).
constexpr long kHydrogenActivityId = 900003;
/// The component whose table holds the pH.
constexpr int kProtonComponentId = 3;

/// The base of the special reports: the template's introduction copied into the report, then the
/// data in pages of at most 35 rows and 6 value columns, with a page header from the second page
/// on and headings on every page, each row made by the template's column template. Subclasses
/// give the rows, columns, headings and values of a page.
class TextReport {
  public:
    static constexpr int kPageRows = 35;
    static constexpr int kPageColumns = 6;

    /// A report over the template of that name in the Application Path, written to reportPath,
    /// on the object of descriptor objectName in directory.
    TextReport(const std::string& templateName, std::string reportPath, std::string directory,
               std::string objectName);
    virtual ~TextReport();
    TextReport(const TextReport&) = delete;
    TextReport& operator=(const TextReport&) = delete;

    /// Writes the whole report file, the template's explanation blocks included when asked; a
    /// template that cannot be read or is damaged, an object whose descriptor or one of whose
    /// species tables cannot be read or a file that cannot be written give no report and the
    /// reason.
    ReportOutcome Generate(bool includeExplanation);

    const std::string& TemplatePath() const { return templatePath_; }
    const std::string& ReportPath() const { return reportPath_; }

  protected:
    /// The conversions the column template must hold, in order (default: an integer and six
    /// numbers).
    virtual std::vector<ConversionKind> Conversions() const;
    /// Fills the page values for row page p and column group g; the rows of the page, or -1
    /// when there is no data at all.
    virtual int FetchPage(int rowPage, int group);
    /// Writes the data pages, starting with page number page.
    virtual void Extract(std::string& out, int page);
    virtual void WritePageHeader(std::string& out, int page);
    virtual void WriteHeadings(std::string& out, int group);
    virtual int RowCount();
    virtual int ColumnCount();
    virtual void WriteNoData(std::string& out);

    /// The heading line of the first count + 1 conversions with these texts, and its line end.
    std::string HeadingLine(const std::vector<std::string>& texts) const;
    /// Headings of a group whose column 0 is the pH: a title line, the rule above, "Sample",
    /// "pH" and the names, the rule below.
    void WritePhHeadings(std::string& out, const std::string& title, int titleIndent,
                         int ruleIndent, const std::vector<std::string>& names);
    /// A row: format 0 with the observation, then the first count value formats; a line end
    /// unless the template's last conversion gave it.
    std::string Row(int observation, const double* values, int count) const;
    /// The index of a component id among the object's components, -1 when absent.
    int ComponentIndex(int id) const { return object_.ComponentIndex(id); }
    /// The species table of component index i; "" when there is none.
    std::string SpeciesTablePath(int index) const { return object_.SpeciesTable(index); }
    /// Observations of page p: from 35p + 1 to the object's last, at most 35.
    int PageObservations(int rowPage) const;
    /// Opens the species table of component index i in the order of its observation tag (Obs and
    /// SpeciesID); false when it or its tag cannot be used, which then ends the report with no
    /// file and a message naming the table and the table kit's reason (the first such failure).
    bool OpenSpeciesTable(tablekit::ScopedTable& table, int index);
    /// The pH of the page's observations (-LogC of the H+ activity), from the first on until one
    /// is missing; empty when the object has no H(+) component.
    std::vector<double> PhColumn(int rowPage);
    void ClearPage();

    /// A progress window shown for the life of the object when a window manager runs.
    class Progress {
      public:
        explicit Progress(double start);
        ~Progress();
        Progress(const Progress&) = delete;
        Progress& operator=(const Progress&) = delete;
        void Advance(double step);

      private:
        ProgressWindow* window_ = nullptr;
        double value_ = 0;
    };

    std::string objectName_;
    std::string directory_;
    DataObject object_;  ///< read by Generate
    std::vector<ColumnFormat> formats_;
    std::array<std::array<double, kPageColumns>, kPageRows> values_{};

  private:
    std::string templatePath_;
    std::string reportPath_;
    std::string tableFailure_;  ///< why a table of the object could not be read; empty when none
};

/// Widths of the rule under a report's title and of the rule under its headings.
constexpr int kRuleWidth = 53;
constexpr int kFullRuleWidth = 67;

/// The line every page after the first begins with, then "Page" and its number.
inline constexpr const char* kReportPageTitle = "TAVRIX+ Ver 4.6";
