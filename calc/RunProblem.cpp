#include "calc/RunProblem.h"

#include <cstdio>

#include "calc/CalcShell.h"
#include "calc/EngineCall.h"
#include "calc/PreRunChecks.h"
#include "calc/ResultImport.h"
#include "calc/RunNames.h"
#include "calc/RunPreparation.h"
#include "model/MultiRunSettings.h"
#include "model/OutputPathLock.h"
#include "model/OutputPathRecovery.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "platform/FileSystem.h"
#include "widgets/ShowMessage.h"

namespace {

constexpr const char* kProgressMessage = "Extracting Data Please Wait.";

// One run after its checks and names: every step reads and fills the outcome.
class ProblemRun {
  public:
    ProblemRun(RunOutcome& outcome, const RunNames& names) : outcome_(outcome), names_(names) {}

    /// The engine input, the former object set aside, the engine and the import; the former
    /// object discarded or put back.
    void Execute(bool replacing);

  private:
    bool CallEngineAndImport();
    void Import();
    void KeepFailedLog();
    void DiscardRunFiles() const;

    RunOutcome& outcome_;
    const RunNames& names_;
    RunFolder folder_;  // its exchange files go when the run ends
};

void ProblemRun::Execute(bool replacing) {
    if (!folder_.Open(names_, outcome_.message)) return;
    int pointsOk = 1;
    if (WriteEngineInput(folder_, names_, pointsOk, outcome_.message) == 0 || pointsOk == 0) return;
    SetAsideObject earlier;
    std::string why;
    if (replacing && !earlier.SetAside(names_.directory, names_.descriptor, why)) {
        outcome_.message =
            "The Data Object: " + names_.descriptor + " cannot be replaced: " + why + ".";
        return;
    }
    if (CallEngineAndImport()) {
        earlier.Discard();
        return;
    }
    if (!earlier.Holding()) return;
    KeepFailedLog();
    if (!earlier.Restore())
        outcome_.message += "\nThe earlier Data Object: " + names_.descriptor +
                            " could not be put back whole; it will be at the next start.";
}

bool ProblemRun::CallEngineAndImport() {
    const EngineCallOutcome engine = CallEngine(folder_, names_);
    outcome_.result = engine.status;
    outcome_.message = engine.message;
    outcome_.runLog = engine.runLog;
    if (!engine.runLog.empty())
        outcome_.runLogTitle = engine.runLog.substr(engine.runLog.rfind('/') + 1);
    if (engine.status != 0) return false;
    Import();
    return outcome_.ok();
}

void ProblemRun::Import() {
    ImportOutcome imported;
    {
        CalcProgress progress(kProgressMessage);
        imported = ImportRunResults(ImportRequestFromProblem(names_),
                                    [&progress](int percent) { progress.Set(percent); });
    }
    if (imported.ok()) {
        outcome_.notices = std::move(imported.notices);
        return;
    }
    DiscardRunFiles();
    outcome_.result = 1;
    outcome_.message = imported.message;
}

// The former object's log goes back under the run's log name; the failed run's own log, which
// the user is to see, moves to a name of its own first.
void ProblemRun::KeepFailedLog() {
    if (outcome_.runLog != names_.Path(names_.log)) return;
    outcome_.runLog.clear();
    if (names_.keptLog.empty()) return;
    if (folder_.Handle().Rename(names_.log, names_.keptLog))
        outcome_.runLog = names_.Path(names_.keptLog);
}

// What the engine made of a run whose import failed.
void ProblemRun::DiscardRunFiles() const {
    for (const std::string* name : {&names_.descriptor, &names_.header, &names_.log})
        folder_.Handle().RemoveFile(*name);
}

RunOutcome Refused(RunOutcome& outcome, std::string message) {
    outcome.result = 1;
    outcome.message = std::move(message);
    return outcome;
}

bool AgreeToReplace(const RunNames& names) {
    char question[512];
    std::snprintf(question, sizeof question, kDuplicateObjectQuestion, names.descriptor.c_str());
    return AskCalcQuestion(question, kDuplicateObjectCaption) == kCalcAnswerOk;
}

}  // namespace

RunOutcome RunProblem() {
    RunOutcome outcome;
    // The name is refused before anything else: no check of the problem is worth making for a
    // run that cannot name its object.
    RunNames names;
    std::string refusal;
    if (!MakeRunNames(gRunConfiguration.outputName, gRunConfiguration.outputPath, names, refusal))
        return Refused(outcome, refusal);
    const PreRunOutcome checks = CheckProblemBeforeRun();
    if (!checks.passed) return Refused(outcome, checks.message);
    // The question is asked with the Output Path free, so that other programs may run there
    // while it is open; what the answer was about is looked at again once the path is held.
    bool replacing = platform::FileExists(names.Path(names.descriptor));
    if (replacing && !AgreeToReplace(names)) return Refused(outcome, {});
    OutputPathLock lock;
    for (;;) {
        if (lock.Take(names.directory, kRunLockWaitMilliseconds) != OutputPathLock::Result::kHeld)
            return Refused(outcome, lock.Message());
        RecoverOutputPath(lock);
        const bool present = platform::FileExists(names.Path(names.descriptor));
        // An object gone meanwhile needs no answer: the run makes it anew.
        if (present == replacing || !present) {
            replacing = present;
            break;
        }
        lock.Release();
        if (!AgreeToReplace(names)) return Refused(outcome, {});
        replacing = true;
    }
    PrepareProblemForRun();
    ProblemRun(outcome, names).Execute(replacing);
    if (outcome.ok())
        std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s",
                      names.descriptor.c_str());
    return outcome;
}

int ShowRunOutcome(const RunOutcome& outcome) {
    if (!outcome.message.empty()) ShowMessage(outcome.message);
    if (!outcome.runLog.empty() && platform::FileExists(outcome.runLog) &&
        GetCalcShell().showRunLog)
        GetCalcShell().showRunLog(outcome.runLog, outcome.runLogTitle);
    for (const std::string& notice : outcome.notices) ShowMessage(notice);
    return outcome.result;
}
