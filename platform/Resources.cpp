#include "platform/Resources.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace platform {
namespace {

struct StringResource {
    int id;
    const char* text;
};

constexpr StringResource kStringTable[] = {
    {kProblemFileFilterResource, "TAVRIX Files (*.TVF)|*.tvf|"},
    {kTextFileFilterResource, "Text Files (*.TXT)|*.txt|"},
    {kWorksheetFileFilterResource, "1-2-3 Files (*.WKS)|*.wks|Text Files (*.TXT)|*.txt|"},
};

/// The workstation's icon: a conical flask with a blue solution on a dark blue tile.
QPixmap DrawMainIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 32.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x3a, 0x93));
    p.drawRoundedRect(QRectF(1 * s, 1 * s, 30 * s, 30 * s), 5 * s, 5 * s);
    QPainterPath flask;
    flask.moveTo(13 * s, 5 * s);
    flask.lineTo(19 * s, 5 * s);
    flask.lineTo(19 * s, 12 * s);
    flask.lineTo(26 * s, 26 * s);
    flask.lineTo(6 * s, 26 * s);
    flask.lineTo(13 * s, 12 * s);
    flask.closeSubpath();
    p.setBrush(QColor(0xf4, 0xf7, 0xff));
    p.drawPath(flask);
    QPainterPath liquid;
    liquid.moveTo(9.5 * s, 19 * s);
    liquid.lineTo(22.5 * s, 19 * s);
    liquid.lineTo(26 * s, 26 * s);
    liquid.lineTo(6 * s, 26 * s);
    liquid.closeSubpath();
    p.setBrush(QColor(0x2e, 0x9c, 0xdb));
    p.drawPath(liquid);
    p.setBrush(QColor(0xf4, 0xf7, 0xff));
    p.drawEllipse(QPointF(14 * s, 23 * s), 1.3 * s, 1.3 * s);
    p.drawEllipse(QPointF(18.5 * s, 21.5 * s), 0.9 * s, 0.9 * s);
    p.setPen(QPen(QColor(0x0b, 0x1c, 0x4f), 1.2 * s));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flask);
    p.drawLine(QPointF(12 * s, 5 * s), QPointF(20 * s, 5 * s));
    return pixmap;
}

}  // namespace

std::string LoadResourceString(int id) {
    for (const StringResource& entry : kStringTable) {
        if (entry.id == id) return entry.text;
    }
    return {};
}

bool SetApplicationIcon(int id) {
    if (id != kMainIconResource) return false;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(DrawMainIcon(size));
    QApplication::setWindowIcon(icon);
    return true;
}

bool HasApplicationIcon() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    return !QApplication::windowIcon().isNull();
}

}  // namespace platform
