#pragma once

#include <string>
#include <vector>

#include "output/TextReport.h"

/// One species line of the engine's header file: its section's type (1 to 6), id and name.
struct HeaderSpecies {
    int type = 0;
    long id = 0;
    std::string name;  ///< the line's characters 8 to 27, trailing blanks cut
    std::string word;  ///< the first word after the id, at most 8 characters
};

/// The species lines of a header file's sections, in file order; false when the file cannot be
/// read. A section starts at a line beginning with its title and ends at the next empty line;
/// lines that do not begin with an id are skipped.
bool ReadHeaderSpecies(const std::string& path, std::vector<HeaderSpecies>& species);

/// True for a species of the header that is a solid: every species of the precipitated and
/// dissolved solid sections, and the not-considered species with an id above 175900 below the
/// gases (gases are not solids, whatever their section).
bool IsSolid(const HeaderSpecies& species);

/// "Alkalinity Summary": for every observation the pH and the alkalinity contributions of
/// protons, carbonate, phosphate and borate and their total, in eq/L ("alkrport.hxt").
class AlkalinityReport : public TextReport {
  public:
    AlkalinityReport(const std::string& objectName, std::string reportPath, std::string directory);

  protected:
    int RowCount() override { return object_.Observations(); }
    int ColumnCount() override { return kPageColumns; }
    int FetchPage(int rowPage, int group) override;
    void WriteHeadings(std::string& out, int group) override;
};

/// "Report on Ion Balance - Sample QA/QC": the ion balance (charge in solution plus surface
/// charge) and ionic strength of every observation from the run log, their ratio and a judgement
/// ("ibrport.hxt").
class IonBalanceReport : public TextReport {
  public:
    IonBalanceReport(const std::string& objectName, std::string reportPath, std::string directory);

  protected:
    std::vector<ConversionKind> Conversions() const override;
    int RowCount() override { return object_.Observations(); }
    int ColumnCount() override { return 4; }
    int FetchPage(int rowPage, int group) override;
    void WriteHeadings(std::string& out, int group) override;
    void Extract(std::string& out, int page) override;

  private:
    std::vector<std::string> criteria_;
};

/// A report whose column groups hold the pH and then five named values per observation, under a
/// title: its columns are the names plus one pH column per group.
class PhGroupReport : public TextReport {
  protected:
    PhGroupReport(const std::string& templateName, const std::string& objectName,
                  std::string reportPath, std::string directory, std::string title,
                  int titleIndent);
    /// The names of the value columns, in order (read once per report).
    virtual std::vector<std::string> ColumnNames() = 0;
    int RowCount() override { return object_.Observations(); }
    int ColumnCount() override;
    void WriteHeadings(std::string& out, int group) override;
    /// Clears the page and fills its pH column; the page's first observation.
    int StartPage(int rowPage);

    static constexpr int kValuesPerGroup = kPageColumns - 1;

  private:
    std::string title_;
    int titleIndent_;
    std::vector<std::string> names_;
};

/// "Solids Saturation Index Report": the pH and the saturation index of each solid, five solids
/// per column group ("sirport.hxt").
class SaturationIndexReport : public PhGroupReport {
  public:
    SaturationIndexReport(const std::string& objectName, std::string reportPath,
                          std::string directory);

  protected:
    std::vector<std::string> ColumnNames() override;
    int FetchPage(int rowPage, int group) override;
    void WriteNoData(std::string& out) override;

  private:
    std::vector<HeaderSpecies> solids_;
};

/// The three kinds of "Total Dissolved Conc." reports: the pH and, per component, the
/// concentration of the pseudo species carrying its total (kind 0), sorbed (1) or dissolved (2)
/// part, five components per group ("totrprt0.hxt" to "totrprt2.hxt").
class TotalsReport : public PhGroupReport {
  public:
    /// kind 0 to 2 (any other counts as 0).
    TotalsReport(const std::string& objectName, std::string reportPath, std::string directory,
                 int kind);

  protected:
    std::vector<std::string> ColumnNames() override;
    int FetchPage(int rowPage, int group) override;
    void WriteNoData(std::string& out) override;

  private:
    int kind_;
};

/// "Summary of All Species for a Single Run": every species of the problem for one run, grouped
/// by type, with id, name, concentration, log concentration and log K ("sumrport.hxt").
class SpeciesSummaryReport : public TextReport {
  public:
    /// run is 1-based.
    SpeciesSummaryReport(const std::string& objectName, std::string reportPath,
                         std::string directory, int run);

  protected:
    std::vector<ConversionKind> Conversions() const override;
    int RowCount() override;
    int ColumnCount() override;
    int FetchPage(int rowPage, int group) override;
    void Extract(std::string& out, int page) override;
    void WriteHeadings(std::string& out, int group) override;

  private:
    struct Entry {
        long id = 0;
        std::string name;
        int type = 0;
        double conc = 0;
        double logC = 0;
        double logK = 0;
        bool concNull = false;
        bool logCNull = false;
        bool logKNull = false;
    };
    int run_;
    bool headerRead_ = false;
    std::vector<Entry> entries_;
};
