#pragma once

#include <string>

namespace tablekit {

struct FieldLayout;
struct TableLayout;

/// True when the field of the record buffer holds null.
bool isNull(const char* record, const TableLayout& layout, const FieldLayout& field);
/// Sets or clears the field's null flag (fields that cannot hold null are left alone).
void setNull(char* record, const TableLayout& layout, const FieldLayout& field, bool null);
/// The field's value as a number (0 for blank or unreadable text).
double numberOf(const char* record, const FieldLayout& field);
/// The field's text: stored bytes for C, N, F, L, D; formatted for B and I.
std::string textOf(const char* record, const FieldLayout& field);
/// Writes value right-aligned into width bytes with decimals; '*' filled when it does not fit.
void formatNumber(double value, int width, int decimals, char* out);
/// Blanks the field: spaces for text kinds, zero bytes for binary kinds.
void blankField(char* record, const FieldLayout& field);
/// Stores a number into the field in its own representation.
void assignNumber(char* record, const FieldLayout& field, double value);
/// Stores text into the field (C cut or padded, N/F right-aligned, others parsed).
void assignText(char* record, const FieldLayout& field, const char* text);

}  // namespace tablekit
