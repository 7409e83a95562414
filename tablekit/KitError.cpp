/*
 * Sends kit errors through process-wide callbacks. reportError stores the code and text in the
 * CODE4 when one is given and always calls the hook, which writes to stderr unless error4setHook
 * installs another. tellUser passes the stored text to the sink set by error4setUserSink.
 */
#include "tablekit/KitError.h"

#include <cstdio>

#include "tablekit/TableKit.h"

namespace tablekit {
namespace {

void writeToStderr(void*, int errorCode, const char* message) {
    std::fprintf(stderr, "table kit error %d: %s\n", errorCode, message);
}

ERROR4HOOK gHook = writeToStderr;
void* gHookContext = nullptr;
ERROR4SINK gUserSink = nullptr;
void* gUserSinkContext = nullptr;

}  // namespace

int reportError(CODE4* c4, int code, const std::string& message) {
    if (c4 != nullptr) {
        c4->errorCode = code;
        c4->errorText = message;
    }
    gHook(gHookContext, code, message.c_str());
    return code;
}

void tellUser(const CODE4* c4) {
    if (c4 == nullptr || c4->errOff != 0 || c4->errorCode == 0 || gUserSink == nullptr) return;
    gUserSink(gUserSinkContext, c4->errorText.c_str());
}

}  // namespace tablekit

void error4setHook(ERROR4HOOK hook, void* context) {
    // A null hook brings back the stderr writer, so gHook is never null and reportError can call
    // it without a check.
    tablekit::gHook = hook != nullptr ? hook : tablekit::writeToStderr;
    tablekit::gHookContext = hook != nullptr ? context : nullptr;
}

void error4setUserSink(ERROR4SINK sink, void* context) {
    tablekit::gUserSink = sink;
    tablekit::gUserSinkContext = sink != nullptr ? context : nullptr;
}
