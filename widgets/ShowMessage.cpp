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

}  // namespace

void SetMessageSink(MessageSink sink) {
    Sink() = std::move(sink);
}

void ShowMessage(const std::string& text, const std::string& caption) {
    if (Sink()) {
        Sink()(text, caption);
        return;
    }
    if (gErrorSystem != nullptr) {
        gErrorSystem->ReportError(UI_WINDOW_OBJECT::windowManager, ERF_OK, text, caption);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

void ShowTableMessage(int number) {
    if (const char* text = MessageText(number); text != nullptr) ShowMessage(text);
}
