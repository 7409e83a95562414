#include "calc/ResultImport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "calc/CalcShell.h"
#include "calc/EngineResultFile.h"
#include "calc/ResultTables.h"
#include "model/ComponentTable.h"
#include "model/MultiRunSettings.h"
#include "model/RegularFile.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "model/TemporaryNames.h"
#include "platform/FileSystem.h"
#include "widgets/ShowMessage.h"

namespace {

constexpr std::size_t kPrefixLength = 3;
constexpr char kSpeciesMark = '1';
constexpr char kVariablesMark = '2';
constexpr char kMultiRunMark = 't';
constexpr const char* kMultiRunSuffix = "trtn";
constexpr const char* kTableExtension = ".dbf";
constexpr const char* kProgressMessage = "Extracting Data Please Wait.";
constexpr std::size_t kLongestStart = 20;  // a descriptor of this size holds only its start
const std::string kLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string ThreeDigits(int id) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", id);
    return text;
}

// One import, as one straight pipe: every failure goes through Fail, which removes the tables
// made so far.
class Import {
  public:
    Import(const ImportRequest& request, const ImportProgress& progress)
        : request_(request), progress_(progress) {}

    ImportOutcome Execute();

  private:
    ImportOutcome Fail(ImportStatus status, const std::string& message);
    std::string Path(const std::string& name) const {
        return JoinDirectoryAndName(request_.directory, name);
    }
    bool ReadStart(int& version, int& observations, std::string& why) const;
    bool PickLetter(char mark, char& letter) const;
    void Progress(int percent) const {
        if (progress_) progress_(percent);
    }
    bool Complete(TvdDescriptor& d);

    const ImportRequest& request_;
    const ImportProgress& progress_;
    std::vector<std::string> made_;
    ImportOutcome outcome_;
};

ImportOutcome Import::Fail(ImportStatus status, const std::string& message) {
    for (const std::string& name : made_) {
        platform::RemoveFile(Path(name));
        platform::RemoveFile(Path(name.substr(0, name.size() - 4) + ".cdx"));
    }
    outcome_.status = status;
    outcome_.message = message;
    outcome_.notices.clear();
    outcome_.descriptor = TvdDescriptor{};
    return outcome_;
}

bool Import::ReadStart(int& version, int& observations, std::string& why) const {
    std::string text;
    if (!ReadWholeFile(Path(request_.descriptorName), text)) text.clear();
    std::istringstream start(text);
    std::string rest;
    if (!(start >> version >> observations) || version < 1 || version > kDescriptorVersion ||
        observations < 0 || observations > engine::kMaxObservations) {
        why = "does not start with a format version and an observation count";
        return false;
    }
    if (text.size() > kLongestStart || (start >> rest)) {
        why = "holds more than the engine's start: the run was imported already";
        return false;
    }
    return true;
}

bool Import::PickLetter(char mark, char& letter) const {
    const std::string prefix =
        TablePrefix(request_.descriptorName.substr(0, request_.descriptorName.find('.')));
    for (char candidate : kLetters) {
        const std::string pattern = prefix + candidate + mark + "*" + kTableExtension;
        if (platform::FindFiles(request_.directory, pattern).empty()) {
            letter = candidate;
            return true;
        }
    }
    return false;
}

bool Import::Complete(TvdDescriptor& d) {
    const std::string path = Path(request_.descriptorName);
    const std::string temporary = path + ".part";
    const std::string text = FormatTvdDescriptor(d);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            platform::RemoveFile(temporary);
            return false;
        }
    }
    // What a reader will take from the file must be what was meant, field by field.
    TvdDescriptor back;
    if (ReadTvdDescriptor(back, temporary) != TvdStatus::kRead ||
        FormatTvdDescriptor(back) != text) {
        platform::RemoveFile(temporary);
        return false;
    }
    platform::SetReadOnly(path, false);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        platform::RemoveFile(temporary);
        return false;
    }
    return true;
}

ImportOutcome Import::Execute() {
    const std::string base = request_.descriptorName.substr(0, request_.descriptorName.find('.'));
    if (!IsBareFileName(request_.descriptorName) || !IsBareFileName(base) ||
        base.size() + 4 > kMaxDescriptorNameLength) {
        return Fail(ImportStatus::kBadDescriptor, "The output data name \"" +
                                                      request_.descriptorName +
                                                      "\" is not a plain file name of at most " +
                                                      std::to_string(kMaxDescriptorNameLength - 4) +
                                                      " characters: nothing imported.");
    }
    const std::string descriptorPath = Path(request_.descriptorName);
    if (!platform::FileExists(descriptorPath)) {
        return Fail(
            ImportStatus::kNoDescriptor,
            "The run left no descriptor " + request_.descriptorName + ": nothing imported.");
    }
    TvdDescriptor d;
    std::string why;
    if (!ReadStart(d.version, d.observations, why)) {
        return Fail(ImportStatus::kBadDescriptor,
                    "The descriptor " + request_.descriptorName + " " + why + ".");
    }
    const std::string prefix = TablePrefix(base);
    d.kind = request_.multiRunKind;
    d.headerName = base + ".hdr";
    d.logName = base + ".log";
    d.multiRunName = kNoMultiRunTable;
    d.speciesCounts = {0};
    d.sizes = {0};

    std::vector<int> ids = request_.componentIds;
    std::vector<std::string> names = request_.componentNames;
    names.resize(ids.size());
    std::vector<std::size_t> order(ids.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return ids[a] < ids[b]; });

    if (d.observations > 0) {
        for (std::size_t i : order) {
            if (!platform::FileExists(Path(ResultFileName(ids[i])))) {
                return Fail(ImportStatus::kMissingResults, "The run left no result file " +
                                                               ResultFileName(ids[i]) + " for " +
                                                               names[i] + ": nothing imported.");
            }
        }
        char speciesLetter = 0;
        char variablesLetter = 0;
        char multiRunLetter = 0;
        if (!PickLetter(kSpeciesMark, speciesLetter) ||
            !PickLetter(kVariablesMark, variablesLetter) ||
            (request_.multiRunKind != 0 && !PickLetter(kMultiRunMark, multiRunLetter))) {
            return Fail(
                ImportStatus::kNoTableName,
                "The Output Path holds tables of 36 data objects whose names begin with \"" +
                    prefix + "\": delete some, or choose another output name.");
        }
        d.componentCount = static_cast<int>(ids.size());
        d.tableCount = 2 * d.componentCount;
        d.speciesCounts = {request_.leadingWord};
        std::vector<std::string> variablesNames;
        std::vector<int> counts;
        Progress(1);
        int done = 0;
        for (std::size_t i : order) {
            const std::string id = ThreeDigits(ids[i]);
            const std::string speciesName =
                prefix + speciesLetter + kSpeciesMark + id + kTableExtension;
            const std::string variablesName =
                prefix + variablesLetter + kVariablesMark + id + kTableExtension;
            ResultFileConverter converter(Path(speciesName), Path(variablesName),
                                          Path(ResultFileName(ids[i])));
            const ConvertOutcome converted = converter.Convert(d.observations);
            if (!converted.ok) {
                const bool tables = converted.error.rfind("The table", 0) == 0;
                return Fail(tables ? ImportStatus::kTableFailed : ImportStatus::kDamagedResults,
                            converted.error + " Nothing was imported.");
            }
            made_.push_back(speciesName);
            made_.push_back(variablesName);
            if (converted.keptColumns < converted.speciesColumns) {
                outcome_.notices.push_back("The variables table of " + names[i] +
                                           " holds only its first " +
                                           std::to_string(converted.keptColumns) + " of " +
                                           std::to_string(converted.speciesColumns) +
                                           " columns (a table has at most 254 fields); its species "
                                           "table holds every line.");
            }
            d.componentIds.push_back(ids[i]);
            counts.push_back(converted.linesPerObservation);
            d.tableNames.push_back(speciesName);
            variablesNames.push_back(variablesName);
            Progress(1 + 90 * ++done / static_cast<int>(ids.size()));
        }
        d.tableNames.insert(d.tableNames.end(), variablesNames.begin(), variablesNames.end());
        for (int pass = 0; pass < 2; ++pass)
            d.speciesCounts.insert(d.speciesCounts.end(), counts.begin(), counts.end());
        if (request_.multiRunKind != 0) {
            const std::string multiRunName =
                prefix + multiRunLetter + kMultiRunSuffix + kTableExtension;
            std::string error;
            if (!WriteMultiRunTable(Path(multiRunName), request_.multiRunFields,
                                    request_.pointsFile, d.observations, error)) {
                return Fail(ImportStatus::kTableFailed, error + " Nothing was imported.");
            }
            made_.push_back(multiRunName);
            d.multiRunName = multiRunName;
        }
        for (const std::string& table : d.tableNames) {
            const std::int64_t size =
                static_cast<std::int64_t>(platform::FileSize(Path(table)).value_or(0));
            d.sizes.push_back(size);
            d.sizes[0] += size;
        }
    }
    if (!Complete(d)) {
        return Fail(ImportStatus::kDescriptorFailed,
                    "The descriptor " + request_.descriptorName + " cannot be written.");
    }
    for (std::size_t i = 0; i < ids.size() && d.observations > 0; ++i)
        platform::RemoveFile(Path(ResultFileName(ids[i])));
    for (const std::string& name : {d.headerName, d.logName})
        platform::SetReadOnly(Path(name), true);
    for (const std::string& name : made_) platform::SetReadOnly(Path(name), true);
    platform::SetReadOnly(descriptorPath, true);
    Progress(100);
    outcome_.status = ImportStatus::kImported;
    outcome_.descriptor = std::move(d);
    return outcome_;
}

}  // namespace

std::string TablePrefix(const std::string& baseName) {
    std::string prefix = baseName;
    for (char& c : prefix) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isspace(u) || c == '/' || c == '\\' || c == '*' || c == '?' || c == '.') c = '_';
    }
    if (prefix.size() > kPrefixLength) prefix.resize(kPrefixLength);
    while (prefix.size() < kPrefixLength) prefix += '0';
    return prefix;
}

ImportOutcome ImportRunResults(const ImportRequest& request, const ImportProgress& progress) {
    return Import(request, progress).Execute();
}

ImportRequest ImportRequestFromProblem() {
    ImportRequest request;
    request.directory = gRunConfiguration.outputPath;
    request.descriptorName = gRunConfiguration.outputName;
    for (int c = 0; c < gComponentTable.selectedCount; ++c) {
        request.componentIds.push_back(gComponentTable.componentIds[c]);
        request.componentNames.push_back(gComponentTable.problemNames[c].Text());
    }
    request.multiRunKind = gMultiRunSettings.kind;
    if (request.multiRunKind != kSingleRun) {
        for (int v = 0; v < gMultiRunSettings.variableCount && v < kMaxProblemComponents; ++v)
            request.multiRunFields.push_back(
                MultiRunFieldName(gMultiRunSettings.summaryRows[v].text));
        request.pointsFile = JoinDirectoryAndName(gRunConfiguration.outputPath, gPointsFileName);
    }
    request.leadingWord = std::max(gSpeciesTable.lastAllocatedIndex, 0);
    return request;
}

ImportStatus ImportResults() {
    const ImportRequest request = ImportRequestFromProblem();
    ImportOutcome outcome;
    {
        CalcProgress progress(kProgressMessage);
        outcome = ImportRunResults(request, [&progress](int percent) { progress.Set(percent); });
    }
    if (!outcome.ok()) ShowMessage(outcome.message);
    for (const std::string& notice : outcome.notices) ShowMessage(notice);
    return outcome.status;
}
