#include "platform/HelpViewer.h"

#include "platform/TextQt.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

namespace platform {
namespace {

constexpr int kViewerWidth = 720;
constexpr int kViewerHeight = 560;
// At most this share of the screen, in per cent, so that the frame and its buttons stay on it.
constexpr int kScreenShare = 85;

QPointer<QTextBrowser>& Viewer() {
    static QPointer<QTextBrowser> viewer;
    return viewer;
}

// Follows whether a modal window blocks the viewer, and puts the viewer back on its own before a
// modal window it rides on is hidden (and deleted).
class ViewerWatch : public QObject {
  public:
    explicit ViewerWatch(QObject* parent) : QObject(parent) {}
    bool blocked = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QTextBrowser* viewer = Viewer().data();
        if (watched == viewer) {
            if (event->type() == QEvent::WindowBlocked) blocked = true;
            if (event->type() == QEvent::WindowUnblocked) blocked = false;
        } else if (event->type() == QEvent::Hide && viewer != nullptr &&
                   viewer->parentWidget() == watched) {
            watched->removeEventFilter(this);
            bool shown = viewer->isVisible();
            QRect place = viewer->geometry();
            blocked = false;
            viewer->setParent(nullptr, Qt::Window);
            viewer->setGeometry(place);
            if (shown) viewer->show();
        }
        return false;
    }
};

ViewerWatch* Watch() {
    static QPointer<ViewerWatch> watch;
    if (watch.isNull()) watch = new ViewerWatch(QCoreApplication::instance());
    return watch.data();
}

// The viewer stops being watched as its destruction starts: the events of its own destruction
// reach a window that is no longer a text browser.
class HelpBrowser : public QTextBrowser {
  public:
    ~HelpBrowser() override { removeEventFilter(Watch()); }

  protected:
    // Escape closes the viewer, as it closes a dialog.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }
};

// The viewer's size, kept within the screen with room for its frame and the desktop's panels.
QSize ViewerSize() {
    QSize size(kViewerWidth, kViewerHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(
            QSize(room.width() * kScreenShare / 100, room.height() * kScreenShare / 100));
    }
    return size;
}

// A viewer asked for from a modal window rides on it (a modal window blocks every other window but
// its own); otherwise it stands on its own.
void PlaceViewer(QTextBrowser* viewer, void* owner) {
    QWidget* ownerWindow = owner != nullptr ? static_cast<QWidget*>(owner)->window() : nullptr;
    bool modal = ownerWindow != nullptr && ownerWindow->windowModality() != Qt::NonModal;
    QWidget* parent = modal ? ownerWindow : nullptr;
    if (viewer->parentWidget() == parent) return;
    QRect place = viewer->geometry();
    bool placed = viewer->isVisible();
    // A window made anew is told again whether it is blocked when it shows.
    Watch()->blocked = false;
    viewer->setParent(parent, Qt::Window);
    // A viewer on the screen keeps its place; a new one is placed by the window manager.
    if (placed) viewer->setGeometry(place);
    if (parent != nullptr) parent->installEventFilter(Watch());
}

}  // namespace

bool ShowHelpPage(void* owner, const std::string& pagePath) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    QFileInfo info(ToQString(pagePath));
    if (!info.isFile() || !info.isReadable()) return false;
    QPointer<QTextBrowser>& viewer = Viewer();
    if (viewer.isNull()) {
        viewer = new HelpBrowser();
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setOpenLinks(true);
        viewer->setOpenExternalLinks(false);
        viewer->resize(ViewerSize());
        viewer->installEventFilter(Watch());
    }
    PlaceViewer(viewer, owner);
    viewer->setWindowTitle(QStringLiteral("TAVRIX+ Help"));
    viewer->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

std::string CurrentHelpPage() {
    QPointer<QTextBrowser>& viewer = Viewer();
    if (viewer.isNull() || !viewer->isVisible()) return {};
    return FromQString(viewer->source().toLocalFile());
}

bool HelpViewerUsable() {
    QPointer<QTextBrowser>& viewer = Viewer();
    return !viewer.isNull() && viewer->isVisible() && !Watch()->blocked;
}

void CloseHelpViewer() {
    QPointer<QTextBrowser>& viewer = Viewer();
    if (!viewer.isNull()) viewer->close();
}

}  // namespace platform
