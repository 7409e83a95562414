#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>

namespace platform {
namespace {

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

MessageRoute& Route() {
    static MessageRoute route;
    return route;
}

constexpr const char* kDefaultCaption = "Error";

}  // namespace

void ShowMessageBox(void* owner, const std::string& text, const std::string& caption) {
    if (Hook()) {
        Hook()(text, caption);
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, static_cast<QWidget*>(owner));
    box.exec();
}

void SetMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

void ReportMessage(const std::string& text, const std::string& caption) {
    if (Route()) {
        Route()(text, caption);
        return;
    }
    ShowMessageBox(nullptr, text, caption.empty() ? kDefaultCaption : caption);
}

void SetMessageRoute(MessageRoute route) {
    Route() = std::move(route);
}

}  // namespace platform
