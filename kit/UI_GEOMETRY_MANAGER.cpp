#include "kit/UI_GEOMETRY_MANAGER.h"

#include "kit/KitNative.h"
#include "kit/UIW_WINDOW.h"
#include "kit/UI_DISPLAY.h"

#include <algorithm>
#include <map>

namespace {

int UnitsToPixels(const UI_WINDOW_OBJECT* object, int units, bool horizontal) {
    const UI_DISPLAY* d = UI_WINDOW_OBJECT::display;
    if (object != nullptr && (object->woFlags & WOF_PIXEL) != 0) return units;
    int cell = d != nullptr ? (horizontal ? d->cellWidth : d->cellHeight) : (horizontal ? 8 : 20);
    if (object != nullptr && (object->woFlags & WOF_MINICELL) != 0) return units * cell / 10;
    return units * cell;
}

// The rectangles of the objects placed so far in this pass, so that attachments to another object
// see its new place.
std::map<const UI_WINDOW_OBJECT*, QRect>& Placed() {
    static std::map<const UI_WINDOW_OBJECT*, QRect> placed;
    return placed;
}

QRect RectOf(const UI_WINDOW_OBJECT* object) {
    auto it = Placed().find(object);
    if (it != Placed().end()) return it->second;
    return kit::Internals::PixelRect(object);
}

}  // namespace

int UI_CONSTRAINT::ToPixelsX(int units) const {
    return UnitsToPixels(object_, units, true);
}
int UI_CONSTRAINT::ToPixelsY(int units) const {
    return UnitsToPixels(object_, units, false);
}

UI_ATTACHMENT::UI_ATTACHMENT(UI_WINDOW_OBJECT* object, UI_WINDOW_OBJECT* reference, int flags,
                             int offset)
    : UI_CONSTRAINT(object), reference_(reference), flags_(flags), offset_(offset) {}

void UI_ATTACHMENT::Apply(UI_REGION& rect, int clientWidth, int clientHeight) const {
    bool horizontal = (flags_ & (ATCF_LEFT | ATCF_RIGHT)) != 0;
    int offset = (flags_ & ATCF_PIXEL) != 0
                     ? offset_
                     : (horizontal ? ToPixelsX(offset_) : ToPixelsY(offset_));
    bool stretch = (flags_ & ATCF_STRETCH) != 0;
    bool opposite = (flags_ & ATCF_OPPOSITE) != 0;
    QRect ref = reference_ != nullptr ? RectOf(reference_) : QRect(0, 0, clientWidth, clientHeight);
    int width = rect.Width();
    int height = rect.Height();
    if ((flags_ & ATCF_LEFT) != 0) {
        int edge = reference_ == nullptr ? 0 : (opposite ? ref.right() + 1 : ref.left());
        rect.left = edge + offset;
        if (!stretch) rect.right = rect.left + width - 1;
    } else if ((flags_ & ATCF_RIGHT) != 0) {
        int edge = reference_ == nullptr ? clientWidth : (opposite ? ref.left() : ref.right() + 1);
        rect.right = edge - offset - 1;
        if (!stretch) rect.left = rect.right - width + 1;
    } else if ((flags_ & ATCF_TOP) != 0) {
        int edge = reference_ == nullptr ? 0 : (opposite ? ref.bottom() + 1 : ref.top());
        rect.top = edge + offset;
        if (!stretch) rect.bottom = rect.top + height - 1;
    } else if ((flags_ & ATCF_BOTTOM) != 0) {
        int edge = reference_ == nullptr ? clientHeight : (opposite ? ref.top() : ref.bottom() + 1);
        rect.bottom = edge - offset - 1;
        if (!stretch) rect.top = rect.bottom - height + 1;
    }
}

UI_DIMENSION_CONSTRAINT::UI_DIMENSION_CONSTRAINT(UI_WINDOW_OBJECT* object, int flags, int minimum,
                                                 int maximum)
    : UI_CONSTRAINT(object), flags_(flags), minimum_(minimum), maximum_(maximum) {}

void UI_DIMENSION_CONSTRAINT::Apply(UI_REGION& rect, int, int) const {
    if ((flags_ & DNCF_WIDTH) != 0) {
        int width = rect.Width();
        if (minimum_ > 0) width = std::max(width, ToPixelsX(minimum_));
        if (maximum_ > 0) width = std::min(width, ToPixelsX(maximum_));
        rect.right = rect.left + width - 1;
    }
    if ((flags_ & DNCF_HEIGHT) != 0) {
        int height = rect.Height();
        if (minimum_ > 0) height = std::max(height, ToPixelsY(minimum_));
        if (maximum_ > 0) height = std::min(height, ToPixelsY(maximum_));
        rect.bottom = rect.top + height - 1;
    }
}

UI_RELATIVE_CONSTRAINT::UI_RELATIVE_CONSTRAINT(UI_WINDOW_OBJECT* object, int flags, int numerator,
                                               int denominator, int offset)
    : UI_CONSTRAINT(object),
      flags_(flags),
      numerator_(numerator),
      denominator_(denominator <= 0 ? 100 : denominator),
      offset_(offset) {}

void UI_RELATIVE_CONSTRAINT::Apply(UI_REGION& rect, int clientWidth, int clientHeight) const {
    int width = rect.Width();
    int height = rect.Height();
    bool stretch = (flags_ & RLCF_STRETCH) != 0;
    int x = clientWidth * numerator_ / denominator_;
    int y = clientHeight * numerator_ / denominator_;
    if ((flags_ & RLCF_HORIZONTAL_CENTER) != 0) {
        rect.left = x - width / 2 + ToPixelsX(offset_);
        rect.right = rect.left + width - 1;
    } else if ((flags_ & RLCF_LEFT) != 0) {
        rect.left = x + ToPixelsX(offset_);
        if (!stretch) rect.right = rect.left + width - 1;
    } else if ((flags_ & RLCF_RIGHT) != 0) {
        rect.right = x - ToPixelsX(offset_) - 1;
        if (!stretch) rect.left = rect.right - width + 1;
    }
    if ((flags_ & RLCF_VERTICAL_CENTER) != 0) {
        rect.top = y - height / 2 + ToPixelsY(offset_);
        rect.bottom = rect.top + height - 1;
    } else if ((flags_ & RLCF_TOP) != 0) {
        rect.top = y + ToPixelsY(offset_);
        if (!stretch) rect.bottom = rect.top + height - 1;
    } else if ((flags_ & RLCF_BOTTOM) != 0) {
        rect.bottom = y - ToPixelsY(offset_) - 1;
        if (!stretch) rect.top = rect.bottom - height + 1;
    }
}

UI_GEOMETRY_MANAGER::UI_GEOMETRY_MANAGER() : UI_WINDOW_OBJECT(0, 0, 0, 0, WOF_SUPPORT_OBJECT) {}

UI_GEOMETRY_MANAGER::~UI_GEOMETRY_MANAGER() = default;

UI_GEOMETRY_MANAGER& UI_GEOMETRY_MANAGER::Add(UI_CONSTRAINT* constraint) {
    if (constraint != nullptr) constraints_.emplace_back(constraint);
    return *this;
}

void UI_GEOMETRY_MANAGER::Apply(int clientWidth, int clientHeight) {
    UIW_WINDOW* window = Parent();
    if (window == nullptr) return;
    Placed().clear();
    for (const auto& constraint : constraints_) {
        UI_WINDOW_OBJECT* object = constraint->Object();
        if (object == nullptr || object->Parent() != window) continue;
        QRect current = RectOf(object);
        UI_REGION r{current.left(), current.top(), current.right(), current.bottom()};
        constraint->Apply(r, clientWidth, clientHeight);
        Placed()[object] = QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
    }
    for (const auto& [object, rect] : Placed()) {
        if (QWidget* w = kit::Internals::Widget(object)) w->setGeometry(rect);
    }
    Placed().clear();
}
