/*
 * Builds a FieldList describing an open table. AllocFieldList sizes the per-field vectors from the
 * field count, and each Copy function fetches the table's field descriptions again before filling
 * its own vectors. DescribeTable runs these steps in order and then derives the line width.
 * FreeFieldList empties the vectors and drops both pointers but leaves the table handle set.
 * CopyRecordBytes copies a raw record buffer between two tables of equal width.
 */
#include "output/FieldList.h"

#include <cstring>

namespace {

// The record views draw at least this many characters per line.
constexpr int kMinimumLineWidth = 25;

}  // namespace

void AllocFieldList(FieldList& list, int n) {
    // A negative count is treated as an empty table, so every vector ends up empty instead of
    // being sized from a wrapped size_t.
    if (n < 0) n = 0;
    const std::size_t count = static_cast<std::size_t>(n);
    list.fieldCount = n;
    list.names.assign(count, std::string());
    list.types.assign(count, std::string());
    list.lengths.assign(count, 0);
    list.decimals.assign(count, 0);
    list.newFields.assign(count + 1, FIELD4INFO{});
    list.newTags.assign(2, TAG4INFO{});
}

void FreeFieldList(FieldList& list) {
    list.fieldCount = 0;
    list.names.clear();
    list.types.clear();
    list.lengths.clear();
    list.decimals.clear();
    list.newFields.clear();
    list.newTags.clear();
    list.fieldInfo = nullptr;
    list.currentField = nullptr;
}

void CopyFieldNames(FieldList& list) {
    list.fieldInfo = d4fieldInfo(list.table);
    // The loop stops at once when the table gives no field descriptions, leaving the allocated
    // names empty.
    for (int i = 0; i < list.fieldCount && list.fieldInfo != nullptr; ++i)
        list.names[static_cast<std::size_t>(i)] = list.fieldInfo[i].name;
}

void CopyFieldTypes(FieldList& list) {
    list.fieldInfo = d4fieldInfo(list.table);
    for (int i = 0; i < list.fieldCount && list.fieldInfo != nullptr; ++i)
        list.types[static_cast<std::size_t>(i)] =
            std::string(1, static_cast<char>(list.fieldInfo[i].type));
}

void CopyFieldLengths(FieldList& list) {
    list.fieldInfo = d4fieldInfo(list.table);
    for (int i = 0; i < list.fieldCount && list.fieldInfo != nullptr; ++i) {
        list.lengths[static_cast<std::size_t>(i)] = list.fieldInfo[i].len;
        list.decimals[static_cast<std::size_t>(i)] = list.fieldInfo[i].dec;
    }
}

FieldList DescribeTable(DATA4* table) {
    FieldList list;
    list.table = table;
    AllocFieldList(list, d4numFields(table));
    CopyFieldNames(list);
    CopyFieldTypes(list);
    CopyFieldLengths(list);
    list.lineWidth = list.fieldCount;
    // The width starts at one per field and adds each length plus two: lengths 10, 8 and 1 give 3
    // + 12 + 10 + 3 = 28, while a single 5-wide field gives 8, which is raised to 25.
    for (int length : list.lengths) list.lineWidth += length + 2;
    if (list.lineWidth < kMinimumLineWidth) list.lineWidth = kMinimumLineWidth;
    return list;
}

bool CopyRecordBytes(DATA4* target, DATA4* source) {
    const unsigned long width = d4recWidth(target);
    // A zero target width is refused as well as a mismatch, so bytes are copied only when both
    // records span the same nonzero width.
    if (width == 0 || width != d4recWidth(source)) return false;
    std::memcpy(d4record(target), d4record(source), width);
    return true;
}
