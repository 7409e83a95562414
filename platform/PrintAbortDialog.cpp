#include "platform/PrintAbortDialog.h"

#include "platform/TextQt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

namespace platform {

namespace {

// The dialog template, in dialog units: a horizontal unit is a quarter of the average character
// width, a vertical unit an eighth of the character height.
constexpr int kDialogX = 40, kDialogY = 40, kDialogWidth = 120, kDialogHeight = 40;
constexpr int kTextX = 4, kTextY = 6, kTextWidth = 120, kTextHeight = 12;
constexpr int kButtonX = 44, kButtonY = 22, kButtonWidth = 32, kButtonHeight = 14;

}  // namespace

class PrintAbortDialog::Native : public QDialog {
  public:
    explicit Native(std::function<void()> command)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
          command_(std::move(command)) {}

    void SetCloseEnabled(bool enabled) {
        closeEnabled_ = enabled;
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowCloseButtonHint, enabled);
        if (shown) show();
    }
    bool CloseEnabled() const { return closeEnabled_; }

    QLabel* label = nullptr;
    QPushButton* button = nullptr;

  protected:
    // Esc is a command of its own, as the Cancel button is; the dialog stays until destroyed.
    void reject() override { command_(); }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (closeEnabled_) command_();
    }

  private:
    std::function<void()> command_;
    bool closeEnabled_ = true;
};

PrintAbortDialog* PrintAbortDialog::Create(void* owner, Procedure procedure) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    auto* dialog = new PrintAbortDialog(owner, procedure);
    dialog->Dispatch(kInitDialog, 0);
    return dialog;
}

PrintAbortDialog::PrintAbortDialog(void* owner, Procedure procedure)
    : owner_(owner), procedure_(procedure) {
    native_ = new Native([this] { Dispatch(kCommand, kCancelId); });
    const QFontMetrics metrics(native_->font());
    const double unitX = metrics.averageCharWidth() / 4.0;
    const double unitY = metrics.height() / 8.0;
    auto x = [unitX](int units) { return static_cast<int>(units * unitX + 0.5); };
    auto y = [unitY](int units) { return static_cast<int>(units * unitY + 0.5); };

    native_->label = new QLabel(QStringLiteral("Cancel Printing"), native_);
    native_->label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    native_->label->setGeometry(x(kTextX), y(kTextY), x(kTextWidth), y(kTextHeight));
    native_->button = new QPushButton(QStringLiteral("Cancel"), native_);
    native_->button->setDefault(true);
    native_->button->setGeometry(x(kButtonX), y(kButtonY), x(kButtonWidth), y(kButtonHeight));
    QObject::connect(native_->button, &QPushButton::clicked,
                     [this] { Dispatch(kCommand, kCancelId); });
    native_->setFixedSize(x(kDialogWidth), y(kDialogHeight));

    QPoint origin(x(kDialogX), y(kDialogY));
    if (auto* ownerWidget = static_cast<QWidget*>(owner_))
        origin = ownerWidget->mapToGlobal(origin);
    native_->move(origin);
    native_->show();
    native_->button->setFocus();
}

PrintAbortDialog::~PrintAbortDialog() = default;

void PrintAbortDialog::Dispatch(int message, int wParam) {
    // The procedure may destroy the dialog: nothing of this object is touched after the call.
    if (procedure_ != nullptr) procedure_(this, message, wParam, 0);
}

void PrintAbortDialog::Destroy() {
    native_->hide();
    native_->deleteLater();
    native_ = nullptr;
    delete this;
}

void PrintAbortDialog::SetTitle(const std::string& title) {
    native_->setWindowTitle(ToQString(title));
}

std::string PrintAbortDialog::Title() const {
    return FromQString(native_->windowTitle());
}

void PrintAbortDialog::EnableSystemClose(bool enabled) {
    native_->SetCloseEnabled(enabled);
}

bool PrintAbortDialog::IsSystemCloseEnabled() const {
    return native_->CloseEnabled();
}

void* PrintAbortDialog::NativeHandle() const {
    return static_cast<QWidget*>(native_);
}

std::string PrintAbortDialog::Text() const {
    return FromQString(native_->label->text());
}

bool PrintAbortDialog::IsVisible() const {
    return native_->isVisible();
}

void PrintAbortDialog::PostUserInput(Gesture gesture) {
    switch (gesture) {
        case Gesture::ClickCancel:
            QMetaObject::invokeMethod(native_->button, "click", Qt::QueuedConnection);
            break;
        case Gesture::PressEnter:
            QCoreApplication::postEvent(
                native_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            break;
        case Gesture::PressEscape:
            QCoreApplication::postEvent(
                native_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            break;
        case Gesture::SystemClose:
            QMetaObject::invokeMethod(native_, "close", Qt::QueuedConnection);
            break;
    }
}

void PumpPlatformMessages() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

void EnableNativeWindow(void* window, bool enabled) {
    if (window == nullptr) return;
    auto* w = static_cast<QWidget*>(window);
    // A printout's dialogs take the keys from the control that had them, and disabling a window
    // takes them from a control inside it; enabling it again gives them back there, where the
    // platform would hand them to a window of its own choice (another MDI child of the frame).
    // The control may lie outside the disabled pane (the Print button beside it), and right
    // after the print dialog its window may not have the keys back yet: then the control its
    // window last gave them to.
    static QPointer<QWidget> disabled;
    static QPointer<QWidget> focusBefore;
    if (!enabled) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) focus = w->window()->focusWidget();
        disabled = w;
        focusBefore = focus;
    }
    w->setEnabled(enabled);
    if (!enabled || disabled != w) return;
    if (focusBefore != nullptr && focusBefore->isEnabled() && focusBefore->isVisible()) {
        focusBefore->setFocus(Qt::OtherFocusReason);
        focusBefore->window()->activateWindow();
    }
    disabled = nullptr;
    focusBefore = nullptr;
}

bool IsNativeWindowEnabled(void* window) {
    return window != nullptr && static_cast<QWidget*>(window)->isEnabled();
}

}  // namespace platform
