/*
 * Holds one shell for the whole program in a function-local static and sends questions and
 * progress calls through it, skipping any function left empty; installing moves the given shell
 * over the held one.
 */
#include "calc/CalcShell.h"

#include <utility>

namespace {

CalcShell& Installed() {
    static CalcShell shell;
    return shell;
}

}  // namespace

void InstallCalcShell(CalcShell shell) {
    Installed() = std::move(shell);
}

const CalcShell& GetCalcShell() {
    return Installed();
}

int AskCalcQuestion(const std::string& text, const std::string& caption) {
    // With no ask function the answer is 2 (Cancel), so a caller testing for kCalcAnswerOk takes
    // it as refused.
    constexpr int kCancelAnswer = 2;
    return Installed().ask ? Installed().ask(text, caption) : kCancelAnswer;
}

CalcProgress::CalcProgress(const std::string& message) {
    if (Installed().openProgress) Installed().openProgress(message);
}

CalcProgress::~CalcProgress() {
    if (Installed().closeProgress) Installed().closeProgress();
}

void CalcProgress::Set(int percent) {
    if (Installed().setProgress) Installed().setProgress(percent);
}
