/*
 * Base of the text reports. Generate reads and parses the template into column formats and lines,
 * opens the data object, writes the first page header and the template text, then calls the
 * virtual Extract. Extract pulls data through RowCount, ColumnCount and FetchPage into values_,
 * which subclasses override. Pages are separated by "~" lines. The first table failure is kept in
 * tableFailure_ and stops the report file from being written.
 */
#include "output/TextReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "kit/Kit.h"
#include "model/RegularFile.h"
#include "model/ResultTableLayout.h"
#include "model/RunConfiguration.h"
#include "tablekit/ScopedTable.h"
#include "widgets/ProgressWindow.h"

namespace {

constexpr const char* kProgressText = "Extracting Data Please Wait.";
constexpr const char* kNoDataText = "No Data Available\n";
constexpr int kPageTitleGap = 39;

bool WriteFile(const std::string& path, const std::string& text) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out && out.write(text.data(), static_cast<std::streamsize>(text.size())) && out.flush())
            return true;
    }
    std::remove(path.c_str());
    return false;
}

}  // namespace

bool SeekSpecies(tablekit::ScopedTable& table, int observation, long id) {
    return table.IsOpen() && table.Seek(ObservationKey(observation, id));
}

// After the first record of the observation and id, walks the records with the same key looking
// for the type. If none matches, it goes back to the first record and still answers true when that
// move succeeds.
bool SeekSpecies(tablekit::ScopedTable& table, int observation, long id, int type) {
    if (!SeekSpecies(table, observation, id)) return false;
    const std::string key = ObservationKey(observation, id);
    const long first = table.RecordNumber();
    for (bool more = true; more; more = table.SeekNext(key)) {
        if (table.Integer(kReportTypeField) == type) return true;
    }
    return table.Go(first);
}

TextReport::Progress::Progress(double start) : value_(start) {
    UI_WINDOW_MANAGER* manager = UI_WINDOW_OBJECT::windowManager;
    // Without a window manager, progress is counted but nothing is shown.
    if (manager == nullptr) return;
    window_ = new ProgressWindow(kProgressText);
    manager->AddCentered(window_);
    window_->SetValue(value_);
}

TextReport::Progress::~Progress() {
    if (window_ == nullptr) return;
    UI_WINDOW_OBJECT::windowManager->Subtract(window_);
    delete window_;
}

void TextReport::Progress::Advance(double step) {
    value_ = std::min(100.0, value_ + step);
    if (window_ != nullptr) window_->SetValue(value_);
}

TextReport::TextReport(const std::string& templateName, std::string reportPath,
                       std::string directory, std::string objectName)
    : objectName_(std::move(objectName)),
      directory_(std::move(directory)),
      templatePath_(JoinDirectoryAndName(gRunConfiguration.applicationPath, templateName)),
      reportPath_(std::move(reportPath)) {}

TextReport::~TextReport() = default;

ReportOutcome TextReport::Generate(bool includeExplanation) {
    ReportOutcome outcome;
    std::string text;
    if (!ReadWholeFile(templatePath_, text)) {
        outcome.message = "The report template " + templatePath_ + " cannot be read.";
        return outcome;
    }
    ReportTemplate parsed;
    std::string error;
    if (!ParseReportTemplate(text, Conversions(), parsed, error)) {
        outcome.message = "The report template " + templatePath_ + " is damaged: " + error + ".";
        return outcome;
    }
    // Formats, the failure and the data object are reset on each Generate, so a report object can
    // be generated again.
    formats_ = parsed.formats;
    tableFailure_.clear();
    object_ = DataObject(directory_, objectName_);
    if (!object_.IsRead()) {
        outcome.message = "The data object " + objectName_ + " cannot be read: " + object_.Error();
        return outcome;
    }
    std::string out;
    int page = 1;
    WritePageHeader(out, page);
    bool inExplanation = false;
    bool explained = false;
    for (const std::string& line : parsed.lines) {
        // A line starting with '~' opens or closes an explanation section and is never written
        // itself.
        if (line.rfind('~', 0) == 0) {
            inExplanation = !inExplanation;
            continue;
        }
        if (inExplanation && !includeExplanation) continue;
        explained |= inExplanation;
        out += line;
        out += '\n';
    }
    // With an explanation written, data starts on a new page 2, whose header Extract writes.
    // Otherwise data goes on page 1 under the header already written.
    if (explained) {
        out += "~\n";
        page = 2;
    }
    Extract(out, page);
    // Values of a table that could not be read would be zeros or no data passed off as results.
    if (!tableFailure_.empty()) {
        outcome.message = tableFailure_;
        return outcome;
    }
    if (!WriteFile(reportPath_, out)) {
        outcome.message = "The report file " + reportPath_ + " cannot be written.";
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

std::vector<ConversionKind> TextReport::Conversions() const {
    std::vector<ConversionKind> kinds{ConversionKind::kInteger};
    // The default layout is the sample integer plus one real per page column.
    kinds.insert(kinds.end(), kPageColumns, ConversionKind::kReal);
    return kinds;
}

// These defaults give no rows and no columns, so the base Extract writes only the no-data text.
int TextReport::FetchPage(int, int) {
    return 0;
}
int TextReport::RowCount() {
    return 0;
}
int TextReport::ColumnCount() {
    return 0;
}
void TextReport::WriteHeadings(std::string&, int) {}
void TextReport::WriteNoData(std::string& out) {
    out += kNoDataText;
}

void TextReport::WritePageHeader(std::string& out, int page) {
    out += kReportPageTitle;
    out += std::string(kPageTitleGap, ' ');
    out += "Page " + std::to_string(page) + "\n";
    out += "Data Extracted from : " + objectName_ + "\n";
}

void TextReport::Extract(std::string& out, int page) {
    const int rows = RowCount();
    const int columns = ColumnCount();
    const int lastPage = rows > 0 ? (rows - 1) / kPageRows : 0;
    // Columns are split into groups of kPageColumns; for example 2*kPageColumns+1 columns give
    // three groups. All row pages of a group come before the next group, and -1 means there are no
    // columns.
    const int lastGroup = columns > 0 ? (columns - 1) / kPageColumns : -1;
    Progress progress(1);
    if (lastGroup < 0) {
        WriteNoData(out);
        return;
    }
    const double step = 100.0 / ((lastGroup + 1) * (lastPage + 1));
    for (int g = 0; g <= lastGroup; ++g) {
        for (int p = 0; p <= lastPage; ++p) {
            if (page != 1) WritePageHeader(out, page);
            WriteHeadings(out, g);
            // Capped so that no more than a page of rows is printed.
            const int n = std::min(FetchPage(p, g), kPageRows);
            progress.Advance(step);
            if (!tableFailure_.empty()) return;
            if (n < 0) {
                WriteNoData(out);
                return;
            }
            // The last group may hold fewer than kPageColumns columns.
            const int count = std::min(columns - kPageColumns * g, kPageColumns);
            for (int r = 0; r < n; ++r)
                out +=
                    Row(kPageRows * p + r + 1, values_[static_cast<std::size_t>(r)].data(), count);
            if (p != lastPage || g != lastGroup) out += "~\n";
            ++page;
        }
    }
}

std::string TextReport::HeadingLine(const std::vector<std::string>& texts) const {
    std::string line;
    for (std::size_t i = 0; i < texts.size() && i < formats_.size(); ++i)
        line += formats_[i].Heading(texts[i]);
    return line + "\n";
}

void TextReport::WritePhHeadings(std::string& out, const std::string& title, int titleIndent,
                                 int ruleIndent, const std::vector<std::string>& names) {
    out += std::string(static_cast<std::size_t>(titleIndent), ' ') + title + "\n";
    out += std::string(static_cast<std::size_t>(ruleIndent), ' ') + std::string(kRuleWidth, '_') +
           "\n";
    std::vector<std::string> texts{"Sample", "pH"};
    texts.insert(texts.end(), names.begin(), names.end());
    out += HeadingLine(texts);
    out += std::string(kFullRuleWidth, '_') + "\n";
}

std::string TextReport::Row(int observation, const double* values, int count) const {
    std::string line = formats_[0].Integer(observation);
    // Values beyond the formats are dropped, and a newline is added if the last format did not end
    // the line.
    const int shown = std::min(count, static_cast<int>(formats_.size()) - 1);
    for (int c = 0; c < shown; ++c)
        line += formats_[static_cast<std::size_t>(c) + 1].Real(values[c]);
    if (line.empty() || line.back() != '\n') line += '\n';
    return line;
}

int TextReport::PageObservations(int rowPage) const {
    const int first = kPageRows * rowPage + 1;
    // Example: with kPageRows+3 observations, page 1 has 3 and page 2 is clamped from a negative
    // count to 0.
    return std::clamp(object_.Observations() - first + 1, 0, kPageRows);
}

bool TextReport::OpenSpeciesTable(tablekit::ScopedTable& table, int index) {
    if (table.Open(SpeciesTablePath(index), kObsTagName)) return true;
    // Only the first failure is kept. The component is named by its 1-based number when the name
    // list does not reach its index.
    if (tableFailure_.empty()) {
        const std::vector<std::string> names = object_.ComponentNames();
        const std::string name = index >= 0 && index < static_cast<int>(names.size())
                                     ? names[static_cast<std::size_t>(index)]
                                     : std::to_string(index + 1);
        tableFailure_ = "The species table of " + name + " in " + objectName_ +
                        " cannot be read: " + table.KitError() + ".";
    }
    return false;
}

// pH is minus the Log C of the H+ activity record of each observation. The list stops at the first
// observation without that record, so it can be shorter than the page, and it is empty when there
// is no proton component.
std::vector<double> TextReport::PhColumn(int rowPage) {
    std::vector<double> ph;
    const int index = ComponentIndex(kProtonComponentId);
    if (index < 0) return ph;
    tablekit::ScopedTable table;
    OpenSpeciesTable(table, index);
    const int first = kPageRows * rowPage + 1;
    for (int r = 0; r < PageObservations(rowPage); ++r) {
        if (!SeekSpecies(table, first + r, kHydrogenActivityId)) break;
        ph.push_back(-table.Number(kReportLogCField));
    }
    return ph;
}

void TextReport::ClearPage() {
    for (auto& row : values_) row.fill(0);
}
