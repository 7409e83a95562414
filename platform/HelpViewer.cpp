#include "platform/HelpViewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace platform {
namespace {

constexpr int kViewerWidth = 720;
constexpr int kViewerHeight = 560;

QPointer<QTextBrowser>& Viewer() {
    static QPointer<QTextBrowser> viewer;
    return viewer;
}

}  // namespace

bool ShowHelpPage(void* owner, const std::string& pagePath) {
    (void)owner;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    QFileInfo info(QString::fromStdString(pagePath));
    if (!info.isFile() || !info.isReadable()) return false;
    QPointer<QTextBrowser>& viewer = Viewer();
    if (viewer.isNull()) {
        viewer = new QTextBrowser();
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setOpenLinks(true);
        viewer->setOpenExternalLinks(false);
        viewer->resize(kViewerWidth, kViewerHeight);
    }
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
    return viewer->source().toLocalFile().toStdString();
}

void CloseHelpViewer() {
    QPointer<QTextBrowser>& viewer = Viewer();
    if (!viewer.isNull()) viewer->close();
}

}  // namespace platform
