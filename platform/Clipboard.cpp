#include "platform/Clipboard.h"

#include "platform/TextQt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace platform {

namespace {

QClipboard* SystemClipboard() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    return QGuiApplication::clipboard();
}

}  // namespace

ClipboardStatus SetClipboardText(const std::string& text) {
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr) return ClipboardStatus::NoClipboard;
    std::string plain = text.substr(0, text.find('\0'));
    std::string lines;
    lines.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') continue;
        lines.push_back(plain[i]);
    }
    const QString wanted = ToQString(lines);
    clipboard->setText(wanted, QClipboard::Clipboard);
    return clipboard->text(QClipboard::Clipboard) == wanted ? ClipboardStatus::Copied
                                                            : ClipboardStatus::NoClipboard;
}

std::optional<std::string> ClipboardText() {
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr) return std::nullopt;
    return FromQString(clipboard->text(QClipboard::Clipboard));
}

}  // namespace platform
