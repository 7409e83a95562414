/*
 * Turns an engine run left in the Output Path into a data object. The engine's short descriptor is
 * read and checked, the header, log and one result file per component must be present, and free
 * table letters are picked. A journal naming the tables is written before any table, each
 * component's result file is converted into a species and a variables table, and a MultiRun run
 * adds one more table. Every file is checked, the full descriptor is written and read back, and
 * the object's files are then marked read-only while the result files are removed. Import runs
 * these steps in Execute. Any failed Step goes to Fail, which uses made_, descriptorReplaced_ and
 * journalWritten_ to undo what was done.
 */
#include "calc/ResultImport.h"

#include <fcntl.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

#include "base/Folder.h"
#include "calc/EngineResultFile.h"
#include "calc/ResultTables.h"
#include "model/ComponentTable.h"
#include "model/ImportJournal.h"
#include "model/MultiRunSettings.h"
#include "model/ResultTableLayout.h"
#include "model/SpeciesTable.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace {

constexpr std::size_t kLongestStart = 20;  // a descriptor of this size holds only its start
// Progress runs from 1 to 91 over the component tables and jumps to 100 on success; with 4
// components, the second one reports 1 + 90*2/4 = 46.
constexpr int kTablesProgressStart = 1;
constexpr int kTablesProgressSpan = 90;
constexpr int kProgressDone = 100;
// Less room than this left on the Output Path's disk after a table failed: the disk is full.
constexpr std::uintmax_t kFullDiskRoom = 64 * 1024;

// What one step of the import gave: kImported to go on, else the failure and its message.
struct Step {
    // The default is success, so a step that returns {} lets Execute go on.
    ImportStatus status = ImportStatus::kImported;
    std::string message;
    bool ok() const { return status == ImportStatus::kImported; }
};

Step Failure(ImportStatus status, std::string message) {
    return Step{status, std::move(message)};
}

// One import, as one straight pipe: every failure goes through Fail, which removes the tables
// made so far and puts the engine's descriptor back as it was.
class Import {
  public:
    // Only references are kept, so the request and progress must outlive the Import; names_ refers
    // into request.names.
    Import(const ImportRequest& request, const ImportProgress& progress)
        : request_(request), names_(request.names), progress_(progress) {}

    ImportOutcome Execute();

  private:
    ImportOutcome Fail(const Step& step);
    Step ReadStart();
    Step CheckEngineFiles();
    Step CreateResultTables();
    Step ConvertComponentResults(std::size_t component, char speciesLetter, char variablesLetter,
                                 int& linesPerObservation);
    Step WriteMultiRunTable(char letter);
    Step WriteJournal(char speciesLetter, char variablesLetter, char multiRunLetter);
    Step CheckObjectFiles() const;
    Step Complete();
    void MarkReadOnlyAndTidy();
    bool PickLetter(char mark, char& letter) const;
    bool IsFree(const std::string& table) const;
    void ListTakenNames();
    std::string DiskNote() const;
    std::string Path(const std::string& name) const { return names_.Path(name); }
    void Progress(int percent) const {
        if (progress_) progress_(percent);
    }

    const ImportRequest& request_;
    const RunNames& names_;
    const ImportProgress& progress_;
    // The Output Path, opened once: the object's own files are read, written, checked and
    // removed through it, never through a link put at one of their names meanwhile.
    base::Folder folder_;
    TvdDescriptor d_;
    std::string start_;                // the engine's descriptor, as it stood
    bool descriptorReplaced_ = false;  // the descriptor file holds the import's text
    bool journalWritten_ = false;      // the journal names the tables being written
    std::vector<std::size_t> order_;   // the components in ascending id order
    std::vector<std::string> made_;    // tables made so far
    std::vector<std::string> variablesNames_;
    std::set<std::string> takenNames_;  // the Output Path's files as the tables begin, folded
    ImportOutcome outcome_;
};

// Removes each table made so far together with its index, restores the engine's descriptor text if
// it was replaced, and removes the journal last. While any table remains, the journal still names
// it. The outcome keeps only the failure: notices gathered during conversion are dropped and the
// descriptor is emptied.
ImportOutcome Import::Fail(const Step& step) {
    for (const std::string& name : made_) {
        folder_.RemoveFile(name);
        folder_.RemoveFile(ResultIndexName(name));
    }
    if (descriptorReplaced_) platform::SaveOwnFile(folder_, names_.descriptor, start_);
    if (journalWritten_) RemoveImportJournal(names_.directory);
    outcome_.status = step.status;
    outcome_.message = step.message;
    outcome_.notices.clear();
    outcome_.descriptor = TvdDescriptor{};
    return outcome_;
}

ImportOutcome Import::Execute() {
    // errno still holds the cause of the failed open when the message is built.
    if (!folder_.Open(names_.directory)) {
        return Fail(Failure(ImportStatus::kNoDescriptor,
                            "The Output Path " + names_.directory + " cannot be opened (" +
                                platform::WriteErrorText(errno) + "): nothing imported."));
    }
    if (Step r = ReadStart(); !r.ok()) return Fail(r);
    if (Step r = CheckEngineFiles(); !r.ok()) return Fail(r);
    // A run of 0 observations gets no tables; its descriptor names only the header and log.
    if (d_.observations > 0) {
        if (Step r = CreateResultTables(); !r.ok()) return Fail(r);
    }
    if (Step r = CheckObjectFiles(); !r.ok()) return Fail(r);
    if (Step r = Complete(); !r.ok()) return Fail(r);
    MarkReadOnlyAndTidy();
    // The journal goes only after the descriptor naming the tables has been written and checked,
    // so at every moment one of the two lists them.
    if (journalWritten_) RemoveImportJournal(names_.directory);
    Progress(kProgressDone);
    outcome_.status = ImportStatus::kImported;
    outcome_.descriptor = std::move(d_);
    return outcome_;
}

// The engine leaves a descriptor holding only its first line, version and observation count.
// Anything longer than kLongestStart, or any non-whitespace after that line, means a full
// descriptor is already there, and importing again is refused.
Step Import::ReadStart() {
    const std::string& descriptor = names_.descriptor;
    if (!IsBareFileName(descriptor) || !IsBareFileName(names_.base) ||
        names_.header.size() > kMaxDescriptorNameLength) {
        return Failure(ImportStatus::kBadDescriptor, "The output data name \"" + descriptor +
                                                         "\" is not a plain file name of at most " +
                                                         std::to_string(kMaxBaseNameLength) +
                                                         " characters: nothing imported.");
    }
    const base::FileHandle file = folder_.OpenOwnFile(descriptor, O_RDONLY);
    if (!file || !base::ReadAll(file.Get(), start_)) {
        return Failure(ImportStatus::kNoDescriptor,
                       "The run left no descriptor " + descriptor + ": nothing imported.");
    }
    // find gives npos when there is no newline, so the whole text is then taken as the first line.
    const std::size_t lineEnd = std::min(start_.find('\n'), start_.size());
    std::string why;
    if (!ReadTvdStart(start_.substr(0, lineEnd), d_.version, d_.observations, why)) {
        return Failure(ImportStatus::kBadDescriptor,
                       "The descriptor " + descriptor +
                           " does not start with a format version and an observation count.");
    }
    if (start_.size() > kLongestStart ||
        start_.find_first_not_of(" \t\r\n", lineEnd) != std::string::npos) {
        return Failure(ImportStatus::kBadDescriptor,
                       "The descriptor " + descriptor +
                           " holds more than the engine's start: the run was imported already.");
    }
    // Starts the descriptor the import will write; sizes[0] becomes the running total of the table
    // sizes and speciesCounts is rebuilt by CreateResultTables.
    d_.kind = request_.multiRunKind;
    d_.headerName = names_.header;
    d_.logName = names_.log;
    d_.multiRunName = kNoMultiRunTable;
    d_.speciesCounts = {0};
    d_.sizes = {0};
    return {};
}

Step Import::CheckEngineFiles() {
    // The header and log must be there even for a run of 0 observations.
    for (const std::string* name : {&names_.header, &names_.log}) {
        if (!folder_.Status(*name).IsOwnFile())
            return Failure(ImportStatus::kMissingResults,
                           "The run left no file " + *name + ": nothing imported.");
    }
    const std::vector<int>& ids = request_.componentIds;
    order_.resize(ids.size());
    // order_ holds indices into the request sorted by component id, so tables are written and
    // listed in ascending id order, whatever the component table's order.
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(),
              [&](std::size_t a, std::size_t b) { return ids[a] < ids[b]; });
    // With no observations the engine writes no result files, so none are looked for.
    if (d_.observations == 0) return {};
    // The result files of the Output Path, by the component id their names end in.
    std::set<int> found;
    for (const std::string& name :
         platform::FindFiles(names_.directory, std::string(engine::kResultFilePrefix) + "*")) {
        const int id = StrToInt(std::string_view(name).substr(
            std::char_traits<char>::length(engine::kResultFilePrefix)));
        // Keeps an id only when its file name rebuilds to exactly the listed name, so a name with
        // extra characters after the digits is not taken for that component's file.
        if (ResultFileName(id) == name) found.insert(id);
    }
    for (std::size_t i : order_) {
        if (found.count(ids[i]) == 0) {
            const std::string who =
                i < request_.componentNames.size() ? request_.componentNames[i] : "";
            return Failure(ImportStatus::kMissingResults, "The run left no result file " +
                                                              ResultFileName(ids[i]) + " for " +
                                                              who + ": nothing imported.");
        }
    }
    return {};
}

bool Import::PickLetter(char mark, char& letter) const {
    // Takes the first letter of kTableLetters that no existing file uses with this prefix and
    // mark; only when every letter is taken does the import stop.
    for (const char* candidate = kTableLetters; *candidate != '\0'; ++candidate) {
        const std::string stem = names_.tablePrefix + *candidate + mark + "*";
        if (platform::FindFiles(names_.directory, stem).empty()) {
            letter = *candidate;
            return true;
        }
    }
    return false;
}

// The folder is listed once as the tables begin, not once for each table (a listing grows with
// the tables written); a file spelt as a table appearing after that is still seen.
void Import::ListTakenNames() {
    takenNames_.clear();
    for (const std::string& name : platform::FindFiles(names_.directory, "*"))
        takenNames_.insert(platform::FoldCase(name));
}

// A table is free only when neither it nor its index is in the case-folded listing, nor exists on
// disk now, so names that differ only in case also count as taken.
bool Import::IsFree(const std::string& table) const {
    for (const std::string& name : {table, ResultIndexName(table)}) {
        if (takenNames_.count(platform::FoldCase(name)) != 0 || platform::FileExists(Path(name)))
            return false;
    }
    return true;
}

// The end of a table's failure: the table kit's reason is its own, so a disk left without room
// is said here in plain words.
std::string Import::DiskNote() const {
    const std::optional<std::uintmax_t> room = platform::FreeSpace(names_.directory);
    if (room && *room < kFullDiskRoom)
        return " The Output Path's disk is full: nothing was imported.";
    return " Nothing was imported.";
}

// Species, variables and MultiRun tables each get their own letter. The journal is written before
// the folder is listed, so the listing already includes the journal file.
Step Import::CreateResultTables() {
    char speciesLetter = 0;
    char variablesLetter = 0;
    char multiRunLetter = 0;
    if (!PickLetter(kSpeciesTableMark, speciesLetter) ||
        !PickLetter(kVariablesTableMark, variablesLetter) ||
        (request_.multiRunKind != kSingleRun && !PickLetter(kMultiRunTableMark, multiRunLetter))) {
        return Failure(ImportStatus::kNoTableName,
                       "The Output Path holds tables of 36 data objects whose names begin with "
                       "\"" +
                           names_.tablePrefix + "\": delete some, or choose another output name.");
    }
    if (Step r = WriteJournal(speciesLetter, variablesLetter, multiRunLetter); !r.ok()) return r;
    ListTakenNames();
    d_.componentCount = static_cast<int>(order_.size());
    // Each component gives two tables, a species table and a variables table.
    d_.tableCount = 2 * d_.componentCount;
    d_.speciesCounts = {request_.leadingWord};
    Progress(kTablesProgressStart);
    std::vector<int> counts(order_.size());
    for (std::size_t done = 0; done < order_.size(); ++done) {
        if (Step r =
                ConvertComponentResults(order_[done], speciesLetter, variablesLetter, counts[done]);
            !r.ok())
            return r;
        Progress(kTablesProgressStart + kTablesProgressSpan * static_cast<int>(done + 1) /
                                            static_cast<int>(order_.size()));
    }
    // tableNames ends up as all species tables followed by all variables tables, both in ascending
    // id order. speciesCounts follows that layout: the leading word, then the line counts once per
    // table group. For example, with counts 5 and 7 it becomes {leadingWord, 5, 7, 5, 7}.
    d_.tableNames.insert(d_.tableNames.end(), variablesNames_.begin(), variablesNames_.end());
    for (int pass = 0; pass < 2; ++pass)
        d_.speciesCounts.insert(d_.speciesCounts.end(), counts.begin(), counts.end());
    if (request_.multiRunKind != kSingleRun) {
        if (Step r = WriteMultiRunTable(multiRunLetter); !r.ok()) return r;
    }
    // The MultiRun table is not in tableNames, so it adds nothing to sizes. An unreadable size
    // counts as 0.
    for (const std::string& table : d_.tableNames) {
        const auto size = static_cast<std::int64_t>(platform::FileSize(Path(table)).value_or(0));
        d_.sizes.push_back(size);
        d_.sizes[0] += size;
    }
    return {};
}

// Should the program end before the descriptor names the tables, the next run, listing or start
// knows them from here (`RecoverKilledImport`).
Step Import::WriteJournal(char speciesLetter, char variablesLetter, char multiRunLetter) {
    std::vector<std::string> tables;
    const std::string& prefix = names_.tablePrefix;
    for (std::size_t i : order_) {
        const int id = request_.componentIds[i];
        tables.push_back(ComponentTableName(prefix, speciesLetter, kSpeciesTableMark, id));
        tables.push_back(ComponentTableName(prefix, variablesLetter, kVariablesTableMark, id));
    }
    if (request_.multiRunKind != kSingleRun)
        tables.push_back(MultiRunTableName(prefix, multiRunLetter));
    // Set before writing, so Fail also removes a journal that was only partly written.
    journalWritten_ = true;
    std::string reason;
    if (!WriteImportJournal(names_.directory, names_.descriptor, tables, reason)) {
        return Failure(ImportStatus::kTableFailed,
                       "The list of the tables to write (" + Path(kImportJournalName) +
                           ") cannot be written (" + reason + "): nothing was imported.");
    }
    return {};
}

// Both tables of one component from its result file; linesPerObservation takes the file's count.
Step Import::ConvertComponentResults(std::size_t component, char speciesLetter,
                                     char variablesLetter, int& linesPerObservation) {
    const int id = request_.componentIds[component];
    const std::string species =
        ComponentTableName(names_.tablePrefix, speciesLetter, kSpeciesTableMark, id);
    const std::string variables =
        ComponentTableName(names_.tablePrefix, variablesLetter, kVariablesTableMark, id);
    for (const std::string* table : {&species, &variables}) {
        // The names were free when the letters were picked, but a file can appear at them later,
        // so each is checked again just before writing.
        if (!IsFree(*table)) {
            return Failure(ImportStatus::kNameTaken,
                           "The table name " + *table +
                               " was taken by a file of another data object during the "
                               "import: nothing was imported.");
        }
    }
    ResultFileConverter converter(Path(species), Path(variables), Path(ResultFileName(id)));
    const ConvertOutcome converted = converter.Convert(d_.observations);
    // The converter tells a table it could not write apart from damaged engine results; only the
    // first case gets the disk-space note.
    if (!converted.ok && converted.tableFailed)
        return Failure(ImportStatus::kTableFailed, converted.error + DiskNote());
    if (!converted.ok)
        return Failure(ImportStatus::kDamagedResults, converted.error + " Nothing was imported.");
    // Only after a successful conversion do the tables join made_, the list Fail removes.
    made_.push_back(species);
    made_.push_back(variables);
    // Not a failure: the notice travels with a successful outcome and is cleared if a later step
    // fails.
    if (converted.keptColumns < converted.speciesColumns) {
        const std::string who =
            component < request_.componentNames.size() ? request_.componentNames[component] : "";
        outcome_.notices.push_back(
            "The variables table of " + who + " holds only its first " +
            std::to_string(converted.keptColumns) + " of " +
            std::to_string(converted.speciesColumns) +
            " columns (a table has at most 254 fields); its species table holds every line.");
    }
    d_.componentIds.push_back(id);
    d_.tableNames.push_back(species);
    variablesNames_.push_back(variables);
    linesPerObservation = converted.linesPerObservation;
    return {};
}

Step Import::WriteMultiRunTable(char letter) {
    const std::string table = MultiRunTableName(names_.tablePrefix, letter);
    if (!IsFree(table)) {
        return Failure(ImportStatus::kNameTaken,
                       "The table name " + table +
                           " was taken by a file of another data object during the import: "
                           "nothing was imported.");
    }
    std::string error;
    // The leading :: calls the free function of the same name, not this member.
    if (!::WriteMultiRunTable(Path(table), request_.multiRunFields, request_.pointsFile,
                              d_.observations, error)) {
        return Failure(ImportStatus::kTableFailed, error + DiskNote());
    }
    // Joins made_ for Fail, but it has no index file, and CheckObjectFiles does not ask for one.
    made_.push_back(table);
    d_.multiRunName = table;
    return {};
}

// The descriptor names only files that are there: the engine's header and log (which
// something may have removed during the import) and every table with its index.
Step Import::CheckObjectFiles() const {
    std::vector<std::string> named = {d_.headerName, d_.logName};
    for (const std::string& table : made_) {
        named.push_back(table);
        if (table != d_.multiRunName) named.push_back(ResultIndexName(table));
    }
    for (const std::string& name : named) {
        if (!folder_.Status(name).IsOwnFile()) {
            return Failure(ImportStatus::kMissingResults,
                           "The file " + name + " of the data object " + names_.base +
                               " vanished during the import: nothing was imported.");
        }
    }
    return {};
}

Step Import::Complete() {
    const std::string path = Path(names_.descriptor);
    const std::string text = FormatTvdDescriptor(d_);
    const platform::SaveOutcome saved = platform::SaveOwnFile(folder_, names_.descriptor, text);
    if (!saved) {
        return Failure(ImportStatus::kDescriptorFailed, "The descriptor " + path +
                                                            " cannot be written (" + saved.reason +
                                                            "): nothing was imported.");
    }
    // Set only once the save succeeded; from here on Fail writes start_ back over the full
    // descriptor.
    descriptorReplaced_ = true;
    // What a reader will take from the file must be what was meant, field by field.
    TvdDescriptor back;
    std::string written;
    const base::FileHandle file = folder_.OpenOwnFile(names_.descriptor, O_RDONLY);
    // The read-back text must parse and format to exactly the text that was saved; otherwise the
    // import fails and the engine's start is restored.
    if (!file || !base::ReadAll(file.Get(), written) ||
        ParseTvdDescriptor(back, written, names_.descriptor, path) != TvdStatus::kRead ||
        FormatTvdDescriptor(back) != text) {
        return Failure(ImportStatus::kDescriptorFailed,
                       "The descriptor " + path +
                           " does not read back as it was written: nothing was imported.");
    }
    return {};
}

// Through the folder's handle, never through a link: a link put at one of the object's names is
// neither made read-only in its target's place nor followed to remove a file elsewhere.
void Import::MarkReadOnlyAndTidy() {
    for (const std::string& name : {d_.headerName, d_.logName}) folder_.SetReadOnly(name, true);
    for (const std::string& name : made_) folder_.SetReadOnly(name, true);
    folder_.SetReadOnly(names_.descriptor, true);
    // Result files exist only for runs with observations, and they are removed only after the
    // tables made from them are complete.
    if (d_.observations > 0)
        for (int id : request_.componentIds) folder_.RemoveFile(ResultFileName(id));
}

}  // namespace

// Reads only the leading digits: "12ab" gives 12, while an empty text, a sign or a value too large
// for int gives 0.
int StrToInt(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + digits, value);
    return error == std::errc() && end == text.data() + digits ? value : 0;
}

ImportOutcome ImportRunResults(const ImportRequest& request, const ImportProgress& progress) {
    // The Import lives only for this call, so the references it holds never outlive request and
    // progress.
    return Import(request, progress).Execute();
}

ImportRequest ImportRequestFromProblem(const RunNames& names) {
    ImportRequest request;
    request.names = names;
    // Ids and names keep the component table's order; the Import itself sorts them by id.
    for (int c = 0; c < gComponentTable.selectedCount; ++c) {
        request.componentIds.push_back(gComponentTable.componentIds[c]);
        request.componentNames.push_back(gComponentTable.problemNames[c].Text());
    }
    request.multiRunKind = gMultiRunSettings.kind;
    if (request.multiRunKind != kSingleRun) {
        // At most kMaxProblemComponents field names, whatever variableCount says.
        for (int v = 0; v < gMultiRunSettings.variableCount && v < kMaxProblemComponents; ++v)
            request.multiRunFields.push_back(
                MultiRunFieldName(gMultiRunSettings.summaryRows[v].text));
        request.pointsFile = names.Path(names.points);
    }
    // A negative last index, as in a table that has allocated nothing, is stored as 0.
    request.leadingWord = std::max(gSpeciesTable.lastAllocatedIndex, 0);
    return request;
}
