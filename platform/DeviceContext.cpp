#include "platform/DeviceContext.h"

#include "platform/DeviceContextQt.h"
#include "platform/TextQt.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <stack>

namespace platform {

namespace {

QColor ToQColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

constexpr int kDefaultFontHeight = 12;
constexpr double kMillimetresPerInch = 25.4;

}  // namespace

QFont MakeQFont(const FontSpec& spec) {
    QFont font;
    if (!spec.family.empty()) {
        font.setFamily(ToQString(spec.family));
    } else {
        font.setFamily(spec.fixedPitch ? QStringLiteral("DejaVu Sans Mono")
                                       : QStringLiteral("DejaVu Sans"));
    }
    if (spec.fixedPitch) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        // Columns of a fixed-pitch font line up only with whole-pixel advances, as on the old
        // displays.
        font.setHintingPreference(QFont::PreferFullHinting);
    }
    // A logical font's height is the character cell; Qt's pixel size is close enough to it.
    font.setPixelSize(spec.height > 0 ? spec.height : kDefaultFontHeight);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight, 100, 900)));
    font.setItalic(spec.italic);
    if (spec.width > 0) {
        QFontMetrics natural(font);
        int avg = natural.averageCharWidth();
        if (avg > 0) font.setStretch(std::clamp(spec.width * 100 / avg, 1, 4000));
    }
    return font;
}

class DeviceContext::Impl {
  public:
    std::unique_ptr<QImage> image;
    std::unique_ptr<QPainter> ownPainter;
    QPainter* painter = nullptr;
    QPaintDevice* device = nullptr;
    QPen pen{Qt::black};
    QBrush brush{Qt::white};
    QColor textColour{Qt::black};
    QColor backColour{Qt::white};
    BackgroundMode mode = BackgroundMode::Opaque;
    FontSpec fontSpec;
    QFont font = MakeQFont(FontSpec{});
    QPoint position;
    struct State {
        QPen pen;
        QBrush brush;
        QColor textColour, backColour;
        BackgroundMode mode;
        FontSpec fontSpec;
        QFont font;
    };
    std::stack<State> saved;

    bool Active() const { return painter != nullptr && painter->isActive(); }
    void ApplyShape() {
        painter->setPen(pen);
        painter->setBrush(brush);
    }
};

DeviceContext::DeviceContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    if (impl_->Active()) {
        impl_->painter->setFont(impl_->font);
        impl_->painter->setRenderHint(QPainter::Antialiasing, false);
        impl_->painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
}

DeviceContext::~DeviceContext() {
    End();
}

std::unique_ptr<DeviceContext> DeviceContext::CreateImage(int width, int height, Rgb background) {
    if (width <= 0 || height <= 0) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    if (impl->image->isNull()) return nullptr;
    impl->image->fill(ToQColor(background));
    impl->device = impl->image.get();
    impl->ownPainter = std::make_unique<QPainter>(impl->image.get());
    impl->painter = impl->ownPainter.get();
    return std::unique_ptr<DeviceContext>(new DeviceContext(std::move(impl)));
}

std::unique_ptr<DeviceContext> DeviceContext::ForPaintDevice(void* paintDevice) {
    auto* device = static_cast<QPaintDevice*>(paintDevice);
    if (device == nullptr) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->device = device;
    impl->ownPainter = std::make_unique<QPainter>();
    if (!impl->ownPainter->begin(device)) return nullptr;
    impl->painter = impl->ownPainter.get();
    return std::unique_ptr<DeviceContext>(new DeviceContext(std::move(impl)));
}

std::unique_ptr<DeviceContext> DeviceContext::ForPainter(void* painter) {
    auto* p = static_cast<QPainter*>(painter);
    if (p == nullptr || !p->isActive()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->painter = p;
    impl->device = p->device();
    return std::unique_ptr<DeviceContext>(new DeviceContext(std::move(impl)));
}

int DeviceContext::Width() const {
    return impl_->device ? impl_->device->width() : 0;
}
int DeviceContext::Height() const {
    return impl_->device ? impl_->device->height() : 0;
}

int DeviceContext::GetDeviceCaps(int index) const {
    QPaintDevice* d = impl_->device;
    if (d == nullptr) return 0;
    auto millimetres = [](int pixels, int dpi) {
        return dpi > 0 ? static_cast<int>(pixels * kMillimetresPerInch / dpi + 0.5) : 0;
    };
    switch (index) {
        case HORZRES:
            return d->width();
        case VERTRES:
            return d->height();
        case HORZSIZE:
            return d->widthMM() > 0 ? d->widthMM() : millimetres(d->width(), d->logicalDpiX());
        case VERTSIZE:
            return d->heightMM() > 0 ? d->heightMM() : millimetres(d->height(), d->logicalDpiY());
        case LOGPIXELSX:
            return d->logicalDpiX();
        case LOGPIXELSY:
            return d->logicalDpiY();
        case BITSPIXEL:
            return d->depth();
        case PLANES:
            return 1;
        case NUMCOLORS:
            return d->depth() <= 1 ? 2 : -1;
        default:
            return 0;
    }
}

bool DeviceContext::IsMonochrome() const {
    return GetDeviceCaps(NUMCOLORS) == 2;
}

void DeviceContext::SetPen(Rgb colour, int width) {
    impl_->pen = QPen(ToQColor(colour));
    impl_->pen.setWidth(width <= 1 ? 0 : width);
    impl_->pen.setCapStyle(width <= 1 ? Qt::SquareCap : Qt::RoundCap);
    impl_->pen.setJoinStyle(width <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
}
void DeviceContext::SetNullPen() {
    impl_->pen = QPen(Qt::NoPen);
}
void DeviceContext::SetBrush(Rgb colour) {
    impl_->brush = QBrush(ToQColor(colour));
}
void DeviceContext::SetNullBrush() {
    impl_->brush = QBrush(Qt::NoBrush);
}
void DeviceContext::SetTextColor(Rgb colour) {
    impl_->textColour = ToQColor(colour);
}
void DeviceContext::SetBackgroundColor(Rgb colour) {
    impl_->backColour = ToQColor(colour);
}
void DeviceContext::SetBackgroundMode(BackgroundMode mode) {
    impl_->mode = mode;
}
void DeviceContext::SetFont(const FontSpec& font) {
    impl_->fontSpec = font;
    impl_->font = MakeQFont(font);
    if (impl_->Active()) impl_->painter->setFont(impl_->font);
}

void DeviceContext::MoveTo(int x, int y) {
    impl_->position = QPoint(x, y);
}

void DeviceContext::LineTo(int x, int y) {
    if (impl_->Active()) {
        impl_->painter->setPen(impl_->pen);
        impl_->painter->drawLine(impl_->position, QPoint(x, y));
    }
    impl_->position = QPoint(x, y);
}

void DeviceContext::Line(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void DeviceContext::Polyline(const std::vector<Point>& points) {
    if (!impl_->Active() || points.size() < 2) return;
    QPolygon poly;
    for (const Point& p : points) poly << QPoint(p.x, p.y);
    impl_->painter->setPen(impl_->pen);
    impl_->painter->drawPolyline(poly);
    impl_->position = poly.last();
}

void DeviceContext::Polygon(const std::vector<Point>& points) {
    if (!impl_->Active() || points.size() < 3) return;
    QPolygon poly;
    for (const Point& p : points) poly << QPoint(p.x, p.y);
    impl_->ApplyShape();
    impl_->painter->drawPolygon(poly);
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    if (!impl_->Active() || right <= left || bottom <= top) return;
    QPainter* p = impl_->painter;
    if (impl_->brush.style() != Qt::NoBrush)
        p->fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), impl_->brush);
    if (impl_->pen.style() != Qt::NoPen) {
        int w = std::max(1, impl_->pen.width());
        QPen square = impl_->pen;
        square.setJoinStyle(Qt::MiterJoin);
        p->setPen(square);
        p->setBrush(Qt::NoBrush);
        // The outline lies inside the rectangle, as GDI draws an inside-frame rectangle.
        double half = w / 2.0;
        p->drawRect(
            QRectF(left + half - 0.5, top + half - 0.5, right - left - w, bottom - top - w));
    }
}

void DeviceContext::FillRect(int left, int top, int right, int bottom, Rgb colour) {
    if (!impl_->Active() || right <= left || bottom <= top) return;
    impl_->painter->fillRect(QRect(left, top, right - left, bottom - top), ToQColor(colour));
}

void DeviceContext::Ellipse(int left, int top, int right, int bottom) {
    if (!impl_->Active() || right <= left || bottom <= top) return;
    impl_->ApplyShape();
    impl_->painter->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void DeviceContext::SetPixel(int x, int y, Rgb colour) {
    if (!impl_->Active()) return;
    impl_->painter->fillRect(QRect(x, y, 1, 1), ToQColor(colour));
}

void DeviceContext::TextOut(int x, int y, const std::string& text) {
    if (!impl_->Active()) return;
    QPainter* p = impl_->painter;
    QString s = ToQString(text);
    QFontMetrics metrics(impl_->font, impl_->device);
    if (impl_->mode == BackgroundMode::Opaque) {
        p->fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), impl_->backColour);
    }
    p->setFont(impl_->font);
    p->setPen(impl_->textColour);
    p->drawText(QPoint(x, y + metrics.ascent()), s);
}

Size DeviceContext::GetTextExtent(const std::string& text) const {
    QFontMetrics metrics(impl_->font, impl_->device);
    QString s = ToQString(text);
    return Size{metrics.horizontalAdvance(s), metrics.height()};
}

TextMetrics DeviceContext::GetTextMetrics() const {
    QFontMetrics m(impl_->font, impl_->device);
    TextMetrics t;
    t.height = m.height();
    t.ascent = m.ascent();
    t.descent = m.descent();
    t.averageCharWidth = m.averageCharWidth();
    t.maxCharWidth = m.maxWidth();
    t.externalLeading = m.leading();
    return t;
}

void DeviceContext::DrawPixels(int x, int y, int width, int height, const std::uint32_t* pixels,
                               int destWidth, int destHeight) {
    if (!impl_->Active() || pixels == nullptr || width <= 0 || height <= 0) return;
    QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4,
                 QImage::Format_ARGB32);
    QRect target(x, y, destWidth > 0 ? destWidth : width, destHeight > 0 ? destHeight : height);
    impl_->painter->drawImage(target, image);
}

void DeviceContext::SetClipRect(int left, int top, int right, int bottom) {
    if (!impl_->Active()) return;
    impl_->painter->setClipRect(
        QRect(left, top, std::max(0, right - left), std::max(0, bottom - top)));
}

void DeviceContext::ClearClip() {
    if (impl_->Active()) impl_->painter->setClipping(false);
}

void DeviceContext::Save() {
    impl_->saved.push({impl_->pen, impl_->brush, impl_->textColour, impl_->backColour, impl_->mode,
                       impl_->fontSpec, impl_->font});
    if (impl_->Active()) impl_->painter->save();
}

void DeviceContext::Restore() {
    if (impl_->saved.empty()) return;
    const Impl::State& s = impl_->saved.top();
    impl_->pen = s.pen;
    impl_->brush = s.brush;
    impl_->textColour = s.textColour;
    impl_->backColour = s.backColour;
    impl_->mode = s.mode;
    impl_->fontSpec = s.fontSpec;
    impl_->font = s.font;
    impl_->saved.pop();
    if (impl_->Active()) impl_->painter->restore();
}

Rgb DeviceContext::PixelAt(int x, int y) const {
    if (!impl_->image || !impl_->image->rect().contains(x, y)) return Rgb{};
    if (impl_->ownPainter && impl_->ownPainter->isActive()) impl_->ownPainter->end();
    QRgb p = impl_->image->pixel(x, y);
    if (impl_->ownPainter && !impl_->ownPainter->isActive()) {
        impl_->ownPainter->begin(impl_->image.get());
        impl_->ownPainter->setFont(impl_->font);
    }
    return Rgb{static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
               static_cast<std::uint8_t>(qBlue(p))};
}

bool DeviceContext::SavePng(const std::string& path) const {
    if (!impl_->image) return false;
    bool wasActive = impl_->ownPainter && impl_->ownPainter->isActive();
    if (wasActive) impl_->ownPainter->end();
    bool ok = impl_->image->save(ToQString(path), "PNG");
    if (wasActive) {
        impl_->ownPainter->begin(impl_->image.get());
        impl_->ownPainter->setFont(impl_->font);
    }
    return ok;
}

void DeviceContext::End() {
    if (impl_->ownPainter && impl_->ownPainter->isActive() && !impl_->image)
        impl_->ownPainter->end();
    if (!impl_->image) impl_->painter = nullptr;
}

void* DeviceContext::NativePainter() const {
    return impl_->Active() ? impl_->painter : nullptr;
}

}  // namespace platform
