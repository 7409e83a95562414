#include "kit/KitNative.h"
#include "kit/KitWidgets.h"

#include "kit/FieldCheck.h"
#include "kit/FontTable.h"
#include "kit/UIW_INTEGER.h"
#include "kit/UIW_PROMPT.h"
#include "kit/UIW_REAL.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_STRING.h"
#include "kit/UIW_TABLE.h"
#include "kit/UIW_TABLE_HEADER.h"
#include "kit/UIW_TABLE_RECORD.h"
#include "platform/DeviceContextQt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace kit {

namespace {

constexpr int kBarThickness = 16;

struct FieldState {
    UI_WINDOW_OBJECT* field = nullptr;
    std::string text;
    double real = 0.0;
    NumberField::Typing typing;
    bool hadPalette = false;
    UI_PALETTE palette{};
    int font = 0;
};

std::vector<FieldState> Snapshot(UIW_WINDOW* record) {
    std::vector<FieldState> states;
    for (UI_WINDOW_OBJECT* child : record->Children()) {
        FieldState s;
        s.field = child;
        s.text = child->Text();
        if (auto* real = dynamic_cast<UIW_REAL*>(child)) {
            s.real = real->StoredValue();
            s.typing = real->TypingState();
        }
        s.hadPalette = child->Palette() != nullptr;
        if (s.hadPalette) s.palette = *child->Palette();
        s.font = child->Font();
        states.push_back(s);
    }
    return states;
}

void RestoreSnapshot(const std::vector<FieldState>& states) {
    for (const FieldState& s : states) {
        if (auto* real = dynamic_cast<UIW_REAL*>(s.field)) {
            // What the user is typing in the current cell outlives the painting of the others.
            real->SetValue(s.real);
            real->RestoreTyping(s.typing);
        } else if (dynamic_cast<UIW_STRING*>(s.field) != nullptr ||
                   dynamic_cast<UIW_PROMPT*>(s.field) != nullptr) {
            s.field->SetText(s.text);
        }
        if (s.hadPalette) s.field->SetPalette(s.palette);
        s.field->SetFont(s.font);
    }
}

QRect RecordPixels(const UI_WINDOW_OBJECT* record) {
    if (record == nullptr) return QRect(0, 0, 80, 20);
    QRect r = Internals::PixelRect(record);
    return QRect(0, 0, std::max(1, r.width()), std::max(1, r.height()));
}

void PaintFields(QPainter& painter, UIW_WINDOW* record, const QRect& cell, const QFont& baseFont,
                 bool grid) {
    const UI_PALETTE* recordPalette = record->Palette();
    if (recordPalette != nullptr) painter.fillRect(cell, KitColour(recordPalette->background));
    for (UI_WINDOW_OBJECT* field : record->Children()) {
        QRect r = Internals::PixelRect(field);
        r.translate(cell.topLeft());
        if (r.width() <= 0) r.setWidth(cell.width());
        r.setHeight(cell.height());
        r = r.intersected(cell);
        const UI_PALETTE* p = field->Palette() != nullptr ? field->Palette() : recordPalette;
        QColor fg = p != nullptr ? KitColour(p->foreground) : QColor(Qt::black);
        QColor bg = p != nullptr ? KitColour(p->background) : QColor(Qt::white);
        painter.fillRect(r, bg);
        painter.setPen(fg);
        painter.setFont(field->Font() != 0 ? platform::MakeQFont(gFontTable.Get(field->Font()))
                                           : baseFont);
        bool number = dynamic_cast<UIW_REAL*>(field) != nullptr ||
                      dynamic_cast<UIW_INTEGER*>(field) != nullptr;
        painter.drawText(r.adjusted(3, 0, -3, 0),
                         Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft),
                         ToQt(field->Text()));
    }
    if (grid) {
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    }
}

// Shows one record of a table or header through its record object, then puts the record object back
// as it was, so the current cell keeps what the user is editing.
void PaintRecord(QPainter& painter, UIW_TABLE_RECORD* record, int index, void* data,
                 const QRect& cell, const QFont& font, bool grid) {
    std::vector<FieldState> saved = Snapshot(record);
    int savedStatus = record->woStatus;
    bool suppressed = Internals::syncSuppressed;
    Internals::syncSuppressed = true;
    UI_EVENT show(ZEV_TABLE_RECORD, index);
    show.data = data;
    Internals::Dispatch(record, show);
    PaintFields(painter, record, cell, font, grid);
    RestoreSnapshot(saved);
    record->woStatus = savedStatus;
    Internals::syncSuppressed = suppressed;
}

class TableWidget : public QWidget {
  public:
    TableWidget(UIW_TABLE* owner, QWidget* parent) : QWidget(parent), table(owner) {
        setAutoFillBackground(true);
        // The table is one stop of the window's Tab order: the keys then go to the field over its
        // current cell, and Tab moves from cell to cell inside.
        setFocusPolicy(Qt::StrongFocus);
    }
    UIW_TABLE* table;

    UIW_TABLE_HEADER* Header(int flag) const {
        for (UI_WINDOW_OBJECT* child : table->Children()) {
            if (auto* h = dynamic_cast<UIW_TABLE_HEADER*>(child);
                h != nullptr && (h->headerFlags & flag) != 0)
                return h;
        }
        return nullptr;
    }
    UIW_SCROLL_BAR* Bar(int flag) const {
        for (UI_WINDOW_OBJECT* child : table->Children()) {
            if (auto* b = dynamic_cast<UIW_SCROLL_BAR*>(child);
                b != nullptr && (b->sbFlags & flag) != 0)
                return b;
        }
        return nullptr;
    }
    int RowHeaderWidth() const {
        UIW_TABLE_HEADER* h = Header(THF_ROW_HEADER);
        return h != nullptr && h->RecordObject() != nullptr
                   ? RecordPixels(h->RecordObject()).width()
                   : 0;
    }
    int ColumnHeaderHeight() const {
        UIW_TABLE_HEADER* h = Header(THF_COLUMN_HEADER);
        return h != nullptr && h->RecordObject() != nullptr
                   ? RecordPixels(h->RecordObject()).height()
                   : 0;
    }
    QRect CellArea() const {
        int x = RowHeaderWidth();
        int y = ColumnHeaderHeight();
        int w = width() - x - (Bar(SBF_VERTICAL) != nullptr ? kBarThickness : 0);
        int h = height() - y - (HorizontalBarShown() ? kBarThickness : 0);
        return QRect(x, y, std::max(0, w), std::max(0, h));
    }
    // The horizontal bar shows when the columns do not fit and a row of cells still fits above it.
    bool HorizontalBarShown() const {
        if (Bar(SBF_HORIZONTAL) == nullptr) return false;
        QRect record = RecordPixels(table->RecordObject());
        int w = width() - RowHeaderWidth() - (Bar(SBF_VERTICAL) != nullptr ? kBarThickness : 0);
        int h = height() - ColumnHeaderHeight();
        return table->Columns() * record.width() > w && h >= record.height() + kBarThickness;
    }
    QRect CellRect(int index) const {
        QRect record = RecordPixels(table->RecordObject());
        int row = index / table->Columns();
        int column = index % table->Columns();
        QRect area = CellArea();
        return QRect(area.left() + column * record.width() - table->hScroll.current,
                     area.top() + row * record.height() - table->vScroll.current, record.width(),
                     record.height());
    }

    void LayoutParts() {
        QRect area = CellArea();
        QRect record = RecordPixels(table->RecordObject());
        int rows = (table->RecordCount() + table->Columns() - 1) / table->Columns();
        table->vScroll.delta = static_cast<std::int16_t>(record.height());
        table->vScroll.showing = static_cast<std::int16_t>(area.height());
        int visibleRows = std::max(1, area.height() / record.height());
        table->vScroll.maximum =
            static_cast<std::int16_t>(std::max(0, rows - visibleRows) * record.height());
        table->hScroll.delta = static_cast<std::int16_t>(record.width());
        table->hScroll.showing = static_cast<std::int16_t>(area.width());
        table->hScroll.maximum = static_cast<std::int16_t>(
            std::max(0, table->Columns() * record.width() - area.width()));
        // Rows deleted at the end must not leave the view past the last row.
        table->vScroll.current = std::min(table->vScroll.current, table->vScroll.maximum);
        table->hScroll.current = std::min(table->hScroll.current, table->hScroll.maximum);
        Place();
    }

    void Place() {
        QRect area = CellArea();
        if (UIW_SCROLL_BAR* v = Bar(SBF_VERTICAL)) {
            if (QWidget* w = Internals::Widget(v))
                w->setGeometry(width() - kBarThickness, 0, kBarThickness, area.bottom() + 1);
            v->scroll = table->vScroll;
            Internals::Sync(v);
        }
        if (UIW_SCROLL_BAR* h = Bar(SBF_HORIZONTAL)) {
            if (QWidget* w = Internals::Widget(h)) {
                w->setGeometry(0, height() - kBarThickness, area.right() + 1, kBarThickness);
                w->setVisible(HorizontalBarShown());
            }
            h->scroll = table->hScroll;
            Internals::Sync(h);
        }
        if (UIW_SCROLL_BAR* c = Bar(SBF_CORNER)) {
            if (QWidget* w = Internals::Widget(c)) {
                w->setGeometry(width() - kBarThickness, height() - kBarThickness, kBarThickness,
                               kBarThickness);
            }
        }
        UIW_TABLE_RECORD* record = table->RecordObject();
        if (QWidget* editor = record != nullptr ? Internals::Widget(record) : nullptr) {
            int current = table->CurrentRecord();
            QRect cell = current >= 0 ? CellRect(current) : QRect();
            if (current >= 0 && area.contains(cell.center())) {
                editor->setGeometry(cell.intersected(area));
                editor->show();
                editor->raise();
                // The keys the table kept go back to the editor, over the cell now in view (a Tab
                // or an arrow to a cell out of view makes it current first and scrolls after).
                if (keysKept_ && hasFocus()) FocusEditor(Qt::OtherFocusReason);
                keysKept_ = false;
            } else {
                // The table keeps the keys while its editor is away, rather than hand them on to
                // the next control as a hidden widget does.
                if (editor->isAncestorOf(QApplication::focusWidget()) || editor->hasFocus()) {
                    setFocus(Qt::OtherFocusReason);
                    keysKept_ = true;
                }
                editor->hide();
            }
        }
        update();
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        if (table != nullptr) LayoutParts();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (table == nullptr) return;
        UIW_TABLE_RECORD* record = table->RecordObject();
        if (record == nullptr) return;
        QRect area = CellArea();
        QRect size = RecordPixels(record);
        bool grid = (table->tableFlags & TBLF_GRID) != 0;
        int firstRow = table->vScroll.current / std::max(1, size.height());
        int firstColumn = table->hScroll.current / std::max(1, size.width());
        int lastRow = firstRow + area.height() / size.height() + 1;
        int lastColumn =
            std::min(table->Columns() - 1, firstColumn + area.width() / size.width() + 1);
        painter.save();
        painter.setClipRect(area);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                int index = row * table->Columns() + column;
                if (index >= table->RecordCount()) break;
                PaintRecord(painter, record, index, table->RecordData(index), CellRect(index),
                            font(), grid);
            }
        }
        painter.restore();
        if (UIW_TABLE_HEADER* header = Header(THF_COLUMN_HEADER);
            header != nullptr && header->RecordObject() != nullptr) {
            painter.save();
            painter.setClipRect(QRect(area.left(), 0, area.width(), area.top()));
            for (int column = firstColumn; column <= lastColumn; ++column) {
                QRect cell(area.left() + column * size.width() - table->hScroll.current, 0,
                           size.width(), area.top());
                painter.fillRect(cell, QColor(224, 224, 224));
                PaintRecord(painter, header->RecordObject(), column, nullptr, cell, font(), true);
            }
            painter.restore();
        }
        if (UIW_TABLE_HEADER* header = Header(THF_ROW_HEADER);
            header != nullptr && header->RecordObject() != nullptr) {
            painter.save();
            painter.setClipRect(QRect(0, area.top(), area.left(), area.height()));
            int rows = (table->RecordCount() + table->Columns() - 1) / table->Columns();
            for (int row = firstRow; row <= lastRow && row < rows; ++row) {
                QRect cell(0, area.top() + row * size.height() - table->vScroll.current,
                           area.left(), size.height());
                painter.fillRect(cell, QColor(224, 224, 224));
                PaintRecord(painter, header->RecordObject(), row, nullptr, cell, font(), true);
            }
            painter.restore();
        }
        if (UIW_TABLE_HEADER* corner = Header(THF_CORNER_HEADER);
            corner != nullptr && area.left() > 0 && area.top() > 0) {
            QRect cell(0, 0, area.left(), area.top());
            painter.fillRect(cell, QColor(224, 224, 224));
            if (corner->RecordObject() != nullptr)
                PaintRecord(painter, corner->RecordObject(), 0, nullptr, cell, font(), true);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (table == nullptr) return;
        QRect area = CellArea();
        QPoint p = event->position().toPoint() - area.topLeft();
        if (p.x() < 0 || p.y() < 0) return;
        std::intptr_t position =
            (static_cast<std::intptr_t>(p.y() & 0xFFFF) << 16) | (p.x() & 0xFFFF);
        int message = event->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        Internals::Dispatch(table, UI_EVENT::Raw(message, 0, position));
        if (table != nullptr && event->button() == Qt::LeftButton) FocusEditor();
    }

    // A click on a cell edits it: the keys go to the field shown over the current record, whose
    // text is selected, so that typing replaces it.
    void FocusEditor(Qt::FocusReason reason = Qt::MouseFocusReason) {
        UIW_TABLE_RECORD* record = table->RecordObject();
        if (record == nullptr || table->CurrentRecord() < 0) return;
        for (UI_WINDOW_OBJECT* field : record->Children()) {
            auto* edit = qobject_cast<QLineEdit*>(Internals::Widget(field));
            if (edit == nullptr || !edit->isVisible()) continue;
            edit->setFocus(reason);
            edit->selectAll();
            return;
        }
    }

    // Reached by Tab (or given the focus when its window opens), the table hands the keys on to
    // its current cell: the first one when none is current, the last one when reached going back.
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        const bool tab =
            event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        if (table == nullptr || !tab) return;
        if (table->CurrentRecord() < 0 && table->RecordCount() > 0)
            table->SetCurrentRecord(
                event->reason() == Qt::BacktabFocusReason ? table->RecordCount() - 1 : 0);
        if (table != nullptr) FocusEditor(event->reason());
    }

    void wheelEvent(QWheelEvent* event) override {
        if (table == nullptr) return;
        bool up = event->angleDelta().y() > 0;
        if (UIW_SCROLL_BAR* v = Bar(SBF_VERTICAL)) {
            Internals::ScrollAction(v, up ? SB_LINEUP : SB_LINEDOWN);
            return;
        }
        // A table without a bar of its own (its owner scrolls it in step with others) still follows
        // the wheel.
        UI_SCROLL_INFORMATION& scroll = table->vScroll;
        int target = std::clamp(scroll.current + (up ? -scroll.delta : scroll.delta),
                                static_cast<int>(scroll.minimum),
                                std::max<int>(scroll.minimum, scroll.maximum));
        if (target != scroll.current)
            Internals::ReportTableScroll(table, ZEV_SCROLL_VERTICAL, target);
    }

  private:
    // The table took the keys from its editor when the editor's cell went out of view.
    bool keysKept_ = false;
};

}  // namespace

QWidget* BuildTableWidget(UIW_TABLE* table, QWidget* container) {
    return new TableWidget(table, container);
}

void OrphanTableWidget(QWidget* widget) {
    if (auto* tw = dynamic_cast<TableWidget*>(widget)) tw->table = nullptr;
}

void BuildTablePart(UIW_TABLE* table, UI_WINDOW_OBJECT* part) {
    auto* tw = dynamic_cast<TableWidget*>(Internals::Widget(table));
    if (tw == nullptr) return;
    if (dynamic_cast<UIW_TABLE_HEADER*>(part) != nullptr) {
        tw->LayoutParts();
        return;
    }
    QWidget* w = nullptr;
    if (auto* record = dynamic_cast<UIW_TABLE_RECORD*>(part)) {
        w = BuildControl(record, tw);
    } else if (dynamic_cast<UIW_SCROLL_BAR*>(part) != nullptr) {
        w = BuildControl(part, tw);
    }
    if (w == nullptr) return;
    auto* n = new ObjectNative;
    Internals::SetNative(part, n);
    n->widget = w;
    if (dynamic_cast<ClientWidget*>(w) != nullptr) n->client = w;
    Attach(part, w);
    if (auto* record = dynamic_cast<UIW_TABLE_RECORD*>(part)) {
        for (UI_WINDOW_OBJECT* child : record->Children()) {
            Internals::CreateChild(child);
            // Tab reaches the cells through the table, which leads it from cell to cell.
            if (QWidget* field = Internals::Widget(child)) field->setFocusPolicy(Qt::ClickFocus);
        }
        Internals::SyncTree(record);
        Internals::Layout(record);
    }
    w->show();
    tw->LayoutParts();
}

void Internals::TableChanged(UIW_TABLE* table) {
    // The scroll ranges follow the record count, which may just have changed.
    if (auto* tw = dynamic_cast<TableWidget*>(Widget(table))) tw->LayoutParts();
}

void Internals::ScrollAction(UIW_SCROLL_BAR* bar, int scrollCode) {
    int message = (bar->sbFlags & SBF_HORIZONTAL) != 0 ? WM_HSCROLL : WM_VSCROLL;
    // The platform sends two messages per action: the action, then the end of scrolling.
    Dispatch(bar, UI_EVENT::Raw(message, static_cast<std::uintptr_t>(scrollCode)));
    if (Native(bar) != nullptr || bar->Parent() != nullptr) {
        Dispatch(bar, UI_EVENT::Raw(message, SB_ENDSCROLL));
    }
}

void Internals::ScrollBarChanged(UIW_SCROLL_BAR* bar) {
    Sync(bar);
    auto* table = dynamic_cast<UIW_TABLE*>(bar->Parent());
    if (table == nullptr) return;
    bool vertical = (bar->sbFlags & SBF_HORIZONTAL) == 0;
    ReportTableScroll(table, vertical ? ZEV_SCROLL_VERTICAL : ZEV_SCROLL_HORIZONTAL,
                      bar->scroll.current);
}

void Internals::ReportTableScroll(UIW_TABLE* table, EVENT_TYPE type, int position) {
    UI_EVENT scroll(type, position);
    Dispatch(table, scroll);
    if (UIW_WINDOW* owner = table->Parent()) Dispatch(owner, scroll);
}

void Internals::TellRecordOfField(UI_WINDOW_OBJECT* field, EVENT_TYPE type) {
    auto* record = dynamic_cast<UIW_TABLE_RECORD*>(field->Parent());
    auto* table = record != nullptr ? dynamic_cast<UIW_TABLE*>(record->Parent()) : nullptr;
    if (table == nullptr || table->RecordObject() != record || table->CurrentRecord() < 0) return;
    // A table being taken down no longer shows its records; its fields' last focus loss is not an
    // edit.
    if (Native(table) == nullptr) return;
    UI_EVENT told(type, table->CurrentRecord());
    told.data = table->RecordData(table->CurrentRecord());
    Dispatch(record, told);
}

}  // namespace kit
