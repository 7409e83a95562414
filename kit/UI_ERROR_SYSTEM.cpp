#include "kit/UI_ERROR_SYSTEM.h"

#include "kit/KitNative.h"
#include "kit/UI_WINDOW_MANAGER.h"

#include <QApplication>
#include <QMessageBox>

UI_ERROR_SYSTEM* gErrorSystem = nullptr;

namespace {
std::function<int(const UI_ERROR_REPORT&)>& AnswerHook() {
    static std::function<int(const UI_ERROR_REPORT&)> hook;
    return hook;
}
}  // namespace

void UI_ERROR_SYSTEM::SetAnswerHook(std::function<int(const UI_ERROR_REPORT&)> hook) {
    AnswerHook() = std::move(hook);
}

int UI_ERROR_SYSTEM::ReportError(UI_WINDOW_MANAGER* windowManager, int flags,
                                 const std::string& text, const std::string& caption) {
    UI_ERROR_REPORT report{flags, text, caption.empty() ? std::string("Error") : caption};
    if (AnswerHook()) return AnswerHook()(report);
    if (QApplication::instance() == nullptr) return ERA_OK;
    QApplication::beep();
    QWidget* owner = nullptr;
    if (windowManager != nullptr && windowManager->First() != nullptr) {
        owner = static_cast<QWidget*>(windowManager->First()->NativeHandle());
    }
    QMessageBox box(
        QMessageBox::Warning, kit::ToQt(report.caption), kit::ToQt(report.text),
        (flags & ERF_OK_CANCEL) != 0 ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok,
        owner);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok ? ERA_OK : ERA_CANCEL;
}
