#include "widgets/TextClipboard.h"

namespace {

TextClipboardSink& Sink() {
    static TextClipboardSink sink;
    return sink;
}

}  // namespace

void SetTextClipboardSink(TextClipboardSink sink) {
    Sink() = std::move(sink);
}

bool PutTextOnClipboard(const std::string& text) {
    return Sink() ? Sink()(text) : false;
}
