#include "model/ProblemFileMessages.h"

#include <cstdio>

#include "kit/UI_ERROR_SYSTEM.h"
#include "kit/UI_WINDOW_OBJECT.h"

namespace {

ProblemMessageSink& Sink() {
    static ProblemMessageSink sink;
    return sink;
}

}  // namespace

void SetProblemMessageSink(ProblemMessageSink sink) {
    Sink() = std::move(sink);
}

void ShowProblemMessage(const std::string& text) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    if (gErrorSystem != nullptr) {
        gErrorSystem->ReportError(UI_WINDOW_OBJECT::windowManager, ERF_OK, text, "");
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}
