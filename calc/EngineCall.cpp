#include "calc/EngineCall.h"

#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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
#include "model/RegularFile.h"
#include "model/RunConfiguration.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace {

// The run log's line that begins the reason of a failed run.
constexpr const char* kLogErrorHeading = "Error: status ";

// What the status holds should the engine return without setting it.
constexpr std::int32_t kUnsetStatus = static_cast<std::int32_t>(engine::EngineStatus::kBadInput);

// False, with the reason, when the exchange file cannot be written whole.
bool WriteExchangeFile(const RunNames& names, std::string& reason) {
    const std::string path = names.Path(engine::kExchangeFileName);
    FilePointer file(std::fopen(path.c_str(), "w"));
    bool written = file != nullptr && std::fprintf(file.get(), "%s|\n", names.base.c_str()) > 0;
    int error = errno;
    if (file != nullptr && std::fclose(file.release()) != 0) {
        written = false;
        error = errno;
    }
    if (written) return true;
    reason = platform::WriteErrorText(error);
    platform::RemoveFile(path);
    return false;
}

std::string StatusText(int status) {
    return status >= 1 && status <= engine::kLastFailureStatus
               ? gEngineStatusMessages[status]
               : "The engine ended with the unknown status " + std::to_string(status) + ".";
}

// What the run log says of a file the engine could not create or write (a full disk, a folder
// in a result file's place): the line naming the file, after the error line it explains when
// that comes right before it; empty when the log says nothing of the kind.
std::string FileFailureInLog(const std::string& log) {
    FilePointer file(OpenRegularFileForReading(log));
    if (!file) return {};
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
std::string NoLogWritten(const RunNames& names) {
    const std::string log = names.Path(names.log);
    if (::access(names.directory.c_str(), W_OK) != 0) {
        return "The folder " + names.directory + " cannot be written (" +
               platform::WriteErrorText(errno) + "): the run log " + log + " could not be written.";
    }
    struct statvfs disk = {};
    if (::statvfs(names.directory.c_str(), &disk) == 0 && disk.f_bavail == 0)
        return "The disk is full: the run log " + log + " could not be written.";
    return "The run log " + log +
           " could not be written: the disk is full or the folder cannot be written.";
}

std::string WriteFailure(int code, const std::string& what, const std::string& failure) {
    if (failure.empty()) return ProblemWriteFailureText(code);
    return "Error: " + what + " cannot be written (" + failure + ").\n";
}

}  // namespace

int WriteEngineInput(const RunNames& names, int& pointsOk, std::string& message) {
    message.clear();
    const std::string input = names.Path(engine::kEngineInputName);
    std::string failure;
    const int code = WriteProblemFile(gRunConfiguration, input.c_str(), 1, failure);
    if (code != 1) {
        message = code == MSG_BAD_FIELD_DATA_FILE && !failure.empty()
                      ? "Error: The field data cannot be converted into the points file (" +
                            failure + ").\n"
                      : WriteFailure(code, "The engine input " + input, failure);
        return 0;
    }
    const int kind = gMultiRunSettings.kind;
    if (pointsOk != 0 && (kind == kTitration || kind == kTwoWayAnalysis)) {
        pointsOk = WriteMultiRunPointsTo(names.Path(names.points), &failure);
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

EngineCallOutcome CallEngine(const RunNames& names) {
    EngineCallOutcome outcome;
    std::string error;
    const EngineSolveFunction solve = LoadEngine(error);
    if (solve == nullptr) {
        outcome.message = std::string(gMessageTable[MSG_FILE_NOT_FOUND]) + error;
        return outcome;
    }
    for (const std::string& name :
         platform::FindFiles(names.directory, std::string(engine::kResultFilePrefix) + "*"))
        platform::RemoveFile(names.Path(name));
    // An earlier run's fallback log would pass for this run's.
    if (platform::FileExists(names.Path(engine::kFallbackLogName)))
        platform::RemoveFile(names.Path(engine::kFallbackLogName));
    std::string reason;
    if (!WriteExchangeFile(names, reason)) {
        outcome.message = "Error: The exchange file " + names.Path(engine::kExchangeFileName) +
                          " cannot be written (" + reason + ").\n";
        return outcome;
    }
    if (GetCalcShell().showNotice) GetCalcShell().showNotice(kCalculatingNotice);
    std::int32_t status = kUnsetStatus;
    const std::string previous = platform::CurrentDirectory();
    if (platform::ChangeDirectory(names.directory)) {
        ProblemFileCLocale cLocale;
        solve(engine::kExchangeFileName, &status);
        platform::ChangeDirectory(previous);
    }
    if (GetCalcShell().hideNotice) GetCalcShell().hideNotice();
    outcome.status = status;
    if (status == 0) return outcome;
    platform::RemoveFile(names.Path(names.descriptor));
    // A status above the last failure has no text and counts as success; without its descriptor
    // the import then finds nothing to import and says so.
    if (status > engine::kLastFailureStatus) {
        outcome.status = 0;
        return outcome;
    }
    outcome.message = StatusText(status);
    for (const std::string& log : {names.log, std::string(engine::kFallbackLogName)}) {
        if (platform::FileExists(names.Path(log))) {
            outcome.runLog = names.Path(log);
            break;
        }
    }
    // The status texts are fixed; what could not be written is said by the log, or, when the
    // engine could write no log, by the folder.
    if (!outcome.runLog.empty()) {
        const std::string failure = FileFailureInLog(outcome.runLog);
        if (!failure.empty()) outcome.message += "\n" + failure;
    } else if (status == static_cast<int>(engine::EngineStatus::kWriteFailure)) {
        outcome.message += "\n" + NoLogWritten(names);
    }
    return outcome;
}
