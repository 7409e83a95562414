#include "calc/EngineCall.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "calc/CalcShell.h"
#include "calc/MultiRunPoints.h"
#include "calc/PreRunChecks.h"
#include "calc/ResultImport.h"
#include "engine/EngineStatus.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/ProblemFileCLocale.h"
#include "model/ProblemFileWriter.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "platform/FileSystem.h"
#include "widgets/ShowMessage.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLibraryName = "libcsolver.so";
constexpr const char* kEntryName = "csolver_solve";
constexpr const char* kSetAsidePattern = ".replaced-XXXXXX";
constexpr int kLastEngineStatus = static_cast<int>(engine::EngineStatus::kSingularMatrix);
// What the status holds should the engine return without setting it.
constexpr std::int32_t kUnsetStatus = static_cast<std::int32_t>(engine::EngineStatus::kBadInput);

std::string OutputFile(const std::string& name) {
    return JoinDirectoryAndName(gRunConfiguration.outputPath, name);
}

std::string ProgramFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : program.parent_path().string();
}

bool WriteExchangeFile(const std::string& base) {
    const std::string path = OutputFile(engine::kExchangeFileName);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    const bool written = std::fprintf(file, "%s|\n", base.c_str()) > 0;
    if (std::fclose(file) != 0 || !written) {
        platform::RemoveFile(path);
        return false;
    }
    return true;
}

void ShowStatus(int status, const std::string& base) {
    const std::string text =
        status >= 1 && status <= kLastEngineStatus
            ? gEngineStatusMessages[status]
            : "The engine ended with the unknown status " + std::to_string(status) + ".";
    ShowMessage(text);
    std::string log = base + ".log";
    if (!platform::FileExists(OutputFile(log))) log = engine::kFallbackLogName;
    if (platform::FileExists(OutputFile(log)) && GetCalcShell().showRunLog)
        GetCalcShell().showRunLog(OutputFile(log), log);
}

}  // namespace

std::vector<std::string> EngineLibraryCandidates() {
    std::vector<std::string> candidates;
    if (gRunConfiguration.applicationPath[0] != '\0')
        candidates.push_back(JoinDirectoryAndName(gRunConfiguration.applicationPath,
                                                  std::string("lib/") + kLibraryName));
    const std::string program = ProgramFolder();
    if (!program.empty())
        candidates.push_back((fs::path(program).parent_path() / "lib" / kLibraryName).string());
    return candidates;
}

EngineSolveFunction LoadEngine(std::string& error) {
    static EngineSolveFunction loaded = nullptr;
    if (loaded != nullptr) return loaded;
    error.clear();
    for (const std::string& path : EngineLibraryCandidates()) {
        if (!fs::path(path).is_absolute() || !platform::FileExists(path)) continue;
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = ::dlerror();
            error = path + ": " + (why != nullptr ? why : "cannot be loaded");
            continue;
        }
        void* entry = ::dlsym(library, kEntryName);
        if (entry == nullptr) {
            error = path + ": no entry " + kEntryName;
            ::dlclose(library);
            continue;
        }
        loaded = reinterpret_cast<EngineSolveFunction>(entry);
        return loaded;
    }
    if (error.empty())
        error = std::string("no ") + kLibraryName + " in the Application Path's lib/";
    return nullptr;
}

bool OutputBaseName(const std::string& outputName, std::string& base) {
    const std::size_t first = outputName.find_first_not_of('.');
    if (first == std::string::npos) return false;
    base = outputName.substr(first, outputName.find('.', first) - first);
    if (base.find_first_not_of(' ') == std::string::npos) return false;
    if (base.size() > kMaxBaseNameLength) return false;
    for (char c : base) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == '|' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool SetAsideObject::SetAside(const std::string& directory, const std::string& descriptorName) {
    directory_ = directory;
    files_.clear();
    TvdDescriptor d;
    const std::string path = JoinDirectoryAndName(directory, descriptorName);
    std::vector<std::string> names;
    if (ReadTvdDescriptor(d, path) == TvdStatus::kRead) {
        names = TvdObjectFiles(d, directory, descriptorName);
    } else {
        const std::string base = descriptorName.substr(0, descriptorName.find('.'));
        names = {base + ".hdr", base + ".log", descriptorName};
    }
    std::string pattern = JoinDirectoryAndName(directory, kSetAsidePattern);
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    folder_ = pattern;
    for (const std::string& name : names) {
        const std::string from = JoinDirectoryAndName(directory, name);
        if (!platform::FileExists(from)) continue;
        if (std::rename(from.c_str(), JoinDirectoryAndName(folder_, name).c_str()) != 0) {
            Restore();
            return false;
        }
        files_.push_back(name);
    }
    return true;
}

bool SetAsideObject::Restore() {
    if (folder_.empty()) return true;
    bool ok = true;
    for (const std::string& name : files_) {
        if (std::rename(JoinDirectoryAndName(folder_, name).c_str(),
                        JoinDirectoryAndName(directory_, name).c_str()) != 0)
            ok = false;
    }
    std::error_code ignored;
    if (ok) fs::remove(folder_, ignored);
    files_.clear();
    folder_.clear();
    return ok;
}

void SetAsideObject::Discard() {
    if (folder_.empty()) return;
    for (const std::string& name : files_)
        platform::RemoveFile(JoinDirectoryAndName(folder_, name));
    std::error_code ignored;
    fs::remove(folder_, ignored);
    files_.clear();
    folder_.clear();
}

int WriteEngineInput(int& pointsOk) {
    const int code =
        WriteProblemFile(gRunConfiguration, OutputFile(engine::kEngineInputName).c_str(), 1);
    if (code != 1) {
        ShowMessage(MessageText(code) != nullptr ? MessageText(code) : "");
        return 0;
    }
    const int kind = gMultiRunSettings.kind;
    if (pointsOk != 0 && (kind == kTitration || kind == kTwoWayAnalysis))
        pointsOk = WriteMultiRunPoints();
    if (pointsOk != kPointsWritten) {
        ShowMessage(MultiRunPointsMessage(pointsOk));
        pointsOk = 0;
    }
    return 1;
}

int CallEngine() {
    std::string base;
    if (!OutputBaseName(gRunConfiguration.outputName, base)) {
        ShowMessage(gMessageTable[MSG_BAD_OUTPUT_NAME]);
        return 1;
    }
    std::string error;
    const EngineSolveFunction solve = LoadEngine(error);
    if (solve == nullptr) {
        ShowMessage(std::string(gMessageTable[MSG_FILE_NOT_FOUND]) + error);
        return 1;
    }
    std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s%s",
                  base.c_str(), kDescriptorExtension);
    for (const std::string& name : platform::FindFiles(
             gRunConfiguration.outputPath, std::string(engine::kResultFilePrefix) + "*"))
        platform::RemoveFile(OutputFile(name));
    if (!WriteExchangeFile(base)) {
        ShowMessage(gMessageTable[MSG_DEVICE_ERROR]);
        return 1;
    }
    if (GetCalcShell().showNotice) GetCalcShell().showNotice(kCalculatingNotice);
    std::int32_t status = kUnsetStatus;
    const std::string previous = platform::CurrentDirectory();
    if (platform::ChangeDirectory(gRunConfiguration.outputPath)) {
        ProblemFileCLocale cLocale;
        solve(engine::kExchangeFileName, &status);
        platform::ChangeDirectory(previous);
    }
    if (GetCalcShell().hideNotice) GetCalcShell().hideNotice();
    if (status != 0) {
        platform::RemoveFile(OutputFile(base + kDescriptorExtension));
        ShowStatus(status, base);
    }
    return status;
}

int RunProblem() {
    if (RunPreRunChecks() != 0) return 1;
    std::string base;
    if (!OutputBaseName(gRunConfiguration.outputName, base)) {
        ShowMessage(gMessageTable[MSG_BAD_OUTPUT_NAME]);
        return 1;
    }
    const std::string descriptor = base + kDescriptorExtension;
    const bool replacing = platform::FileExists(OutputFile(descriptor));
    if (replacing) {
        char question[512];
        std::snprintf(question, sizeof question, kDuplicateObjectQuestion, descriptor.c_str());
        if (AskCalcQuestion(question, kDuplicateObjectCaption) != kCalcAnswerOk) return 1;
    }
    int pointsOk = 1;
    if (WriteEngineInput(pointsOk) == 0) return 1;
    int result = 1;
    if (pointsOk != 0) {
        SetAsideObject earlier;
        if (replacing && !earlier.SetAside(gRunConfiguration.outputPath, descriptor)) {
            ShowMessage("The Data Object: " + descriptor +
                        " cannot be replaced: its files cannot be moved.");
        } else {
            result = CallEngine();
            if (result == 0 && ImportResults() != ImportStatus::kImported) {
                for (const char* extension : {engine::kDescriptorExtension,
                                              engine::kHeaderExtension, engine::kLogExtension})
                    platform::RemoveFile(OutputFile(base + extension));
                result = 1;
            }
            if (result == 0) {
                earlier.Discard();
            } else if (!earlier.Restore()) {
                ShowMessage("The earlier Data Object: " + descriptor +
                            " could not be put back whole.");
            }
        }
    }
    const int kind = gMultiRunSettings.kind;
    if (kind == kTitration || kind == kTwoWayAnalysis)
        platform::RemoveFile(OutputFile(gPointsFileName));
    return result;
}
