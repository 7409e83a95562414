#include "widgets/ShowMessage.h"

#include <cstdio>
#include <utility>

#include "kit/UI_ERROR_SYSTEM.h"
#include "kit/UI_WINDOW_OBJECT.h"
#include "model/MessageTable.h"

namespace {

MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}

// The one way to the user: the kit's error reporter, or standard error without it. Answers the
// reporter's answer, Cancel without it.
int Report(int flags, const std::string& text, const std::string& caption) {
    if (gErrorSystem != nullptr)
        return gErrorSystem->ReportError(UI_WINDOW_OBJECT::windowManager, flags, text, caption);
    std::fprintf(stderr, "%s\n", text.c_str());
    return ERA_CANCEL;
}

}  // namespace

void SetMessageSink(MessageSink sink) {
    Sink() = std::move(sink);
}

void ShowMessage(const std::string& text, const std::string& caption) {
    if (Sink()) {
        Sink()(text, caption);
        return;
    }
    Report(ERF_OK, text, caption);
}

bool AskQuestion(const std::string& text, const std::string& caption) {
    return Report(ERF_OK_CANCEL, text, caption) == ERA_OK;
}

void ShowTableMessage(int number) {
    if (const char* text = MessageText(number); text != nullptr) ShowMessage(text);
}
