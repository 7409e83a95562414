/*
 * Writes and reads the plot-data text file that carries a graph from a data object's tables to a
 * graph window. The writers (X-Y, two-way and bar chart) take a GraphExtractRequest built by
 * MakeGraphExtractRequest, read the object's MultiRun, species and variables tables, and emit one
 * shared layout: a counts line, four limits, three titles, one name line per series, then the data
 * rows. PlotFile leaves either a whole file or none. ReadPlotDataFile parses that layout back into
 * PlotData, checks each count against the bytes left, and deletes the file afterwards whether or
 * not the read succeeded. ComputeAxisRanges then fills automatic limits from the series that were
 * read.
 */
#include "graphics/PlotData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "model/IndexSortDoubles.h"
#include "model/ResultTableLayout.h"
#include "tablekit/ScopedTable.h"

namespace {

// Widths to which text is cut: species entry text, species names read from the table, series names
// on reading, and each title line.
constexpr std::size_t kEntryNameLength = 20;
constexpr std::size_t kFieldNameLength = 25;
constexpr std::size_t kSeriesNameLength = 14;
constexpr std::size_t kTitleLength = 79;
// Far more than any graph: a count beyond it marks a damaged file.
constexpr long kMaxFileCount = 10000000;

using tablekit::ScopedTable;

// Formats one number into a 64-byte buffer, and snprintf truncates anything longer.
std::string Format(const char* format, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

// Gives the first n characters of text, or all of it when the text is shorter.
std::string Cut(const std::string& text, std::size_t n) {
    return text.substr(0, std::min(n, text.size()));
}

// The rows of one observation of a species table in OBS_TAG order: type, name, percent, conc.
struct BarRow {
    int type = 0;
    std::string name;
    double percent = 0;
    double conc = 0;
};

// Opens a table of the object in the order of a tag (null: record order); false with why (may be
// null) naming the table and the table kit's reason.
bool OpenGraphTable(ScopedTable& table, const std::string& path, const char* tagName,
                    const std::string& what, std::string* why) {
    // A null tagName opens the table in record order, which is how ReadXValues and the two-way
    // writer open the MultiRun table.
    if (tagName != nullptr ? table.Open(path, tagName) : table.Open(path)) return true;
    if (why != nullptr) *why = what + " cannot be read: " + table.KitError() + ".";
    return false;
}

// Falls back to the 1-based component number when the object gives no name, so unnamed component 2
// reads "3".
std::string ComponentName(const DataObject& object, int component) {
    const std::vector<std::string> names = object.ComponentNames();
    return component >= 0 && component < static_cast<int>(names.size())
               ? names[static_cast<std::size_t>(component)]
               : std::to_string(component + 1);
}

bool OpenSpeciesTable(ScopedTable& table, const DataObject& object, int component,
                      const char* tagName, std::string* why) {
    return OpenGraphTable(table, object.SpeciesTable(component), tagName,
                          "The species table of " + ComponentName(object, component), why);
}

bool OpenVariablesTable(ScopedTable& table, const DataObject& object, int component,
                        std::string* why) {
    return OpenGraphTable(table, object.VariablesTable(component), kObsTagName,
                          "The variables table of " + ComponentName(object, component), why);
}

// Collects every species-table row whose key matches the observation, walking Seek then SeekNext
// in OBS_TAG order. Callers pass a 1-based observation. An unreadable table gives no rows and sets
// why.
std::vector<BarRow> ReadObservationRows(const GraphExtractRequest& request, int component,
                                        int observation, std::string* why = nullptr) {
    std::vector<BarRow> rows;
    ScopedTable table;
    if (!OpenSpeciesTable(table, request.object, component, kObsTagName, why)) return rows;
    const std::string key = ObservationKey(observation);
    for (bool found = table.Seek(key); found; found = table.SeekNext(key)) {
        BarRow row;
        row.type = static_cast<int>(table.Number(kSpeciesTypeColumn));
        row.name = Cut(table.Text(kSpeciesNameColumn), kFieldNameLength);
        row.percent = table.Number(kSpeciesPercentColumn);
        row.conc = table.Number(kSpeciesConcColumn);
        rows.push_back(row);
    }
    return rows;
}

// The one rule by which bars are chosen, so that their count, names and rows always agree.
bool IsBarSpecies(const BarRow& row) {
    // Only types 1 through kMaxBarSpeciesType become bars, so type 0 and higher types are left out
    // of the chart.
    return row.type >= 1 && row.type <= kMaxBarSpeciesType;
}

// A file written whole or not at all.
class PlotFile {
  public:
    // Opens the file for writing at once, truncating any old file. A failed open leaves the object
    // false, and the writers then return before writing.
    explicit PlotFile(const std::string& path)
        : path_(path), file_(std::fopen(path.c_str(), "w")) {}
    // A PlotFile destroyed without Finish, as on an early return, closes and deletes its partial
    // file.
    ~PlotFile() {
        if (file_ != nullptr) {
            std::fclose(file_);
            std::remove(path_.c_str());
        }
    }
    PlotFile(const PlotFile&) = delete;
    PlotFile& operator=(const PlotFile&) = delete;
    explicit operator bool() const { return file_ != nullptr; }
    // Put assumes the file is open, which the writers check through operator bool.
    void Put(const std::string& text) { std::fputs(text.c_str(), file_); }
    // Writes the five lines every plot-data file starts with, in the order PlotDataReader::Read
    // expects: the counts, the four limits as "%f", then the graph, X and Y titles, each cut to 79
    // characters.
    void Header(const std::string& counts, const PlotLimits& l, const std::string& title,
                const std::string& xTitle, const std::string& yTitle) {
        char line[256];
        std::snprintf(line, sizeof line, "%f %f %f %f\n", l.xmin, l.xmax, l.ymin, l.ymax);
        Put(counts + "\n" + line + Cut(title, kTitleLength) + "\n" + Cut(xTitle, kTitleLength) +
            "\n" + Cut(yTitle, kTitleLength) + "\n");
    }
    // Closes the file; false (and no file left) when anything failed.
    bool Finish() {
        // Checks the stream's error flag before closing, so a failed earlier write also counts.
        // file_ is then nulled so the destructor does not delete a finished file.
        const bool ok = std::ferror(file_) == 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (ok && closed) return true;
        std::remove(path_.c_str());
        return false;
    }

  private:
    std::string path_;
    FILE* file_;
};

// Builds the counts line, e.g. "12 3" for a=12 and b=3. The reader takes the pair as points then
// series for X-Y plots, and as series then points for bar charts.
std::string Counts(long a, long b) {
    return std::to_string(a) + " " + std::to_string(b);
}

// Strips trailing blanks and line ends, and is used on series names read back from the file.
std::string RTrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

}  // namespace

// Caps observations at kMaxGraphObservations for every kind but two-way runs, while
// uncappedObservations keeps the object's full count. WriteTwoWayPlotData applies the same cap
// itself when a two-way object turns out to hold a single series.
void MakeGraphExtractRequest(GraphExtractRequest& request, const DataObject& object,
                             const std::vector<std::string>& xNames,
                             const std::vector<GraphSpeciesEntry>& entries) {
    request.object = object;
    request.uncappedObservations = object.Observations();
    request.kind = object.MultiRunKind();
    request.observations = object.Observations();
    if (request.observations > kMaxGraphObservations && request.kind != kTwoWayRun)
        request.observations = kMaxGraphObservations;
    request.entries = entries;
    request.xNames = xNames;
}

// Unit codes 1 to 3 each have their own Y title, and any other code gives the percent title.
std::string YTitleOfUnit(int unitCode) {
    switch (unitCode) {
        case 1:
            return "Concentration (M)";
        case 2:
            return "Log C";
        case 3:
            return "Log K";
        default:
            return "% Total Concentration";
    }
}

// Reads column xIndex + 1 of the MultiRun table from record 1 onward, taking at most
// request.observations records and stopping at the first record Go cannot reach. An empty result
// means the table could not be read or held nothing.
std::vector<double> ReadXValues(const GraphExtractRequest& request, int xIndex, std::string* why) {
    std::vector<double> values;
    ScopedTable table;
    if (!OpenGraphTable(table, request.object.MultiRunTable(), nullptr, "The MultiRun table", why))
        return values;
    const long records = std::min<long>(table.RecordCount(), request.observations);
    for (long r = 1; r <= records; ++r) {
        if (!table.Go(r)) break;
        values.push_back(table.Number(xIndex + 1));
    }
    return values;
}

bool WriteXYPlotData(const GraphExtractRequest& request, const std::string& path, int component,
                     int unitCode, int xIndex, const std::vector<int>& ticks,
                     const PlotLimits& limits, const std::string& title, std::string* why) {
    // Single runs and two-way runs get no X-Y plot here; the function returns false before
    // touching why.
    if (request.kind == kSingleRun || request.kind == kTwoWayRun) return false;
    if (component < 0 || component >= request.object.ComponentCount()) return false;
    std::vector<double> x = ReadXValues(request, xIndex, why);
    if (x.empty()) return false;
    const int n = static_cast<int>(x.size());
    std::vector<int> order(x.size());
    // The loop below takes each entry of order as a 1-based record number, using r - 1 to index x
    // and r as the observation key. Rows are therefore written in the order IndexSortDoubles
    // returns.
    IndexSortDoubles(order.data(), x.data(), n);
    // Only entries whose tick is nonzero become series, in entry order. Ticks beyond the entry
    // list are ignored, and with no ticks no file is written.
    std::vector<std::size_t> ticked;
    for (std::size_t c = 0; c < ticks.size() && c < request.entries.size(); ++c)
        if (ticks[c] != 0) ticked.push_back(c);
    if (ticked.empty()) return false;
    ScopedTable variables;
    if (!OpenVariablesTable(variables, request.object, component, why)) return false;

    PlotFile file(path);
    if (!file) return false;
    const std::string xName = xIndex >= 0 && xIndex < static_cast<int>(request.xNames.size())
                                  ? request.xNames[static_cast<std::size_t>(xIndex)]
                                  : "";
    // The counts line is points then series, e.g. "8 2" for eight X values and two ticked species.
    // Each species name line is cut to 12 characters.
    file.Header(Counts(n, static_cast<long>(ticked.size())), limits, title, xName,
                YTitleOfUnit(unitCode));
    for (std::size_t c : ticked) file.Put(Cut(request.entries[c].text, 12) + "\n");
    for (int k = 0; k < n; ++k) {
        const int r = order[static_cast<std::size_t>(k)];
        std::string line = Format("%#9.4G", x[static_cast<std::size_t>(r) - 1]);
        // An observation missing from the variables table still writes a row, with a zero for each
        // series.
        const bool found = variables.Seek(ObservationKey(r, unitCode));
        for (std::size_t c : ticked) {
            // Species c's value sits in column c + kFirstVariablesColumn, so the entries and the
            // table's columns share one order.
            const double v =
                found ? variables.Number(static_cast<int>(c) + kFirstVariablesColumn) : 0;
            line += Format(" %9.4G", v);
        }
        file.Put(line + "\n");
    }
    return file.Finish();
}

// Splits a two-way run into series by column 2 of the MultiRun table: the leading records that
// share the first record's column-2 value form one series. With 12 observations and 0.1 in records
// 1-4, run is 4, giving 4 points and 3 series. The defaults (all points in one series) stay when
// the table has fewer than two fields, when every record shares the value, or when the run does
// not divide the observation count.
void CountTwoWaySeries(const GraphExtractRequest& request, int* points, int* series) {
    *points = request.observations;
    *series = 1;
    ScopedTable table(request.object.MultiRunTable());
    if (!table || table.FieldCount() < 2) return;
    const long records = std::min<long>(table.RecordCount(), request.observations);
    if (records < 1 || !table.Go(1)) return;
    const double first = table.Number(2);
    long run = 1;
    while (run < records && table.Go(run + 1) && table.Number(2) == first) ++run;
    if (run >= records || request.observations % run != 0) return;
    *points = static_cast<int>(run);
    *series = static_cast<int>(request.observations / run);
}

std::vector<std::string> MakeTwoWaySeriesLabels(const GraphExtractRequest& request, int points,
                                                int series) {
    std::vector<std::string> labels;
    ScopedTable table(request.object.MultiRunTable());
    for (int j = 0; j < series; ++j) {
        double v = 0;
        if (table && table.Go(static_cast<long>(j) * points + 1)) v = table.Number(2);
        labels.push_back(Format(std::fabs(v) >= 0.01 ? " %-7.2f" : " %-7.2E", v));
    }
    return labels;
}

int WriteTwoWayPlotData(GraphExtractRequest& request, const std::string& path, int component,
                        int unitCode, int m, const PlotLimits& limits, const std::string& title,
                        std::string* why) {
    // Returns 0 when the file is written, kTwoWayNotTwoWay when the object is not two-way or holds
    // one series, and kTwoWayFailed for everything else.
    if (request.kind != kTwoWayRun) return kTwoWayNotTwoWay;
    int points = 0, series = 0;
    CountTwoWaySeries(request, &points, &series);
    // With one series, the request is changed in place into a titration request with capped
    // observations, as MakeGraphExtractRequest would have built it.
    if (series <= 1) {
        request.kind = kTitrationRun;
        request.observations = std::min(request.observations, kMaxGraphObservations);
        return kTwoWayNotTwoWay;
    }
    // m picks the one species plotted, as an index into the entries.
    if (component < 0 || component >= request.object.ComponentCount() || m < 0 ||
        m >= static_cast<int>(request.entries.size()))
        return kTwoWayFailed;
    ScopedTable multiRun;
    ScopedTable variables;
    if (!OpenGraphTable(multiRun, request.object.MultiRunTable(), nullptr, "The MultiRun table",
                        why) ||
        !OpenVariablesTable(variables, request.object, component, why))
        return kTwoWayFailed;
    const std::vector<std::string> labels = MakeTwoWaySeriesLabels(request, points, series);

    PlotFile file(path);
    if (!file) return kTwoWayFailed;
    // The X title is the first X name. The Y title is the unit title followed by the species entry
    // text cut to 10 characters.
    const std::string xName = request.xNames.empty() ? "" : request.xNames[0];
    const std::string entry = Cut(request.entries[static_cast<std::size_t>(m)].text, 10);
    file.Header(Counts(points, series), limits, title, xName, YTitleOfUnit(unitCode) + " " + entry);
    const std::string secondName = request.xNames.size() > 1 ? Cut(request.xNames[1], 7) : "";
    // Each series name is the second X name cut to 7 characters followed by the series label, then
    // cut to 15. A name whose second character is a colon loses its first two characters.
    for (const std::string& label : labels) {
        std::string name = secondName + label;
        if (name.size() > 1 && name[1] == ':') name = name.substr(2);
        file.Put(Cut(name, 15) + "\n");
    }
    // X values come from column 1 of records 1 to points, which are the first series' records, and
    // every series shares them.
    for (int i = 0; i < points; ++i) {
        const double x = multiRun.Go(i + 1) ? multiRun.Number(1) : 0;
        std::string line = Format("%#9.4G", x);
        for (int j = 0; j < series; ++j) {
            // Series j's value at point i is observation j * points + i + 1; with 4 points, series
            // 1 at point 2 is observation 7.
            const bool found = variables.Seek(ObservationKey(j * points + i + 1, unitCode));
            line += Format(" %9.4G", found ? variables.Number(m + kFirstVariablesColumn) : 0);
        }
        file.Put(line + "\n");
    }
    return file.Finish() ? 0 : kTwoWayFailed;
}

std::vector<std::string> ReadBarNames(const GraphExtractRequest& request, int component,
                                      int observation) {
    std::vector<std::string> names;
    // observation is 0-based here, while the species table is keyed 1-based, hence observation +
    // 1.
    for (const BarRow& row : ReadObservationRows(request, component, observation + 1))
        if (IsBarSpecies(row)) names.push_back(row.name);
    return names;
}

// Counts through the same rows and the same IsBarSpecies rule as WriteBarChartData, so the count
// matches the bars that function writes.
int CountBarSpecies(const GraphExtractRequest& request, int component, int observation) {
    return static_cast<int>(ReadBarNames(request, component, observation).size());
}

bool WriteBarChartData(const GraphExtractRequest& request, const std::string& path, int component,
                       int observation, const PlotLimits& limits, const std::string& title,
                       std::string* why) {
    if (component < 0 || component >= request.object.ComponentCount()) return false;
    std::vector<BarRow> bars;
    for (const BarRow& row : ReadObservationRows(request, component, observation + 1, why))
        if (IsBarSpecies(row)) bars.push_back(row);
    if (bars.empty()) return false;
    PlotFile file(path);
    if (!file) return false;
    // The counts line for a bar chart is the number of bars then 2, the two values each bar
    // carries. The X title is "Percent" and the Y title is blank.
    file.Header(Counts(static_cast<long>(bars.size()), 2), limits, title, "Percent", " ");
    for (const BarRow& bar : bars) file.Put(Cut(bar.name, 12) + "\n");
    int number = 0;
    for (const BarRow& bar : bars) {
        char line[96];
        // Each bar's row is its negated 1-based number, then its percent and concentration; the
        // third bar's row starts "-3". The reader keeps the number as the bar's x and the two
        // values as its y.
        std::snprintf(line, sizeof line, "%8d %9.4G %9.4G\n", -(++number), bar.percent, bar.conc);
        file.Put(line);
    }
    return file.Finish();
}

// why is cleared first, so an empty list with an empty why means the table was readable and held
// no species.
std::vector<GraphSpeciesEntry> GraphSpeciesEntries(const DataObject& object, int component,
                                                   std::string* why) {
    std::vector<GraphSpeciesEntry> entries;
    if (why != nullptr) why->clear();
    {
        // The object's list of species says nothing of a table it could not read.
        ScopedTable table;
        // The table is opened only to prove it readable and closes at the end of the block; the
        // entries themselves come from the object's species list.
        if (!OpenSpeciesTable(table, object, component, kTypeTagName, why)) return entries;
    }
    for (const ObjectSpecies& species : object.Species(component)) {
        GraphSpeciesEntry entry;
        entry.speciesId = species.id;
        entry.type = species.type;
        // The entry text is the type, a colon and a space, then the name cut to 20 characters,
        // e.g. "3: " followed by the name.
        entry.text = std::to_string(species.type) + ": " + Cut(species.name, kEntryNameLength);
        entries.push_back(entry);
    }
    return entries;
}

namespace {

// The plot-data file read line by line; every refusal names the file and the line.
class PlotDataReader {
  public:
    // A file size that cannot be read counts as 0, so Counts then refuses every file.
    explicit PlotDataReader(const std::string& path) : path_(path), in_(path, std::ios::binary) {
        std::error_code ec;
        size_ = std::filesystem::file_size(path, ec);
        if (ec) size_ = 0;
    }

    bool Read(int graphKind, PlotData& data);
    const std::string& Why() const { return why_; }

  private:
    bool Fail(const std::string& what) {
        why_ = "The plot data file " + path_ + " " + what + ".";
        return false;
    }
    bool FailAtLine(const std::string& what) {
        return Fail("is damaged: line " + std::to_string(lineNumber_) + " " + what);
    }
    bool Next() {
        if (!std::getline(in_, line_))
            return Fail("is cut short after line " + std::to_string(lineNumber_));
        ++lineNumber_;
        // consumed_ adds each line and its newline, and the size check in Counts compares the file
        // size against this total.
        consumed_ += line_.size() + 1;
        // Drops a carriage return left by a CRLF line end, so it cannot spoil numbers or titles.
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        return true;
    }
    // Every blank-separated word of the line as a finite number.
    bool Numbers(std::vector<double>& values);
    bool Counts(int graphKind, long& points, long& series);
    bool Rows(int graphKind, PlotData& data, long points);

    std::string path_;
    std::ifstream in_;
    std::uintmax_t size_ = 0;
    std::uintmax_t consumed_ = 0;
    std::string line_;
    int lineNumber_ = 0;
    std::string why_;
};

bool PlotDataReader::Numbers(std::vector<double>& values) {
    values.clear();
    std::size_t at = 0;
    // Splits words on blanks and tabs, so an empty or blank line gives an empty list.
    while ((at = line_.find_first_not_of(" \t", at)) != std::string::npos) {
        const std::size_t end = std::min(line_.find_first_of(" \t", at), line_.size());
        double value = 0;
        const char* first = line_.data() + at;
        const char* last = line_.data() + end;
        // from_chars must consume the whole word, so "1.5x" is refused rather than read as 1.5.
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // Not a number, or not a finite one: the graph would show a value the table never held.
        if (ec != std::errc() || ptr != last || !std::isfinite(value))
            return FailAtLine("holds \"" + line_.substr(at, end - at) +
                              "\" where a finite number belongs");
        values.push_back(value);
        at = end;
    }
    return true;
}

bool PlotDataReader::Counts(int graphKind, long& points, long& series) {
    std::vector<double> counts;
    if (!Next() || !Numbers(counts)) return false;
    // Both counts must be whole numbers no larger than kMaxFileCount in size.
    if (counts.size() != 2 || counts[0] != std::floor(counts[0]) ||
        counts[1] != std::floor(counts[1]) || std::fabs(counts[0]) > kMaxFileCount ||
        std::fabs(counts[1]) > kMaxFileCount)
        return FailAtLine("holds no counts that fit");
    // X-Y files give points then series. Bar files give series (the bars) then points, and their
    // points must be exactly 2.
    points = static_cast<long>(graphKind == kXYPlot ? counts[0] : counts[1]);
    series = static_cast<long>(graphKind == kXYPlot ? counts[1] : counts[0]);
    // Testing points > kMaxFileCount / series keeps points * series within kMaxFileCount without
    // risking an overflowing multiplication.
    if (points < 1 || series < 1 || points > kMaxFileCount / series ||
        (graphKind != kXYPlot && points != 2))
        return FailAtLine("holds counts that do not fit");
    // Checked before anything is made for them: a name and a row take a line each, and each
    // value of a row a character at least.
    const std::uintmax_t lines =
        static_cast<std::uintmax_t>(series) +
        static_cast<std::uintmax_t>(graphKind == kXYPlot ? points : series);
    // For example, an X-Y file of 3 points and 2 series claims 5 lines and 6 values, so at least 6
    // bytes must remain after the counts line.
    const std::uintmax_t values =
        graphKind == kXYPlot ? static_cast<std::uintmax_t>(points) * series : 0;
    const std::uintmax_t rest = size_ > consumed_ ? size_ - consumed_ : 0;
    if (lines > rest || values > rest)
        return FailAtLine("claims more lines or values than the " + std::to_string(rest) +
                          " bytes after it can hold");
    return true;
}

bool PlotDataReader::Rows(int graphKind, PlotData& data, long points) {
    std::vector<double> v;
    if (graphKind == kXYPlot) {
        // Only series 0 receives x values in an X-Y plot, and ComputeAxisRanges reads x from it
        // alone.
        data.series[0].x.assign(static_cast<std::size_t>(points), 0.0);
        for (std::size_t i = 0; i < static_cast<std::size_t>(points); ++i) {
            if (!Next() || !Numbers(v)) return false;
            // A short row reads as zeros.
            if (!v.empty()) data.series[0].x[i] = v[0];
            // Value s + 1 of a row is series s's y, and values beyond the series count are
            // ignored.
            for (std::size_t s = 0; s < data.series.size() && s + 1 < v.size(); ++s)
                data.series[s].y[i] = v[s + 1];
        }
        return true;
    }
    for (GraphSeries& bar : data.series) {
        if (!Next() || !Numbers(v)) return false;
        // Pads a bar row with zeros to three values and ignores values beyond the third.
        v.resize(std::max<std::size_t>(v.size(), 3), 0.0);
        bar.x.assign(2, v[0]);
        bar.y = {v[1], v[2]};
    }
    return true;
}

bool PlotDataReader::Read(int graphKind, PlotData& data) {
    // Reads in this order: counts, four limits, the graph, X and Y titles, one name per series,
    // then the rows.
    if (!in_) return Fail("cannot be read");
    long points = 0, series = 0;
    if (!Counts(graphKind, points, series)) return false;
    std::vector<double> limits;
    if (!Next() || !Numbers(limits)) return false;
    if (limits.size() != 4) return FailAtLine("holds no four limits");
    // The limits are xmin, xmax, ymin and ymax, in the order Header writes them.
    data.limits = PlotLimits{limits[0], limits[1], limits[2], limits[3]};
    for (std::string* title : {&data.graphTitle, &data.xTitle, &data.yTitle}) {
        if (!Next()) return false;
        *title = Cut(line_, kTitleLength);
    }
    // Sizes the series before their names are read, and zeroes each y to points length so a short
    // row leaves zeros.
    data.series.assign(static_cast<std::size_t>(series), GraphSeries{});
    for (GraphSeries& s : data.series) {
        if (!Next()) return false;
        // Cuts names to 14 characters and then drops trailing blanks.
        s.name = RTrim(Cut(line_, kSeriesNameLength));
        s.points = static_cast<int>(points);
        s.y.assign(static_cast<std::size_t>(points), 0.0);
    }
    return Rows(graphKind, data, points);
}

}  // namespace

// On failure, data is reset to an empty PlotData and error receives the reader's reason.
bool ReadPlotDataFile(const std::string& path, int graphKind, PlotData& data, std::string* error) {
    bool read = false;
    {
        PlotDataReader reader(path);
        read = reader.Read(graphKind, data);
        if (!read) {
            data = PlotData{};
            if (error != nullptr) *error = reader.Why();
        }
    }
    // Removes the file whether or not it was read, so a second call on the same path finds no
    // file.
    std::remove(path.c_str());
    return read;
}

void ComputeAxisRanges(int graphKind, const std::vector<GraphSeries>& series, double& xmin,
                       double& xmax, double& ymin, double& ymax) {
    // Computes limits only when xmin holds AUTO_AXIS_LIMIT; otherwise all four limits stay as
    // given.
    if (xmin != AUTO_AXIS_LIMIT) return;
    xmin = ymin = 1e99;
    xmax = ymax = -1e99;
    // Counts an AUTO_AXIS_LIMIT value as 0 and skips non-finite values.
    auto take = [](double v, double& low, double& high) {
        if (v == AUTO_AXIS_LIMIT) v = 0;
        if (!std::isfinite(v)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    };
    if (graphKind == kXYPlot) {
        if (series.empty()) return;
        for (double x : series[0].x) take(x, xmin, xmax);
        for (const GraphSeries& s : series)
            for (double y : s.y) take(y, ymin, ymax);
        // Adds a fifth of the Y span above the top, so Y values from 0 to 50 give ymax 60.
        ymax = ymax + 0.2 * (ymax - ymin);
    } else {
        // A bar chart's range uses only each bar's first x and first y, which are its number and
        // its percent.
        for (const GraphSeries& bar : series) {
            if (!bar.x.empty()) take(bar.x[0], xmin, xmax);
            if (!bar.y.empty()) take(bar.y[0], ymin, ymax);
        }
    }
}
