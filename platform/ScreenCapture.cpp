#include "platform/ScreenCapture.h"

#include "platform/TextQt.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace platform {
namespace {

QWidget* TopLevel(void* window) {
    auto* widget = static_cast<QWidget*>(window);
    return widget != nullptr ? widget->window() : nullptr;
}

}  // namespace

bool OpenMenuBarMenu(void* window, int menuIndex, int subMenuItem) {
    QWidget* top = TopLevel(window);
    if (top == nullptr) return false;
    auto* bar = top->findChild<QMenuBar*>();
    if (bar == nullptr) return false;
    QList<QAction*> actions = bar->actions();
    if (menuIndex < 0 || menuIndex >= actions.size() || actions[menuIndex]->menu() == nullptr)
        return false;
    bar->setActiveAction(actions[menuIndex]);
    QMenu* menu = actions[menuIndex]->menu();
    QApplication::processEvents();
    if (!menu->isVisible())
        menu->popup(bar->mapToGlobal(bar->actionGeometry(actions[menuIndex]).bottomLeft()));
    QApplication::processEvents();
    if (subMenuItem < 0) return true;
    QList<QAction*> items = menu->actions();
    if (subMenuItem >= items.size() || items[subMenuItem]->menu() == nullptr) return false;
    menu->setActiveAction(items[subMenuItem]);
    QMenu* sub = items[subMenuItem]->menu();
    QRect place = menu->actionGeometry(items[subMenuItem]);
    sub->popup(menu->mapToGlobal(place.topRight()));
    QApplication::processEvents();
    return sub->isVisible();
}

void CloseOpenMenus() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible())
            menu->hide();
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* bar = qobject_cast<QMenuBar*>(widget)) bar->setActiveAction(nullptr);
    }
    QApplication::processEvents();
}

bool SaveWindowWithMenusPng(void* window, const std::string& pngPath) {
    QWidget* top = TopLevel(window);
    if (top == nullptr) return false;
    QApplication::processEvents();
    QPixmap picture = top->grab();
    if (picture.isNull()) return false;
    QPainter painter(&picture);
    QPoint origin = top->mapToGlobal(QPoint(0, 0));
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (menu == nullptr || !menu->isVisible()) continue;
        painter.drawPixmap(menu->mapToGlobal(QPoint(0, 0)) - origin, menu->grab());
    }
    painter.end();
    return picture.save(ToQString(pngPath), "PNG");
}

}  // namespace platform
