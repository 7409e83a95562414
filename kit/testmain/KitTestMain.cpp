// The main of GUI tests: GoogleTest over a headless kit application.
#include "kit/UI_APPLICATION.h"
#include "kit/UI_ERROR_SYSTEM.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The offscreen platform warns about window operations it ignores; those lines only hide real
// output.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
    if (type == QtDebugMsg) return;
    fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietHandler);
    UI_APPLICATION application(argc, argv);
    std::unique_ptr<UI_ERROR_SYSTEM> errorSystem;
    if (gErrorSystem == nullptr) {
        errorSystem = std::make_unique<UI_ERROR_SYSTEM>();
        gErrorSystem = errorSystem.get();
    }
    int result = RUN_ALL_TESTS();
    if (gErrorSystem == errorSystem.get()) gErrorSystem = nullptr;
    return result;
}
