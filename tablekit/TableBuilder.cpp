#include "tablekit/TableBuilder.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "tablekit/FieldValue.h"
#include "tablekit/KitError.h"
#include "tablekit/OwnFiles.h"
#include "tablekit/TableKit.h"

namespace tablekit {
namespace {

// Records are written in blocks of about this many bytes: a block that stays in the processor's
// cache and is reused, rather than a large one whose fresh pages the kernel must first supply.
constexpr std::size_t kBufferBytes = std::size_t{256} << 10;
// Records are written up to a multiple of this many bytes of the file, the rest with the next
// block: the kernel keeps a write that starts and ends there in fewer, larger pieces of its
// cache, which it fills and later drops in a fifth less time than writes that end within a
// record anywhere.
constexpr std::int64_t kWriteAlignment = std::int64_t{64} << 10;

}  // namespace

TableBuilder::~TableBuilder() {
    Discard();
}

// An unfinished table and its index go (the files this builder made, never what stands in their
// places).
void TableBuilder::Discard() {
    if (path_.empty()) return;
    file_.reset();
    removeOwnFile(path_);
    removeOwnFile(productionIndexPath(path_, false));
    path_.clear();
}

bool TableBuilder::Fail(int code, const std::string& message) {
    if (!failed_) error_ = message;
    failed_ = true;
    reportError(nullptr, code, message);
    return false;
}

bool TableBuilder::Create(const std::string& path, const FIELD4INFO* fields, const TAG4INFO* tags,
                          int keepBack) {
    Discard();
    fields_.clear();
    tags_.clear();
    buffered_ = written_ = 0;
    current_ = nullptr;
    count_ = 0;
    failed_ = false;
    error_.clear();
    // The name is the builder's to remove only once it has made the table there.
    const std::string table = tableFilePath(path);
    TableLayout layout;
    std::string error;
    if (!TableLayout::fromInfo(fields, layout, error))
        return Fail(e4field, "cannot create table \"" + table + "\": " + error);
    if (tags != nullptr && tags[0].name != nullptr) {
        const int rc = describeTags(tags, layout, table, tags_, error);
        if (rc != r4success) return Fail(rc, error);
    }
    const int rc = DbfFile::create(table, layout, false, file_, error);
    if (rc != r4success) return Fail(rc, error);
    path_ = table;
    // A leftover index of an older table of this name would otherwise be taken for its own.
    for (const std::string& stale :
         {productionIndexPath(path_, true), productionIndexPath(path_, false)})
        removeOwnFile(stale);

    const TableLayout& stored = file_->layout();
    keysFromValues_ = !tags_.empty() && keys_.Configure(tags_, stored);
    for (std::size_t j = 0; j < stored.fields.size(); ++j) {
        const FieldLayout& f = stored.fields[j];
        BuiltField field;
        field.type = f.type;
        field.offset = f.offset;
        field.length = f.length;
        field.decimals = f.decimals;
        if (f.nullBit >= 0) {
            field.nullByte = stored.nullFlagsOffset + f.nullBit / 8;
            field.nullBit = static_cast<char>(1 << (f.nullBit % 8));
        }
        field.keyColumn = keysFromValues_ ? keys_.ColumnOf(static_cast<int>(j)) : -1;
        field.index = static_cast<int>(j);
        field.layout = &f;
        fields_.push_back(field);
    }
    blank_ = stored.blankRecord();
    width_ = blank_.size();
    keepBack_ = static_cast<std::size_t>(std::max(keepBack, 0));
    // Room, after a write, for the records kept (the last keepBack, and those not all written,
    // which reach less than kWriteAlignment past the file's last multiple of it) and a block of
    // as many copies; and in a full buffer, past the last keepBack records, for more than
    // kWriteAlignment bytes and a record, so that every write makes room.
    const std::size_t aligned = static_cast<std::size_t>(kWriteAlignment) / width_ + 2;
    capacity_ = std::max({2 * keepBack_, keepBack_ + aligned, kBufferBytes / width_});
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_ * width_);
    wholeTexts_.assign(fields_.size(), WholeText{});
    return true;
}

// Writes the buffered records up to the last multiple of kWriteAlignment they reach in the file;
// the last keepBack and those not written whole stay at the buffer's start.
bool TableBuilder::WriteBuffer() {
    if (!WriteRecords(false)) return false;
    const std::size_t first =
        std::min(buffered_ - std::min(keepBack_, buffered_), written_ / width_);
    const std::size_t kept = buffered_ - first;
    char* const from = buffer_.get() + first * width_;
    std::memmove(buffer_.get(), from, kept * width_);
    buffered_ = kept;
    written_ -= first * width_;
    current_ = nullptr;
    return true;
}

// Writes the buffered bytes not written yet: all of them, or up to the last multiple of
// kWriteAlignment of the file that they reach (none when they reach none).
bool TableBuilder::WriteRecords(bool all) {
    std::size_t end = buffered_ * width_;
    if (!all) {
        const std::int64_t at = file_->appendOffset();
        const std::int64_t reached =
            (at + static_cast<std::int64_t>(end - written_)) / kWriteAlignment * kWriteAlignment;
        end = reached > at ? written_ + static_cast<std::size_t>(reached - at) : written_;
    }
    std::string error;
    const int rc = file_->appendRecordBytes(buffer_.get() + written_, end - written_, error);
    if (rc != r4success) return Fail(rc, error);
    written_ = end;
    return true;
}

void TableBuilder::RefuseLast(int n) {
    Fail(e4parm, "table \"" + path_ + "\": the last " + std::to_string(n) +
                     " records are no longer at hand");
}

char* TableBuilder::RefuseCopy(int back) {
    Fail(e4parm,
         "table \"" + path_ + "\": no record " + std::to_string(back) + " records back to copy");
    return nullptr;
}

char* TableBuilder::AppendCopies(int n, int back) {
    if (n < 1 || n > back || static_cast<std::size_t>(back) > keepBack_ || back > count_)
        return RefuseCopy(back);
    if (file_ == nullptr || failed_) return nullptr;
    const std::size_t added = static_cast<std::size_t>(n);
    if (buffered_ + added > capacity_ && !WriteBuffer()) return nullptr;
    char* const first = buffer_.get() + buffered_ * width_;
    // n <= back: the records copied all lie before the first new one.
    std::memcpy(first, first - static_cast<std::size_t>(back) * width_, added * width_);
    if (keysFromValues_) keys_.AppendCopies(added, static_cast<std::size_t>(back));
    buffered_ += added;
    count_ += n;
    current_ = first + (added - 1) * width_;
    return first;
}

void TableBuilder::Reserve(long records) {
    // A hint only: beyond this many the keys grow as they are appended.
    constexpr long kMostReserved = long{1} << 22;
    if (keysFromValues_ && records > 0)
        keys_.Reserve(static_cast<std::size_t>(std::min(records, kMostReserved)));
}

void TableBuilder::SetWholeInLast(const BuiltField& field, std::int64_t value, int n) {
    if (n < 1) return;
    if (static_cast<std::size_t>(n) > buffered_ ||
        (buffered_ - static_cast<std::size_t>(n)) * width_ < written_ || current_ == nullptr)
        return RefuseLast(n);
    const std::size_t width = width_;
    char* const first = current_ - static_cast<std::size_t>(n - 1) * width;
    const std::size_t length = static_cast<std::size_t>(field.length);
    const bool whole = field.type == 'N' || field.type == 'F';
    // A count or an observation's number: its text is made once for all the records.
    const char* const text = whole ? WholeTextOf(field, value) : nullptr;
    for (char* record = first; record <= current_; record += width) {
        if (whole)
            std::memcpy(record + field.offset, text, length);
        else
            SetOther(record, field, static_cast<double>(value));
        ClearNull(record, field);
    }
    if (field.keyColumn >= 0) keys_.SetInLast(field.keyColumn, value, static_cast<std::size_t>(n));
}

void TableBuilder::SetOther(char* record, const BuiltField& field, double value) {
    assignNumber(record, *field.layout, value);
}

void TableBuilder::SetText(const BuiltField& field, const char* text) {
    assignText(current_, *field.layout, text != nullptr ? text : "");
    ClearNull(field);
    if (field.keyColumn >= 0) keys_.Invalidate();
}

void TableBuilder::RefuseNull(const BuiltField& field) {
    Fail(e4parm, "field \"" + field.layout->name + "\" of \"" + path_ + "\" cannot hold null");
}

// The index from the key values where they make every key, else from the records as the kit's
// calls make it.
bool TableBuilder::WriteIndex() {
    std::string error;
    if (keysFromValues_ && keys_.Usable(tags_)) {
        int rc = keys_.Write(productionIndexPath(path_, false), tags_, error);
        if (rc == r4success) rc = file_->setProductionIndex(true, error);
        return rc == r4success || Fail(rc, error);
    }
    file_.reset();
    std::vector<TAG4INFO> rows;
    for (const TagDescription& tag : tags_)
        rows.push_back({tag.name.c_str(), tag.expression.c_str(), nullptr, 0, 0});
    rows.push_back(TAG4INFO{});
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4open(&c4, path_.c_str());
    const bool made = data != nullptr && i4create(data, nullptr, rows.data()) != nullptr;
    const int closed = data != nullptr ? d4close(data) : r4success;
    if (made && closed == r4success) return true;
    failed_ = true;
    error_ = c4.errorText;
    return false;
}

bool TableBuilder::Finish() {
    if (file_ == nullptr || failed_) return false;
    if (!WriteRecords(true)) return false;
    std::string error;
    const int rc = file_->flush(error);
    if (rc != r4success) return Fail(rc, error);
    if (!tags_.empty() && !WriteIndex()) return false;
    file_.reset();
    path_.clear();
    return true;
}

}  // namespace tablekit
