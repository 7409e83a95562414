/*
 * Implements the f4* field calls on the current record buffer of a DATA4. Every call first goes
 * through layoutOf, which reports a missing field or a field with no table and yields its
 * FieldLayout; reads then decode data->record with the FieldValue helpers. Writes also go through
 * writable, which needs recNo between 1 and the record count, and every assignment except
 * f4assignNull clears the field's null flag after storing. f4str keeps its text in the FIELD4's
 * own string, so a later f4str or f4ncpy on the same field overwrites what an earlier one
 * returned.
 */
#include <cmath>
#include <cstring>

#include "tablekit/FieldValue.h"
#include "tablekit/KitError.h"
#include "tablekit/NumberText.h"
#include "tablekit/Table.h"
#include "tablekit/TableKit.h"

namespace {

// The failures are kept apart, so that the checks of the calls stay small enough to inline.
[[gnu::noinline, gnu::cold]] void reportNoField(const char* call) {
    tablekit::reportError(nullptr, e4parm, std::string(call) + ": no field");
}

[[gnu::noinline, gnu::cold]] void reportNoRecord(DATA4* data, const char* call) {
    data->fail(e4parm,
               std::string(call) + ": \"" + data->file->path() + "\" has no current record");
}

// Null after reporting when the field or its table is missing, so callers only test the result.
inline const tablekit::FieldLayout* layoutOf(FIELD4* field, const char* call) {
    if (field == nullptr || field->data == nullptr) [[unlikely]] {
        reportNoField(call);
        return nullptr;
    }
    return field->layout;
}

// The record to change, or null (reported) when the table has no current record.
inline char* writable(FIELD4* field, const tablekit::FieldLayout*& f, const char* call) {
    f = layoutOf(field, call);
    if (f == nullptr) return nullptr;
    DATA4* data = field->data;
    // A recNo of 0, or one past the last record, has no record buffer to change and is refused.
    if (data->recNo < 1 || data->recNo > data->recordCount()) [[unlikely]] {
        reportNoRecord(data, call);
        return nullptr;
    }
    return data->record.data();
}

// B stores the double's bytes, N and F are formatted to the field's width and decimals, and every
// other type goes through assignNumber.
inline void assign(FIELD4* field, double value, const char* call) {
    const tablekit::FieldLayout* f = nullptr;
    char* record = writable(field, f, call);
    if (record == nullptr) return;
    if (f->type == 'B')
        std::memcpy(record + f->offset, &value, sizeof value);
    else if (f->type == 'N' || f->type == 'F')
        tablekit::formatNumber(value, f->length, f->decimals, record + f->offset);
    else
        tablekit::assignNumber(record, *f, value);
    // Clearing the flag after the store makes a value written into a nullable field read back as
    // that value, not as null.
    tablekit::setNull(record, field->data->layout(), *f, false);
}

}  // namespace

const char* f4name(FIELD4* field) {
    const tablekit::FieldLayout* f = layoutOf(field, "f4name");
    return f != nullptr ? f->name.c_str() : "";
}

double f4double(FIELD4* field) {
    const tablekit::FieldLayout* f = layoutOf(field, "f4double");
    if (f == nullptr) return 0.0;
    const char* record = field->data->record.data();
    // A null field reads as 0 whatever bytes it holds.
    if (tablekit::isNull(record, field->data->layout(), *f)) return 0.0;
    return tablekit::numberOf(record, *f);
}

long f4long(FIELD4* field) {
    const double v = f4double(field);
    if (std::isnan(v)) return 0;
    // The bounds stay just inside a 64-bit long, so 1e19 gives 9200000000000000000 instead of an
    // out-of-range cast; NaN gives 0.
    if (v >= 9.2e18) return 9200000000000000000L;
    if (v <= -9.2e18) return -9200000000000000000L;
    return static_cast<long>(v);
}

int f4int(FIELD4* field) {
    const double v = f4double(field);
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    // The minimum is written as -2147483647 - 1 because 2147483648 does not fit in an int; 3e9
    // gives 2147483647.
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

char* f4str(FIELD4* field) {
    static char empty[1] = {0};
    const tablekit::FieldLayout* f = layoutOf(field, "f4str");
    if (f == nullptr) return empty;
    const char* record = field->data->record.data();
    // A null field reads as spaces of its width, for example five spaces for length 5.
    if (tablekit::isNull(record, field->data->layout(), *f))
        field->text.assign(static_cast<std::size_t>(f->length), ' ');
    else
        field->text = tablekit::textOf(record, *f);
    return field->text.data();
}

unsigned f4ncpy(FIELD4* field, char* dst, unsigned n) {
    if (dst == nullptr || n == 0) {
        tablekit::reportError(nullptr, e4parm, "f4ncpy: no buffer");
        return 0;
    }
    const char* text = f4str(field);
    // At most n - 1 bytes, stopping at a NUL: with n = 4 and text "ABCDEF" dst gets "ABC" and 3 is
    // returned.
    const unsigned count = static_cast<unsigned>(strnlen(text, n - 1));
    std::memcpy(dst, text, count);
    dst[count] = '\0';
    return count;
}

void f4assign(FIELD4* field, const char* text) {
    const tablekit::FieldLayout* f = nullptr;
    char* record = writable(field, f, "f4assign");
    if (record == nullptr) return;
    // A null text is stored as empty text.
    tablekit::assignText(record, *f, text != nullptr ? text : "");
    tablekit::setNull(record, field->data->layout(), *f, false);
}

void f4assignDouble(FIELD4* field, double value) {
    assign(field, value, "f4assignDouble");
}

void f4assignInt(FIELD4* field, int value) {
    assign(field, value, "f4assignInt");
}

void f4assignLong(FIELD4* field, long value) {
    assign(field, static_cast<double>(value), "f4assignLong");
}

void f4assignNull(FIELD4* field) {
    const tablekit::FieldLayout* f = nullptr;
    char* record = writable(field, f, "f4assignNull");
    if (record == nullptr) return;
    // Only a field with a bit in _NullFlags can hold null; otherwise the record is left unchanged.
    if (f->nullBit < 0) {
        field->data->fail(e4parm, "field \"" + f->name + "\" of \"" + field->data->file->path() +
                                      "\" cannot hold null");
        return;
    }
    // Blanking first leaves blank bytes, not the old value, under the null flag.
    tablekit::blankField(record, *f);
    tablekit::setNull(record, field->data->layout(), *f, true);
}

int f4null(FIELD4* field) {
    const tablekit::FieldLayout* f = layoutOf(field, "f4null");
    if (f == nullptr) return 0;
    // 0 is also returned for a missing field, told apart only by the reported error.
    return tablekit::isNull(field->data->record.data(), field->data->layout(), *f) ? 1 : 0;
}
