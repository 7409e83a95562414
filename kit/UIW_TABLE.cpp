/*
 * Stores a table's records in one zeroed byte buffer of maxRecords × recordSize bytes and tracks
 * the current record and two scroll states. Event turns scroll events into clamped positions, and
 * turns page keys and mouse presses into calls to SetCurrentRecord. SetCurrentRecord commits the
 * record object's fields, sends it ZEV_NOT_CURRENT, ZEV_TABLE_RECORD and ZEV_CURRENT, then
 * scrolls. Insert, delete and count changes keep current_ on the same record or within range and
 * report to kit::Internals::TableChanged. Moves the user asks for first pass UserMayLeave, which
 * stops at a refused number field.
 */
#include "kit/UIW_TABLE.h"

#include "kit/FieldCheck.h"
#include "kit/KitNative.h"
#include "kit/NumberField.h"
#include "kit/ObjectTable.h"
#include "kit/UIW_TABLE_HEADER.h"
#include "kit/UIW_TABLE_RECORD.h"

#include <algorithm>
#include <cstring>

UIW_TABLE::UIW_TABLE(int left, int top, int width, int height, int columns, int recordSize,
                     int maxRecords, const void* data, int records, int flags, int objectFlags,
                     int advancedFlags)
    : UIW_WINDOW(left, top, width, height, objectFlags, advancedFlags),
      tableFlags(flags),
      columns_(std::max(1, columns)),
      recordSize_(std::max(1, recordSize)),
      maxRecords_(std::max(0, maxRecords)) {
    objectID = ID_TABLE;
    // Records are clamped to 0..maxRecords: asking for 50 records with a maximum of 20 keeps and
    // copies only 20.
    records_ = std::clamp(records, 0, maxRecords_);
    // The buffer is sized to full capacity once and never resized, so pointers from RecordData
    // stay valid for the table's lifetime.
    data_.assign(static_cast<std::size_t>(maxRecords_) * recordSize_, 0);
    if (data != nullptr && records_ > 0) {
        std::memcpy(data_.data(), data, static_cast<std::size_t>(records_) * recordSize_);
    }
}

UIW_TABLE::~UIW_TABLE() = default;

EVENT_TYPE UIW_TABLE::Event(const UI_EVENT& event) {
    switch (event.type) {
        case ZEV_SCROLL_VERTICAL:
            vScroll.current = static_cast<std::int16_t>(
                std::clamp(event.rawCode, static_cast<int>(vScroll.minimum),
                           std::max<int>(vScroll.minimum, vScroll.maximum)));
            kit::Internals::TableChanged(this);
            return event.type;
        case ZEV_SCROLL_HORIZONTAL:
            hScroll.current = static_cast<std::int16_t>(
                std::clamp(event.rawCode, static_cast<int>(hScroll.minimum),
                           std::max<int>(hScroll.minimum, hScroll.maximum)));
            kit::Internals::TableChanged(this);
            return event.type;
        case ZEV_PAGE_UP:
        case ZEV_PAGE_DOWN: {
            if (current_ < 0 && records_ == 0) return event.type;
            // Rows per page are showing / delta, at least 1. For example, delta 20 and showing 100
            // give 5 rows.
            int rows = std::max(1, vScroll.delta > 0 ? vScroll.showing / vScroll.delta : 1);
            if (!UserMayLeave()) return event.type;
            // Counts from the current record, or 0 when none is current. With current 7, 3 columns
            // and 5 rows, page down targets 22, which is then clamped to records - 1.
            int target =
                std::max(0, current_) + (event.type == ZEV_PAGE_DOWN ? rows : -rows) * columns_;
            SetCurrentRecord(std::clamp(target, 0, std::max(0, records_ - 1)));
            return event.type;
        }
        case ZEV_RAW_MESSAGE:
            if (event.message.message == WM_RBUTTONDOWN ||
                event.message.message == WM_LBUTTONDOWN) {
                // x and y come from the low and high words of lParam as unsigned values, and the
                // scroll offsets are added to them to reach content pixels.
                int x = static_cast<int>(event.message.lParam & 0xFFFF);
                int y = static_cast<int>((event.message.lParam >> 16) & 0xFFFF);
                // Without a record object, each cell counts as 1 × 1 pixel.
                int recordWidth =
                    record_ != nullptr ? std::max(1, record_->TrueRegion().Width()) : 1;
                int recordHeight =
                    record_ != nullptr ? std::max(1, record_->TrueRegion().Height()) : 1;
                // With a record width of 80, no horizontal scroll and x = 170, the column is 2. A
                // column at or beyond columns_ lies outside the cells and is rejected below.
                int column = (x + hScroll.current) / recordWidth;
                int row = (y + vScroll.current) / recordHeight;
                int index = row * columns_ + column;
                // Pressing on the current record skips the check. For any other index, the check
                // runs before the range test.
                if (index != current_ && !UserMayLeave()) return 0;
                if (column < columns_ && index >= 0 && index < records_) SetCurrentRecord(index);
            }
            return 0;
        case ZEV_REDISPLAY:
            kit::Internals::TableChanged(this);
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}

UI_WINDOW_OBJECT* UIW_TABLE::Add(UI_WINDOW_OBJECT* object) {
    // A later UIW_TABLE_RECORD replaces the earlier one as the record object. Every object still
    // goes to UIW_WINDOW::Add.
    if (auto* record = dynamic_cast<UIW_TABLE_RECORD*>(object)) record_ = record;
    return UIW_WINDOW::Add(object);
}

void* UIW_TABLE::Information(int request, void* data) {
    // Gives a zero-based, inclusive region: a client size of 200×100 yields 0,0,199,99. Null data
    // falls through to the base class.
    if (request == INFO_CLIENT_REGION && data != nullptr) {
        QSize size = kit::Internals::ClientSize(this);
        auto* region = static_cast<UI_REGION*>(data);
        *region = UI_REGION{0, 0, size.width() - 1, size.height() - 1};
        return region;
    }
    return UIW_WINDOW::Information(request, data);
}

void* UIW_TABLE::RecordData(int index) {
    if (index < 0 || index >= records_) return nullptr;
    return data_.data() + static_cast<std::size_t>(index) * recordSize_;
}

int UIW_TABLE::SetRecordCount(int records) {
    int count = std::clamp(records, 0, maxRecords_);
    // Growing the count zeroes the new records. This matters because shrinking the count leaves
    // the old bytes in place.
    if (count > records_) {
        std::memset(data_.data() + static_cast<std::size_t>(records_) * recordSize_, 0,
                    static_cast<std::size_t>(count - records_) * recordSize_);
    }
    records_ = count;
    // Shrinking the count moves the current record to the last one, or to -1 at a count of 0,
    // without sending any event.
    if (current_ >= records_) current_ = records_ - 1;
    kit::Internals::TableChanged(this);
    return records_;
}

bool UIW_TABLE::InsertRecord(int index, const void* record) {
    // An index equal to the count appends. The check records_ < maxRecords_ guarantees room for
    // the shift.
    if (records_ >= maxRecords_ || index < 0 || index > records_) return false;
    unsigned char* base = data_.data();
    std::size_t size = static_cast<std::size_t>(recordSize_);
    // memmove is needed because the source and destination overlap: records index..records-1 each
    // move back one slot.
    std::memmove(base + (index + 1) * size, base + index * size, (records_ - index) * size);
    if (record != nullptr)
        std::memcpy(base + index * size, record, size);
    else
        std::memset(base + index * size, 0, size);
    ++records_;
    // Keeps current_ on the same record: with current 4, inserting at 2 makes it 5. A current of
    // -1 stays -1.
    if (current_ >= index) ++current_;
    kit::Internals::TableChanged(this);
    return true;
}

bool UIW_TABLE::DeleteRecord(int index) {
    if (index < 0 || index >= records_) return false;
    unsigned char* base = data_.data();
    std::size_t size = static_cast<std::size_t>(recordSize_);
    std::memmove(base + index * size, base + (index + 1) * size, (records_ - index - 1) * size);
    --records_;
    // The slot the last record leaves is zeroed.
    std::memset(base + records_ * size, 0, size);
    // Deleting the current last record moves current back: with 5 records, current 4 and a delete
    // at 4, current becomes 3. Deleting the only record gives -1. Deleting a current record in the
    // middle keeps the index, which now names the next record. No event is sent.
    if (current_ > index || current_ >= records_) --current_;
    kit::Internals::TableChanged(this);
    return true;
}

void UIW_TABLE::SetCurrentRecord(int index) {
    // An index past the count is ignored and current_ stays as it was. Any index below -1 counts
    // as -1.
    if (index >= records_) return;
    if (index < -1) index = -1;
    // The old record is committed and gets ZEV_NOT_CURRENT only when it is valid and different.
    // Choosing the same index again still sends ZEV_TABLE_RECORD and ZEV_CURRENT.
    if (record_ != nullptr && current_ >= 0 && current_ < records_ && current_ != index) {
        CommitRecordFields();
        UI_EVENT leave(ZEV_NOT_CURRENT, current_);
        leave.data = RecordData(current_);
        kit::Internals::Dispatch(record_, leave);
    }
    // current_ changes before the events are sent, so handlers already see the new index.
    current_ = index;
    if (record_ != nullptr && index >= 0) {
        // ZEV_TABLE_RECORD goes first, so the fields load the record's bytes before ZEV_CURRENT.
        UI_EVENT show(ZEV_TABLE_RECORD, index);
        show.data = RecordData(index);
        kit::Internals::Dispatch(record_, show);
        UI_EVENT enter(ZEV_CURRENT, index);
        enter.data = RecordData(index);
        kit::Internals::Dispatch(record_, enter);
    }
    kit::Internals::TableChanged(this);
    if (index >= 0) ScrollToRecord(index);
}

void UIW_TABLE::CommitCurrentRecord() {
    if (record_ == nullptr || current_ < 0 || current_ >= records_) return;
    CommitRecordFields();
    UI_EVENT leave(ZEV_NOT_CURRENT, current_);
    leave.data = RecordData(current_);
    kit::Internals::Dispatch(record_, leave);
}

void UIW_TABLE::CommitRecordFields() {
    // Callers check that record_ is not null. A refused number field has its typed text dropped.
    for (UI_WINDOW_OBJECT* field : record_->Children()) {
        kit::CommitField(field);
        // Moved on from code, the record shows what it holds: a refused text does not follow the
        // record object to the next record.
        if (auto* number = dynamic_cast<kit::NumberField*>(field); number && number->IsRefused())
            number->DropTyped();
    }
}

// Stops at the first refused field and schedules its report. Fields before it have already been
// committed.
bool UIW_TABLE::UserMayLeave() {
    if (record_ == nullptr || current_ < 0 || current_ >= records_) return true;
    for (UI_WINDOW_OBJECT* field : record_->Children()) {
        kit::CommitField(field);
        if (auto* number = dynamic_cast<kit::NumberField*>(field); number && number->IsRefused()) {
            kit::ReportRefusalSoon(number);
            return false;
        }
    }
    return true;
}

int UIW_TABLE::VisibleRows() const {
    return vScroll.delta > 0 ? std::max(1, vScroll.showing / vScroll.delta) : 1;
}

int UIW_TABLE::VisibleColumns() const {
    return hScroll.delta > 0 ? std::max(1, hScroll.showing / hScroll.delta) : 1;
}

// Scrolls by whole rows and columns until the record lies in the cell area, and reports each move
// as a scroll bar does, so that the owner can keep other tables in step.
void UIW_TABLE::ScrollToRecord(int index) {
    struct Axis {
        UI_SCROLL_INFORMATION& scroll;
        int cell;
        int visible;
        EVENT_TYPE type;
    };
    // Row = index / columns and column = index % columns: index 7 with 3 columns is row 2, column
    // 1.
    Axis axes[] = {{vScroll, index / columns_, VisibleRows(), ZEV_SCROLL_VERTICAL},
                   {hScroll, index % columns_, VisibleColumns(), ZEV_SCROLL_HORIZONTAL}};
    for (Axis& axis : axes) {
        // An axis with no delta or nothing showing is left alone.
        if (axis.scroll.delta <= 0 || axis.scroll.showing <= 0) continue;
        int first = axis.scroll.current / axis.scroll.delta;
        int target = axis.scroll.current;
        // With delta 20, current 40 (first row 2) and 5 visible rows, cell 9 gives a target of
        // (9-5+1)*20 = 100, and cell 1 gives 20.
        if (axis.cell < first)
            target = axis.cell * axis.scroll.delta;
        else if (axis.cell >= first + axis.visible)
            target = (axis.cell - axis.visible + 1) * axis.scroll.delta;
        target = std::clamp(target, static_cast<int>(axis.scroll.minimum),
                            std::max<int>(axis.scroll.minimum, axis.scroll.maximum));
        // This never writes scroll.current itself; it only reports the target.
        if (target != axis.scroll.current)
            kit::Internals::ReportTableScroll(this, axis.type, target);
    }
}

int UIW_TABLE::FirstVisibleRecord() const {
    int rowHeight = std::max<int>(1, vScroll.delta);
    int columnWidth = std::max<int>(1, hScroll.delta);
    // With vScroll at 40 and delta 20, hScroll at 25 and delta 10, and 3 columns, the first
    // visible record is 2*3+2 = 8.
    return (vScroll.current / rowHeight) * columns_ + hScroll.current / columnWidth;
}

void UIW_TABLE::RedrawRecord(int) {
    kit::Internals::TableChanged(this);
}
