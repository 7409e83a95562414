#pragma once

#include <string>
#include <vector>

#include "tablekit/TableKit.h"

/// One table's handle and the names, type letters, lengths and decimals of its fields, for the
/// record views, the component-group extraction and the column extraction.
struct FieldList {
    int lineWidth = 0;   ///< set by its users: field count + the sum of (length + 2)
    int fieldCount = 0;  ///< n
    std::vector<int> lengths;
    std::vector<int> decimals;
    std::vector<std::string> names;  ///< as stored (at most 10 characters)
    std::vector<std::string> types;  ///< one letter each: "C", "N", "B", ...
    DATA4* table = nullptr;
    FIELD4* currentField = nullptr;
    std::vector<FIELD4INFO> newFields;  ///< n + 1 rows: room for a table to create
    FIELD4INFO* fieldInfo = nullptr;    ///< the table's own descriptions (d4fieldInfo)
    std::vector<TAG4INFO> newTags;      ///< 2 rows, zeroed
};

/// Field count := n; allocates n names, type letters, lengths and decimals, n + 1 new-table rows
/// and 2 tag rows, all zeroed.
void AllocFieldList(FieldList& list, int n);
/// Frees what AllocFieldList allocated (the table stays open).
void FreeFieldList(FieldList& list);
/// Fetch the table's field information into the list and copy each field's name, type letter,
/// or length and decimals.
void CopyFieldNames(FieldList& list);
void CopyFieldTypes(FieldList& list);
void CopyFieldLengths(FieldList& list);
/// The whole list of an open table: names, types, lengths, decimals, and the line width.
FieldList DescribeTable(DATA4* table);

/// Copies the source's current record into the target's record buffer; false (nothing copied)
/// when the two record layouts differ in width.
bool CopyRecordBytes(DATA4* target, DATA4* source);
