#pragma once

#include <string>

#include "tablekit/DbfFile.h"

namespace tablekit {

/// True when the field of the record buffer holds null.
inline bool isNull(const char* record, const TableLayout& layout, const FieldLayout& field) {
    if (field.nullBit < 0) return false;
    const unsigned char flags =
        static_cast<unsigned char>(record[layout.nullFlagsOffset + field.nullBit / 8]);
    return (flags >> (field.nullBit % 8)) & 1;
}

/// Sets or clears the field's null flag (fields that cannot hold null are left alone).
inline void setNull(char* record, const TableLayout& layout, const FieldLayout& field, bool null) {
    if (field.nullBit < 0) return;
    char& flags = record[layout.nullFlagsOffset + field.nullBit / 8];
    const char bit = static_cast<char>(1 << (field.nullBit % 8));
    flags = null ? static_cast<char>(flags | bit) : static_cast<char>(flags & ~bit);
}
/// The field's value as a number (0 for blank or unreadable text).
double numberOf(const char* record, const FieldLayout& field);
/// The field's text: stored bytes for C, N, F, L, D; formatted for B and I.
std::string textOf(const char* record, const FieldLayout& field);
/// Blanks the field: spaces for text kinds, zero bytes for binary kinds.
void blankField(char* record, const FieldLayout& field);
/// Stores a number into the field in its own representation.
void assignNumber(char* record, const FieldLayout& field, double value);
/// Stores text into the field (C cut or padded, N/F right-aligned, others parsed).
void assignText(char* record, const FieldLayout& field, const char* text);

}  // namespace tablekit
