#include "calc/EngineCall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/FileCloser.h"
#include "calc/CalcShell.h"
#include "calc/EngineLibrary.h"
#include "calc/MultiRunPoints.h"
#include "calc/RunNames.h"
#include "engine/csolver.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/ProblemFileCLocale.h"
#include "model/ProblemFileWriter.h"
#include "model/ResultTableLayout.h"
#include "model/RunConfiguration.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace {

// The run log's line that begins the reason of a failed run.
constexpr const char* kLogErrorHeading = "Error: status ";

// What the status holds should the engine return without setting it.
constexpr std::int32_t kUnsetStatus = static_cast<std::int32_t>(engine::EngineStatus::kBadInput);

// The words for what a name of the run is written with, in a refusal.
constexpr const char* kHeaderRole = "the data object's header";
constexpr const char* kLogRole = "the run log";
constexpr const char* kDescriptorRole = "the data object's descriptor";
constexpr const char* kFallbackLogRole = "the engine's fallback run log";
constexpr const char* kResultFileRole = "a result file of the engine's";
constexpr const char* kTableRole = "a result table of the data object's";

std::string Refusal(const RunNames& names, const std::string& name,
                    const base::EntryStatus& standing, const char* role) {
    return "The Output Path " + names.directory + " holds " + base::EntryWords(standing) +
           " named " + name + " where " + role +
           " belongs; a run neither follows nor replaces it.\nRemove it from the folder and run "
           "again.";
}

// A name of a result table or index of the object's prefix: the prefix, a letter and a mark.
bool IsTableFormName(const RunNames& names, const std::string& name) {
    const std::size_t prefix = names.tablePrefix.size();
    if (name.size() < prefix + 2 ||
        !platform::SameNameIgnoringCase(name.substr(0, prefix), names.tablePrefix))
        return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[prefix])));
    const char mark = static_cast<char>(std::tolower(static_cast<unsigned char>(name[prefix + 1])));
    return std::strchr(kTableLetters, letter) != nullptr &&
           (mark == kSpeciesTableMark || mark == kVariablesTableMark || mark == kMultiRunTableMark);
}

bool IsResultFileName(const std::string& name) {
    return platform::SameNameIgnoringCase(
        name.substr(0, std::char_traits<char>::length(engine::kResultFilePrefix)),
        engine::kResultFilePrefix);
}

// Deletes the result files an earlier run left (regular files of one link: anything else was
// refused before).
void RemoveEarlierResults(const base::Folder& folder) {
    for (const std::string& name : folder.Names())
        if (IsResultFileName(name) && folder.Status(name).IsOwnFile()) folder.RemoveFile(name);
}

// False, with the reason, when the exchange file cannot be made whole.
bool WriteExchangeFile(RunFolder& folder, const RunNames& names, std::string& reason) {
    const platform::SaveOutcome saved =
        platform::SaveOwnFile(folder.Handle(), engine::kExchangeFileName, names.base + "|\n");
    if (!saved) {
        reason = saved.reason;
        return false;
    }
    folder.Made(engine::kExchangeFileName);
    return true;
}

std::string StatusText(int status) {
    return status >= 1 && status <= engine::kLastFailureStatus
               ? gEngineStatusMessages[status]
               : "The engine ended with the unknown status " + std::to_string(status) + ".";
}

// What the run log says of a file the engine could not create or write (a full disk, a folder
// in a result file's place): the line naming the file, after the error line it explains when
// that comes right before it; empty when the log says nothing of the kind.
std::string FileFailureInLog(const base::Folder& folder, const std::string& log) {
    base::FileHandle handle = folder.OpenOwnFile(log, O_RDONLY);
    FilePointer file(handle ? ::fdopen(handle.Get(), "r") : nullptr);
    if (!file) return {};
    handle.Release();
    std::string said;
    std::string previous;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    for (ssize_t n; (n = ::getline(&buffer, &capacity, file.get())) > 0;) {
        std::string line(buffer, static_cast<std::size_t>(n));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        const std::size_t start = line.find_first_not_of(' ');
        const std::string text = start == std::string::npos ? std::string() : line.substr(start);
        if (text.rfind("the ", 0) == 0 && (text.find(" cannot be written") != std::string::npos ||
                                           text.find(" cannot be created") != std::string::npos)) {
            said = previous.rfind(kLogErrorHeading, 0) == 0 ? previous + "\n" + text : text;
            break;
        }
        previous = text;
    }
    std::free(buffer);
    return said;
}

// Why the engine could leave no log at all, as the Output Path tells it: a folder that cannot be
// written, a disk without a free block, or else either.
std::string NoLogWritten(const base::Folder& folder, const RunNames& names) {
    const std::string log = names.Path(names.log);
    if (::faccessat(folder.Fd(), ".", W_OK, 0) != 0) {
        return "The folder " + names.directory + " cannot be written (" +
               platform::WriteErrorText(errno) + "): the run log " + log + " could not be written.";
    }
    struct statvfs disk = {};
    if (::fstatvfs(folder.Fd(), &disk) == 0 && disk.f_bavail == 0)
        return "The disk is full: the run log " + log + " could not be written.";
    return "The run log " + log +
           " could not be written: the disk is full or the folder cannot be written.";
}

std::string WriteFailure(int code, const std::string& what, const std::string& failure) {
    if (failure.empty()) return ProblemWriteFailureText(code);
    return "Error: " + what + " cannot be written (" + failure + ").\n";
}

}  // namespace

bool RunFolder::Open(const RunNames& names, std::string& message) {
    if (folder_.Open(names.directory)) return true;
    message = "Error: The Output Path " + names.directory + " cannot be opened (" +
              platform::WriteErrorText(errno) + ").\n";
    return false;
}

void RunFolder::Made(const std::string& name) {
    if (std::find(made_.begin(), made_.end(), name) == made_.end()) made_.push_back(name);
}

void RunFolder::RemoveExchangeFiles() {
    if (!folder_.IsOpen()) return;
    for (const std::string& name : made_)
        if (folder_.Status(name).IsOwnFile()) folder_.RemoveFile(name);
    made_.clear();
}

std::string RunFilesRefusal(const base::Folder& folder, const RunNames& names) {
    const struct {
        const std::string& name;
        const char* role;
    } named[] = {
        {names.descriptor, kDescriptorRole},
        {names.header, kHeaderRole},
        {names.log, kLogRole},
    };
    for (const auto& n : named) {
        const base::EntryStatus standing = folder.Status(n.name);
        if (standing.exists && !standing.IsOwnFile())
            return Refusal(names, n.name, standing, n.role);
    }
    for (const std::string& name : folder.Names()) {
        const bool fallback = name == engine::kFallbackLogName;
        const bool ownFile = fallback || IsResultFileName(name);
        const bool table = !ownFile && IsTableFormName(names, name);
        if (!ownFile && !table) continue;
        const base::EntryStatus standing = folder.Status(name);
        if (!standing.exists) continue;
        if (ownFile && !standing.IsOwnFile())
            return Refusal(names, name, standing, fallback ? kFallbackLogRole : kResultFileRole);
        if (table && !S_ISREG(standing.mode)) return Refusal(names, name, standing, kTableRole);
    }
    return {};
}

int WriteEngineInput(RunFolder& folder, const RunNames& names, int& pointsOk,
                     std::string& message) {
    message.clear();
    const std::string input = names.Path(engine::kEngineInputName);
    std::string failure;
    const int code =
        WriteEngineInputFile(gRunConfiguration, folder.Handle(), engine::kEngineInputName, failure);
    // A field-data run's points file is made before the engine input.
    if (gMultiRunSettings.kind == kFieldData && (code == 1 || code == MSG_DEVICE_ERROR))
        folder.Made(names.points);
    if (code == 1) folder.Made(engine::kEngineInputName);
    if (code != 1) {
        message = code == MSG_BAD_FIELD_DATA_FILE && !failure.empty()
                      ? "Error: The field data cannot be converted into the points file (" +
                            failure + ").\n"
                      : WriteFailure(code, "The engine input " + input, failure);
        return 0;
    }
    const int kind = gMultiRunSettings.kind;
    if (pointsOk != 0 && (kind == kTitration || kind == kTwoWayAnalysis)) {
        pointsOk = WriteMultiRunPointsTo(folder.Handle(), names.points, &failure);
        if (pointsOk == kPointsWritten) folder.Made(names.points);
        if (pointsOk == MSG_DEVICE_ERROR)
            message =
                WriteFailure(pointsOk, "The points file " + names.Path(names.points), failure);
    }
    if (pointsOk != kPointsWritten) {
        if (message.empty()) message = MultiRunPointsMessage(pointsOk);
        pointsOk = 0;
    }
    return 1;
}

EngineCallOutcome CallEngine(RunFolder& runFolder, const RunNames& names) {
    EngineCallOutcome outcome;
    const base::Folder& folder = runFolder.Handle();
    std::string error;
    const EngineSolveFunction solve = LoadEngine(error);
    if (solve == nullptr) {
        outcome.message = std::string(gMessageTable[MSG_FILE_NOT_FOUND]) + error;
        return outcome;
    }
    outcome.message = RunFilesRefusal(folder, names);
    if (!outcome.message.empty()) return outcome;
    RemoveEarlierResults(folder);
    // An earlier run's fallback log would pass for this run's; one that cannot be removed (another
    // user's in a shared folder) is never taken for it.
    folder.RemoveFile(engine::kFallbackLogName);
    const bool fallbackIsNew = !folder.Status(engine::kFallbackLogName).exists;
    std::string reason;
    if (!WriteExchangeFile(runFolder, names, reason)) {
        outcome.message = "Error: The exchange file " + names.Path(engine::kExchangeFileName) +
                          " cannot be written (" + reason + ").\n";
        return outcome;
    }
    if (GetCalcShell().showNotice) GetCalcShell().showNotice(kCalculatingNotice);
    std::int32_t status = kUnsetStatus;
    // The engine runs in the folder opened once, not in whatever the path names by now.
    const std::string previousPath = platform::CurrentDirectory();
    base::Folder previous;
    previous.Open(".");
    if (::fchdir(folder.Fd()) == 0) {
        ProblemFileCLocale cLocale;
        solve(engine::kExchangeFileName, &status);
        if (!previous.IsOpen() || ::fchdir(previous.Fd()) != 0)
            platform::ChangeDirectory(previousPath);
    }
    if (GetCalcShell().hideNotice) GetCalcShell().hideNotice();
    outcome.status = status;
    if (status == 0) return outcome;
    folder.RemoveFile(names.descriptor);
    // A status above the last failure has no text and counts as success; without its descriptor
    // the import then finds nothing to import and says so.
    if (status > engine::kLastFailureStatus) {
        outcome.status = 0;
        return outcome;
    }
    outcome.message = StatusText(status);
    std::string log;
    if (folder.Status(names.log).IsOwnFile()) {
        log = names.log;
    } else if (fallbackIsNew && folder.Status(engine::kFallbackLogName).IsOwnFile()) {
        log = engine::kFallbackLogName;
    }
    // The status texts are fixed; what could not be written is said by the log, or, when the
    // engine could write no log, by the folder.
    if (!log.empty()) {
        outcome.runLog = names.Path(log);
        const std::string failure = FileFailureInLog(folder, log);
        if (!failure.empty()) outcome.message += "\n" + failure;
    } else if (status == static_cast<int>(engine::EngineStatus::kWriteFailure)) {
        outcome.message += "\n" + NoLogWritten(folder, names);
    }
    return outcome;
}
